// The class-wide looks: where they hold, what wins over them, and that bars, their buttons, tab bars
// and segmented controls draw them.

#include "ludora/host/ui/SysAppearance.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSegmentedControl.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Looks are registered and looked up by the address of these objects, not by their names, so they
// live at namespace scope and outlast each test's fixture.
const SysAppearanceContainer themedContainer{"ThemedNavigation"};
const SysAppearanceContainer otherContainer{"OtherNavigation"};

/// A navigation controller that declares itself a container of a kind, as a library subclass does.
class ThemedNavigation : public SysNavigationController {
public:
    // The pointer is stored, not owned, so a kind passed in must outlive the controller. Leaving
    // it out gives the themed kind, and one test passes otherContainer to get a controller of
    // another kind from the same class.
    explicit ThemedNavigation(Ref<SysViewController> root, const SysAppearanceContainer* kind = &themedContainer)
        : SysNavigationController(std::move(root))
        , _kind(kind) {}
    const SysAppearanceContainer* appearanceContainer() const override { return _kind; }

private:
    const SysAppearanceContainer* _kind;
};

// The bitmap is made at scale 1 and filled edge to edge, so a probe anywhere on the drawn picture
// reads back the one colour given here.
Ref<SysImage> solid(DwSize size, DwColor color) {
    Ref<DwContext> context = DwContext::createBitmap(size, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, size.width, size.height});
    return SysImage::imageWithDwImage(context->makeImage());
}

class SysAppearanceTest : public ::testing::Test {
protected:
    // Looks are class-wide state that outlasts the fixture. Without the reset, the wood picture
    // one test sets for everywhere would still be there for a later test that expects a plain bar.
    void TearDown() override { SysAppearance::reset(); }
    /// A screen with a title under a navigation controller, shown as the window's root.
    Ref<SysViewController> show(const Ref<SysNavigationController>& navigation) {
        // The render after the change of root lets the bar build and lay out its views, so that
        // callers can read title views, buttons and frames straight away.
        driver.window()->setRootViewController(navigation);
        driver.render();
        return navigation->topViewController();
    }
    static Ref<SysViewController> screen(const std::string& title) {
        auto controller = make<SysViewController>();
        controller->setTitle(title);
        return controller;
    }
    // Declared first, so it is built before the images and destroyed after them.
    SysUIDriver driver;
    // The two pictures have the sizes of the two bars the tests use, 320 by 44 and 480 by 32, and
    // swap their red and green values.
    Ref<SysImage> wood = solid({320, 44}, DwColor::rgba(0.6, 0.3, 0.1));
    Ref<SysImage> mini = solid({480, 32}, DwColor::rgba(0.3, 0.6, 0.1));
};

// The look is set for one kind of container, then three controllers are shown in turn: one of that
// kind, one of no kind and one of another kind. The looks stay registered throughout, so what the
// last two lack is due to their container alone.
TEST_F(SysAppearanceTest, ALookForAContainerHoldsOnlyInsideContainersOfThatKind) {
    SysAppearance::setNavigationBarBackgroundImageForBarMetrics(&themedContainer, wood, SysBarMetrics::defaultMetrics);
    // The fields are font, text colour, shadow colour and shadow offset. The null ones leave the
    // bar's own value in place, which the shadow colour check below relies on.
    SysAppearance::setNavigationBarTitleTextAttributes(
        &themedContainer, {nullptr, SysColor::colorWithRGBA(1, 1, 0, 1), nullptr, DwSize{0, 2}});

    auto themed = make<ThemedNavigation>(screen("Scores"));
    show(themed);
    EXPECT_EQ(SysAppearance::scopesOfView(*themed->navigationBar()), SysAppearance::Scopes{&themedContainer});
    EXPECT_EQ(themed->navigationBar()->currentBackgroundImage(), wood);
    auto* title = dynamic_cast<SysLabel*>(themed->navigationBar()->titleView().get());
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->textColor()->isEqual(*SysColor::colorWithRGBA(1, 1, 0, 1)));
    EXPECT_EQ(title->shadowOffset(), (DwSize{0, 2}));
    EXPECT_TRUE(title->shadowColor()->isEqual(*SysColor::colorWithWhiteAlpha(0, 0.5))) << "the bar's own default stays";
    // The point 3 in from the bar's corner is clear of the centred title. Converting to a null
    // view gives window coordinates, which the snapshot is read in.
    DwPoint inBar = themed->navigationBar()->convertPointToView({3, 3}, nullptr);
    EXPECT_NEAR(driver.snapshot()->pixelAt(int(inBar.x), int(inBar.y)).red, 0.6, 0.02) << "drawn";

    // The second element is cast to the base reference because a braced list in a range-for needs
    // one element type.
    for (auto navigation : {make<SysNavigationController>(screen("Plain")),
                            Ref<SysNavigationController>(make<ThemedNavigation>(screen("Other"), &otherContainer))}) {
        show(navigation);
        EXPECT_EQ(navigation->navigationBar()->currentBackgroundImage(), nullptr);
        auto* label = dynamic_cast<SysLabel*>(navigation->navigationBar()->titleView().get());
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->textColor()->isEqual(*SysColor::whiteColor()));
    }
}

