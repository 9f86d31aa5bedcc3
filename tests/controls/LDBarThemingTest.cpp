// The themed bars, bar buttons and segmented controls, and the class-wide looks of the theme.

#include "ludora/controls/LDFocusButton.h"
#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/controls/LDSegmentedControlAdditions.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/theme/LDNavigationAppearance.h"
#include "ludora/look/theme/LDSearchBarAppearance.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// The items are given the addresses of these two and targetAction() is compared by address, so
// they live at namespace scope, where they outlast each item that points to them.
const SysAction<> done{"done"};
const SysAction<> play{"play"};

/// Counts the actions it is sent.
class Target : public SysResponder {
public:
    int done = 0, play = 0;
    void didConstruct() override {
        // Inside the class the counters hide the actions of the same name, so the actions need the
        // ludora:: qualifier.
        handleAction(ludora::done, std::function<void()>([this] { ++done; }));
        handleAction(ludora::play, std::function<void()>([this] { ++play; }));
    }
};

/// A navigation controller that declares itself one of the library's, as the library's own class does.
class LibraryNavigation : public SysNavigationController {
public:
    using SysNavigationController::SysNavigationController;
    // Looks are looked up by the address of this container. It is the same one that the appearance
    // test puts in its `inside` scopes, which is why this controller's bar takes the looks set
    // there.
    const SysAppearanceContainer* appearanceContainer() const override { return &LDNavigationControllerAppearance; }
};

/// A theme over the library's own art, for the device the driver stands in for.
Ref<LDUITheme> themeFor(const SysUIDriver&) {
    // The driver is not read. Asking for it makes the caller have one alive before the atlas is
    // loaded.
    return make<LDUITheme>(LDImageAtlas::imageAtlasWithNameInBundle("Ludora", LDLudoraBundle()));
}

double heightOf(const Ref<SysImage>& image) {
    // A missing image gives -1, which matches no expected height, so the check fails with a
    // readable number instead of reading through null.
    return image ? image->size().height : -1;
}

TEST(LDFocusedBarButtonItem, ItsButtonFitsTheTitleAndTheBar) {
    struct Case {
        SysUIDevice device;
        SysInterfaceOrientation orientation;
        double height;
    };
    // Only the handset turned sideways gets the low button of 24. A tablet keeps 30 in either
    // orientation.
    const Case cases[] = {
        {SysUIDevice::handset, SysInterfaceOrientation::portrait, 30},
        {SysUIDevice::handset, SysInterfaceOrientation::landscapeLeft, 24},
        {SysUIDevice::tablet, SysInterfaceOrientation::landscapeRight, 30},
        {SysUIDevice::tablet, SysInterfaceOrientation::portrait, 30},
    };
    for (const Case& c : cases) {
        // The device is fixed when the driver is made, so each case needs a driver of its own.
        SysUIDriver driver(c.device);
        // This has to come before the item is made: the button's height is settled during
        // construction and does not follow the orientation afterwards.
        SysScreen::setStatusBarOrientation(c.orientation);
        auto theme = themeFor(driver);
        auto item = make<LDFocusedBarButtonItem>("Play Now", theme, nullptr, nullptr);
        // The orientation is shared by the whole process, so it is put back before the first
        // ASSERT, which could leave the test early. The checks below therefore run in portrait,
        // and a height of 24 must have been kept from construction.
        SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
        Ref<LDFocusButton> button = item->button();
        ASSERT_TRUE(button);
        // The expected width is the title measured in the 12-point bold header font, plus 20 in
        // all for the space beside it.
        double width = SysStringSizeWithFont("Play Now", theme->font(LDThemeFont::boldHeaderLabelFontOfSize, 12)).width;
        EXPECT_EQ(button->frame(), (DwRect{0, 0, width + 20, c.height})) << int(c.device) << int(c.orientation);
        EXPECT_EQ(button->titleForState(SysControlStateNormal), "Play Now");
        // The art is the 30-point one in each case, even where the frame is only 24 tall.
        EXPECT_EQ(heightOf(button->backgroundImageForState(SysControlStateHighlighted)), 30);
        EXPECT_EQ(item->title(), "Play Now");
    }
}

TEST(LDFocusedBarButtonItem, ATapSendsTheTargetItsActionAndChangesKeepTheButtonInStep) {
    SysUIDriver driver;
    auto first = make<Target>(), second = make<Target>();
    auto item = make<LDFocusedBarButtonItem>("Done", themeFor(driver), first, &done);
    Ref<LDFocusButton> button = item->button();
    // Moves the button to a clear place in the window for the taps, and keeps the width it was
    // fitted to.
    button->setFrame({100, 100, button->frame().width(), 30});
    driver.window()->addSubview(button);
    driver.tap(button);
    EXPECT_EQ(first->done, 1);

    item->setTargetAction(&play);
    driver.tap(button);
    // Still 1: the old action was taken off the button. Had the new one only been added beside it,
    // this tap would have counted for both.
    EXPECT_EQ(first->done, 1);
    EXPECT_EQ(first->play, 1) << "the new action replaces the old one";

    item->setTarget(second);
    driver.tap(button);
    EXPECT_EQ(first->play, 1);
    EXPECT_EQ(second->play, 1) << "the new target replaces the old one";
    // The first target is gone from the button altogether, not just left without an action.
    EXPECT_EQ(button->allTargets().size(), 1u);

    double width = button->frame().width();
    item->setTitle("Send Now, Please");
    EXPECT_EQ(button->titleForState(SysControlStateNormal), "Send Now, Please");
    // The width was fitted to "Done" when the item was made, and a longer title does not measure
    // it again.
    EXPECT_EQ(button->frame().width(), width) << "the button keeps its width";
}

TEST(LDFocusedBarButtonItem, WithoutATargetAnActionIsOnlyStored) {
    SysUIDriver driver;
    auto item = make<LDFocusedBarButtonItem>("Done", themeFor(driver), nullptr, nullptr);
    item->setTargetAction(&play);
    EXPECT_EQ(item->targetAction(), &play);
    // The button has no target entry until setTarget below supplies one and ties the stored action
    // to it.
    EXPECT_TRUE(item->button()->allTargets().empty());
    auto target = make<Target>();
    item->setTarget(target);
    driver.window()->addSubview(item->button());
    driver.tap(item->button());
    EXPECT_EQ(target->play, 1) << "a later target takes the stored action";
}

TEST(LDFocusButton, TheMiniBarSwitchChangesOnlyOnAChange) {
    SysUIDriver driver;
    auto button = make<LDFocusButton>(DwRect{5, 6, 70, 24});
    button->setTheme(themeFor(driver));
    // The button remembers which bar it was last on and acts only when the answer differs. This
    // call matches the initial state, so neither the height of 24 nor the missing background
    // changes, although a theme is set.
    button->updateForMiniBarState(false);
    EXPECT_EQ(button->frame(), (DwRect{5, 6, 70, 24})) << "a new button counts as on the default bar";
    EXPECT_EQ(button->backgroundImageForState(SysControlStateNormal), nullptr);

    button->updateForMiniBarState(true);
    // The state did change here, but the frame looks the same because it already had the mini
    // bar's height of 24. The new art in the next check is what shows that the switch happened.
    EXPECT_EQ(button->frame(), (DwRect{5, 6, 70, 24}));
    EXPECT_EQ(heightOf(button->backgroundImageForState(SysControlStateHighlighted)), 24);
    button->updateForMiniBarState(false);
    // Only the height is replaced, 24 by 30. Origin and width stay as the caller set them.
    EXPECT_EQ(button->frame(), (DwRect{5, 6, 70, 30}));
    EXPECT_EQ(heightOf(button->backgroundImageForState(SysControlStateNormal)), 30);
}