// A null container means everywhere. The order shown is the bar's own picture for its current
// metrics, then the class-wide looks, with the landscape bar falling back to the default picture
// when it has none.
TEST_F(SysAppearanceTest, TheBarsOwnLooksWinAndTheLandscapeBarFallsBackToTheDefault) {
    SysAppearance::setNavigationBarBackgroundImageForBarMetrics(nullptr, wood, SysBarMetrics::defaultMetrics);
    auto navigation = make<SysNavigationController>(screen("Games"));
    show(navigation);
    Ref<SysNavigationBar> bar = navigation->navigationBar();
    EXPECT_EQ(bar->currentBackgroundImage(), wood) << "a look for everywhere";

    // Changing the frame is enough to switch the bar's metrics: 32 points high at width 480 is the
    // landscape bar, and 44 at width 320 below is the default one again.
    bar->setFrame({0, 0, 480, 32});
    EXPECT_EQ(bar->barMetrics(), SysBarMetrics::landscapePhone);
    EXPECT_EQ(bar->currentBackgroundImage(), wood) << "no landscape picture: the default one";
    bar->setBackgroundImageForBarMetrics(mini, SysBarMetrics::landscapePhone);
    EXPECT_EQ(bar->currentBackgroundImage(), mini);
    // The fallback runs one way. The bar still holds mini for landscape, but the default bar does
    // not borrow it and goes back to the class-wide wood.
    bar->setFrame({0, 0, 320, 44});
    EXPECT_EQ(bar->currentBackgroundImage(), wood) << "the bar has none of its own for the default bar";
}

// Item buttons and the back button keep separate sets of pictures, each keyed by state and bar
// metrics. The first half asks the bar which picture it would use, the second reads the pixels it
// drew.
TEST_F(SysAppearanceTest, ItemButtonsAndTheBackButtonTakeTheirPicturesByStateAndSize) {
    // Each picture has its own colour or strength, so a probe tells which one was drawn: red 0.5
    // for an item button, blue 0.5 for the back button and blue 0.7 for its landscape version.
    Ref<SysImage> button = solid({13, 30}, DwColor::rgba(0.5, 0, 0)),
                  pressed = solid({13, 30}, DwColor::rgba(0, 0.5, 0));
    Ref<SysImage> back = solid({23, 30}, DwColor::rgba(0, 0, 0.5)),
                  backMini = solid({19, 24}, DwColor::rgba(0, 0, 0.7));
    SysAppearance::setBarButtonItemBackgroundImageForStateBarMetrics(&themedContainer, button, SysControlStateNormal,
                                                                     SysBarMetrics::defaultMetrics);
    SysAppearance::setBarButtonItemBackgroundImageForStateBarMetrics(
        &themedContainer, pressed, SysControlStateHighlighted, SysBarMetrics::defaultMetrics);
    SysAppearance::setBarButtonItemBackButtonBackgroundImageForStateBarMetrics(
        &themedContainer, back, SysControlStateNormal, SysBarMetrics::defaultMetrics);
    auto navigation = make<ThemedNavigation>(screen("Games"));
    show(navigation);
    // The root screen has nothing to go back to, so a second one is pushed to get a back button.
    // Its Edit item is set first and the push is not animated, so one render leaves both buttons
    // in their final places.
    auto second = screen("Scores");
    second->navigationItem()->setRightBarButtonItem(
        make<SysBarButtonItem>("Edit", SysBarButtonItemStyle::bordered, nullptr));
    navigation->pushViewControllerAnimated(second, false);
    driver.render();
    Ref<SysNavigationBar> bar = navigation->navigationBar();

    // The first argument chooses the set: false for item buttons, true for the back button.
    EXPECT_EQ(bar->currentButtonBackgroundImage(false, SysControlStateHighlighted, SysBarMetrics::defaultMetrics),
              pressed);
    // No highlighted back picture was registered, and the answer is null: the lookup takes neither
    // the back button's normal picture nor the item buttons' highlighted one.
    EXPECT_EQ(bar->currentButtonBackgroundImage(true, SysControlStateHighlighted, SysBarMetrics::defaultMetrics),
              nullptr);
    // This one is set on the bar itself. The query below names the landscape metrics, so the bar
    // need not be resized to be asked about them.
    bar->setBackButtonBackgroundImageForStateBarMetrics(backMini, SysControlStateNormal, SysBarMetrics::landscapePhone);
    EXPECT_EQ(bar->currentButtonBackgroundImage(true, SysControlStateNormal, SysBarMetrics::landscapePhone), backMini);

    // Drawn: the item's button and the back button on their pictures, not the toolkit's shapes.
    Ref<DwImage> shot = driver.snapshot();
    // The button frames are in the bar's coordinates and must be converted before they can index
    // the snapshot.
    DwRect edit = bar->convertRectToView(bar->rightView()->frame(), nullptr);
    DwRect backFrame = bar->convertRectToView(bar->backButton()->frame(), nullptr);
    EXPECT_NEAR(shot->pixelAt(int(edit.minX() + 3), int(edit.minY() + 3)).red, 0.5, 0.02);
    // Blue 0.5 within 0.02 also rules out the landscape picture, whose blue is 0.7, since the bar
    // still has its default size.
    EXPECT_NEAR(shot->pixelAt(int(backFrame.maxX() - 3), int(backFrame.minY() + 3)).blue, 0.5, 0.02);
}