TEST(LDNavigationBarTheming, TheFormSheetStyleDiffersOnlyOnATablet) {
    struct Case {
        SysUIDevice device;
        int style;
        bool sheet;
    };
    // Style 1 means the form sheet look on a tablet only. A handset ignores it, and an unknown
    // style such as 7 falls back to the ordinary look.
    const Case cases[] = {
        {SysUIDevice::handset, 0, false}, {SysUIDevice::handset, 1, false}, {SysUIDevice::tablet, 0, false},
        {SysUIDevice::tablet, 1, true},   {SysUIDevice::tablet, 7, false},
    };
    for (const Case& c : cases) {
        SysUIDriver driver(c.device);
        auto theme = themeFor(driver);
        auto bar = make<SysNavigationBar>();
        _ldApplyThemeNavbarStyle(*bar, theme, c.style);
        Ref<SysImage> normal = bar->backgroundImageForBarMetrics(SysBarMetrics::defaultMetrics);
        Ref<SysImage> mini = bar->backgroundImageForBarMetrics(SysBarMetrics::landscapePhone);
        ASSERT_TRUE(normal && mini);
        EXPECT_EQ(bar->isOpaque(), !c.sheet) << int(c.device) << " style " << c.style;
        double sheetWidth = theme->image(LDThemeImage::formSheetNavbarBackground)->size().width;
        // The sheet art is recognised by its width. For a sheet both images must have that width;
        // for the other cases it is enough that one of them differs.
        EXPECT_EQ(normal->size().width == sheetWidth && mini->size().width == sheetWidth, c.sheet);
        if (c.device == SysUIDevice::handset) {
            EXPECT_EQ(mini->size(), theme->image(LDThemeImage::navbarLandscapeImage)->size());
        }
        for (auto metrics : {SysBarMetrics::defaultMetrics, SysBarMetrics::landscapePhone}) {
            // Button art depends on the bar metrics alone, 30 for the default bar and 24 for the
            // landscape one, whatever the device or style.
            double height = metrics == SysBarMetrics::defaultMetrics ? 30 : 24;
            for (unsigned state : {SysControlStateNormal, SysControlStateHighlighted}) {
                EXPECT_EQ(heightOf(bar->buttonBackgroundImageForStateBarMetrics(state, metrics)), height);
                EXPECT_EQ(heightOf(bar->backButtonBackgroundImageForStateBarMetrics(state, metrics)), height);
            }
        }
        EXPECT_TRUE(bar->titleTextAttributes().textColor->isEqual(*SysColor::whiteColor()));
        EXPECT_EQ(bar->titleTextAttributes().textShadowOffset, (DwSize{0, -1}));
    }
}

TEST(LDSegmentedControlTheming, TheRecordFollowsTheControlSize) {
    SysUIDriver driver;
    auto theme = themeFor(driver);
    for (SysControlSize size : {SysControlSize::regular, SysControlSize::small}) {
        auto control = make<SysSegmentedControl>(std::vector<std::string>{"Today", "All Time"});
        // The size is set before the theme is applied, because the art put in the record is chosen
        // by it: 24 tall for small and 30 for regular.
        control->setControlSize(size);
        _ldApplyTheme(*control, theme);
        const SysSegmentedControlAppearance& look = control->appearance();
        double height = size == SysControlSize::small ? 24 : 30;
        // The four are normal, selected, highlighted and disabled. The disabled state has an entry
        // although it carries no art, so at() finds it below and does not throw.
        ASSERT_EQ(look.states.size(), 4u);
        EXPECT_EQ(look.font->pointSize(), theme->font(LDThemeFont::boldInfoFont)->pointSize());
        for (unsigned state : {SysControlStateNormal, SysControlStateSelected, SysControlStateHighlighted}) {
            const SysSegmentedControlStateAppearance& s = look.states.at(state);
            EXPECT_EQ(heightOf(s.background), height) << state;
            EXPECT_EQ(s.leftDivider, s.rightDivider);
            EXPECT_EQ(heightOf(s.leftDivider), height);
            EXPECT_EQ(s.shadowOffset, (DwSize{0, 1}));
        }
        const SysSegmentedControlStateAppearance& disabled = look.states.at(SysControlStateDisabled);
        EXPECT_FALSE(disabled.background || disabled.leftDivider) << "no art for the disabled state";
        EXPECT_TRUE(look.states.at(SysControlStateNormal)
                        .textColor->isEqual(*theme->color(LDThemeColor::inactiveSegmentedControlLabelColor)));
        // The disabled label takes the active colour, not the inactive one that the normal state
        // uses.
        EXPECT_TRUE(disabled.textColor->isEqual(*theme->color(LDThemeColor::activeSegmentedControlLabelColor)));
    }
}

TEST(LDUIThemeAppearance, TheThemeIsAppliedOnceAndHoldsInsideTheLibrarysNavigationControllers) {
    SysUIDriver driver;
    auto theme = themeFor(driver);
    // A lookup made with this scope list answers as for a bar inside one of the library's
    // navigation controllers. The empty list further down answers for a bar outside them.
    SysAppearance::Scopes inside{&LDNavigationControllerAppearance};
    // Theming comes in two steps. This one sets the tab bar and navigation bar backgrounds;
    // applyTheme() below adds the bar buttons, segmented controls and search bars.
    theme->applyStartupTheme();
    EXPECT_TRUE(SysAppearance::tabBarBackgroundImage());
    EXPECT_TRUE(SysAppearance::navigationBarBackgroundImageForBarMetrics(inside, SysBarMetrics::landscapePhone));
    EXPECT_FALSE(SysAppearance::barButtonItemBackgroundImageForStateBarMetrics(inside, SysControlStateNormal,
                                                                               SysBarMetrics::defaultMetrics))
        << "the start-up theme leaves the bar buttons";

    theme->applyTheme();
    Ref<SysImage> button = SysAppearance::barButtonItemBackgroundImageForStateBarMetrics(
        inside, SysControlStateHighlighted, SysBarMetrics::landscapePhone);
    EXPECT_EQ(heightOf(button), 24);
    EXPECT_EQ(heightOf(SysAppearance::segmentedControlDividerImage(
                  inside, SysControlStateNormal, SysControlStateSelected, SysBarMetrics::defaultMetrics)),
              30);
    EXPECT_TRUE(SysAppearance::segmentedControlTitleTextAttributesForState(inside, SysControlStateDisabled).textColor);
    EXPECT_TRUE(LDSearchBarClassAppearance().backgroundImage()) << "and the library's search bars";
    EXPECT_FALSE(SysAppearance::barButtonItemBackgroundImageForStateBarMetrics({}, SysControlStateNormal,
                                                                               SysBarMetrics::defaultMetrics))
        << "only inside the library's navigation controllers";

    // Shown: a bar inside one of the library's navigation controllers takes the looks, another does not.
    auto screen = make<SysViewController>();
    screen->setTitle("Scores");
    // Both controllers are shown under the same driver with the same looks in force. What decides
    // the outcome is the container that each one declares.
    auto library = make<LibraryNavigation>(screen);
    driver.window()->setRootViewController(library);
    driver.render();
    EXPECT_TRUE(library->navigationBar()->currentBackgroundImage());
    auto plain = make<SysNavigationController>(make<SysViewController>());
    driver.window()->setRootViewController(plain);
    driver.render();
    EXPECT_FALSE(plain->navigationBar()->currentBackgroundImage());

    // Clears one look by hand so that a repeated applyTheme() can be noticed: if it set the looks
    // again, this entry would come back.
    SysAppearance::setBarButtonItemBackgroundImageForStateBarMetrics(
        &LDNavigationControllerAppearance, nullptr, SysControlStateHighlighted, SysBarMetrics::landscapePhone);
    theme->applyTheme();
    EXPECT_EQ(SysAppearance::barButtonItemBackgroundImageForStateBarMetrics(inside, SysControlStateHighlighted,
                                                                            SysBarMetrics::landscapePhone),
              nullptr)
        << "a second call sets nothing";
    // These looks belong to the process and not to the theme or the driver, so they would carry
    // over into tests that run later. The search bars keep theirs in a separate record, which has
    // to be cleared by itself.
    SysAppearance::reset();
    LDSearchBarClassAppearance() = {};
}

} // namespace
} // namespace ludora