TEST_F(SysAppearanceTest, ASegmentedControlInsideAContainerDrawsItsLooksUnlessItHasARecord) {
    DwColor red = DwColor::rgba(1, 0, 0), green = DwColor::rgba(0, 1, 0);
    // The default bar's art is red and the landscape bar's green, so the colour at the probe shows
    // which metrics the control looked up.
    for (SysBarMetrics metrics : {SysBarMetrics::defaultMetrics, SysBarMetrics::landscapePhone}) {
        SysAppearance::setSegmentedControlBackgroundImageForStateBarMetrics(
            &themedContainer, solid({10, 30}, metrics == SysBarMetrics::defaultMetrics ? red : green),
            SysControlStateNormal, metrics);
    }
    auto root = screen("Scores");
    auto navigation = make<ThemedNavigation>(root);
    show(navigation);
    auto control = make<SysSegmentedControl>(std::vector<std::string>{"A", "B"});
    control->setFrame({10, 10, 200, 30});
    root->view()->addSubview(control);
    // The control starts at 10, 10 in the root view, so this point is 5 across and 2 down from its
    // corner, in the first segment's background and away from its title.
    DwPoint probe = root->view()->convertPointToView({15, 12}, nullptr);
    // Each call takes a new snapshot, so every check sees the change made just before it.
    auto pixel = [&] {
        return driver.snapshot()->pixelAt(int(probe.x), int(probe.y));
    };
    EXPECT_NEAR(pixel().red, 1, 0.02);
    control->setControlSize(SysControlSize::small);
    EXPECT_NEAR(pixel().green, 1, 0.02) << "the small control takes the landscape bar's art";

    SysSegmentedControlAppearance own;
    own.states[SysControlStateNormal].background = solid({10, 30}, DwColor::rgba(0, 0, 1));
    control->setAppearance(own);
    EXPECT_NEAR(pixel().blue, 1, 0.02) << "its own record wins";

    control->removeFromSuperview();
    control->setAppearance({});
    // Now a direct child of the window, the control has its frame in window coordinates, so 15, 12
    // is the same spot on it without conversion.
    driver.window()->addSubview(control);
    DwColor outside = driver.snapshot()->pixelAt(15, 12);
    EXPECT_FALSE(outside.red > 0.9 && outside.green < 0.1) << "outside the container the toolkit's own look";
}

TEST_F(SysAppearanceTest, TheTabBarDrawsItsLooksAndTapsSelect) {
    Ref<SysImage> ground = solid({320, 49}, DwColor::rgba(0.4, 0.2, 0.1));
    Ref<SysImage> tab = solid({76, 45}, DwColor::rgba(0.1, 0.5, 0.2));
    // The tab bar setters take no container, so these looks hold for every tab bar until the
    // reset.
    SysAppearance::setTabBarBackgroundImage(ground);
    SysAppearance::setTabBarSelectionIndicatorImage(tab);
    SysAppearance::setTabBarItemTitleTextAttributesForState({nullptr, SysColor::colorWithRGBA(1, 1, 0, 1), nullptr, {}},
                                                            SysControlStateNormal);
    auto tabs = make<SysTabBarController>();
    tabs->setViewControllers({screen("Me"), screen("Friends"), screen("Games"), screen("Requests")});
    driver.window()->setRootViewController(tabs);
    driver.render();
    Ref<SysTabBar> bar = tabs->tabBar();
    // No tab items were set up: the bar takes its titles from the controllers' own, in their
    // order.
    EXPECT_EQ(bar->itemTitles(), (std::vector<std::string>{"Me", "Friends", "Games", "Requests"}));
    EXPECT_EQ(bar->currentBackgroundImage(), ground);

    // Four items share 320 points, 80 each, so x 200 falls in the third, from 160 to 240, which is
    // index 2. The y of 460 is inside a 49-point bar at the bottom of the 480-point screen.
    driver.tapAt({200, 480 - 20});
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(bar->selectedIndex(), 2u);
    Ref<DwImage> shot = driver.snapshot();
    // Both points are 5 in from the left edge of an item, 165 in the selected third one and 85 in
    // the second. The y of 434 is 3 below the bar's top at 431.
    DwColor under = shot->pixelAt(165, 480 - 46), beside = shot->pixelAt(85, 480 - 46);
    EXPECT_NEAR(under.green, 0.5, 0.02) << "the selection indicator under the selected item";
    EXPECT_NEAR(beside.red, 0.4, 0.02) << "the ground elsewhere";
}

} // namespace
} // namespace ludora
