/*
 * Drives a SysSearchBar through taps, typing and key presses and checks what it reports, how its
 * cancel button comes and goes and what it draws. SearchBarFixture puts one bar in the driver's
 * window and attaches two Listener objects that write to one shared log, so a single comparison
 * proves both the events and the order in which the two hear them. Tests read that log through
 * takeLog, which also empties it, and advance the driver's clock before judging how an animation
 * ended. Class-wide appearance outlasts a test, so the test that changes it also resets it.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysSearchField.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Logs what it hears, each line starting with its name.
struct Listener : SysSearchBarDelegate {
    explicit Listener(std::string name, std::vector<std::string>& log)
        : name(std::move(name))
        , log(log) {}
    std::string name;
    // A reference to the fixture's log rather than a copy, so the lines of both listeners
    // interleave in the order they were called.
    std::vector<std::string>& log;
    // Empty except in the cancel test. It runs after "cancel" is noted, so whatever it causes is
    // logged behind that line.
    std::function<void(const Ref<SysSearchBar>&)> onCancel;
    void note(const std::string& what) { log.push_back(name + " " + what); }
    void searchBarTextDidBeginEditing(const Ref<SysSearchBar>&) override { note("begin"); }
    void searchBarTextDidEndEditing(const Ref<SysSearchBar>&) override { note("end"); }
    void searchBarTextDidChange(const Ref<SysSearchBar>& bar, const std::string& text) override {
        // The bar must already hold the new text when it reports it, so a listener may read either
        // the argument or the bar.
        EXPECT_EQ(bar->text(), text);
        note("text " + text);
    }
    void searchBarSearchButtonClicked(const Ref<SysSearchBar>&) override { note("search"); }
    void searchBarCancelButtonClicked(const Ref<SysSearchBar>& bar) override {
        note("cancel");
        if (onCancel)
            onCancel(bar);
    }
};

/// Keeps its cancel button when it is discarded, as a themed bar does.
class KeepingBar : public SysSearchBar {
public:
    using SysSearchBar::SysSearchBar;
    int destroyed = 0;
    // Replaces the base version without calling it, so cancelButton() still returns the button
    // afterwards. The button is merely taken out of the view tree and can be shown again.
    void _destroyCancelButton() override {
        ++destroyed;
        if (cancelButton())
            cancelButton()->removeFromSuperview();
    }
};

// Paints a bitmap of one color at scale 1, so a sampled pixel shows which image was drawn there.
Ref<SysImage> solidImage(DwSize size, DwColor color) {
    Ref<DwContext> context = DwContext::createBitmap(size, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, size.width, size.height});
    return SysImage::imageWithDwImage(context->makeImage());
}

struct SearchBarFixture : ::testing::Test {
    SysUIDriver driver;
    Ref<SysSearchBar> bar = make<SysSearchBar>(DwRect{0, 20, 320, 44});
    // Declared before the listeners, since members are built in order and both bind a reference to
    // it.
    std::vector<std::string> log;
    std::shared_ptr<Listener> delegate = std::make_shared<Listener>("delegate", log);
    std::shared_ptr<Listener> controller = std::make_shared<Listener>("controller", log);
    void SetUp() override {
        bar->setDelegate(delegate);
        bar->_setSearchDisplayController(controller);
        driver.window()->addSubview(bar);
        driver.render();
    }
    // Hands over the lines and leaves the log empty, so a comparison covers just the events since
    // the previous call.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
    using Lines = std::vector<std::string>;
};

TEST_F(SearchBarFixture, TheDelegateHearsEachUserEventBeforeTheDisplayController) {
    ASSERT_TRUE(driver.tap(bar->searchField()));
    EXPECT_TRUE(bar->isEditing());
    EXPECT_EQ(takeLog(), (Lines{"delegate begin", "controller begin"}));
    driver.type("ab");
    EXPECT_EQ(takeLog(), (Lines{"delegate text a", "controller text a", "delegate text ab", "controller text ab"}));
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(takeLog(), (Lines{"delegate text a", "controller text a"}));
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(takeLog(), (Lines{"delegate search", "controller search"}));
    EXPECT_TRUE(bar->isEditing()) << "Return alone keeps the keyboard";

    bar->setText("from code");
    EXPECT_EQ(bar->text(), "from code");
    EXPECT_TRUE(takeLog().empty()) << "text set by code is reported to no one";

    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(bar->isEditing());
    EXPECT_EQ(takeLog(), (Lines{"delegate end", "controller end"}));
    EXPECT_TRUE(bar->resignFirstResponder()) << "giving up a keyboard it does not have is harmless";
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SearchBarFixture, TheClearButtonReportsAnEmptyText) {
    driver.tap(bar->searchField());
    driver.type("xyz");
    // Drops the begin and text lines, so the last comparison holds just the effect of the clear
    // button.
    takeLog();
    // The button is aimed at by geometry: its rectangle is in the field's own coordinates, and
    // converting the center with a null view gives the window point to tap.
    DwRect clear = bar->searchField()->clearButtonRectForBounds(bar->searchField()->bounds());
    driver.tapAt(bar->searchField()->convertPointToView({clear.midX(), clear.midY()}, nullptr));
    EXPECT_EQ(bar->text(), "");
    // The empty text follows the separating space, which leaves a trailing blank in both lines.
    EXPECT_EQ(takeLog(), (Lines{"delegate text ", "controller text "}));
}

TEST_F(SearchBarFixture, TheCancelButtonNarrowsTheFieldAndReportsItsTap) {
    // Measured with no cancel button, so the last check can prove that the field gets its full
    // width back.
    double wide = bar->searchField()->frame().width();
    EXPECT_FALSE(bar->cancelButton());
    bar->setShowsCancelButtonAnimated(true, true);
    ASSERT_TRUE(bar->cancelButton());
    // Half a second carries the slide to its end; frames read earlier could still be on their way.
    driver.advance(0.5);
    Ref<SysButton> cancel = bar->cancelButton();
    EXPECT_LT(bar->searchField()->frame().maxX(), cancel->frame().minX());
    EXPECT_LE(cancel->frame().maxX(), bar->bounds().maxX());
    EXPECT_LT(bar->searchField()->frame().width(), wide);

    driver.tap(bar->searchField());
    driver.type("q");
    takeLog();
    driver.savePNG("search-bar.png");
    // Changes the bar from inside its own callback. Emptying the text by code logs nothing, while
    // resigning sends both end lines before the display controller has heard the cancel.
    delegate->onCancel = [](const Ref<SysSearchBar>& b) {
        b->setText("");
        b->resignFirstResponder();
    };
    ASSERT_EQ(driver.find("Cancel"), cancel);
    EXPECT_TRUE(driver.tap(cancel));
    EXPECT_EQ(takeLog(), (Lines{"delegate cancel", "delegate end", "controller end", "controller cancel"}))
        << "the display controller hears the cancel after what the delegate did";
    EXPECT_EQ(bar->text(), "");

    bar->setShowsCancelButtonAnimated(false, true);
    EXPECT_EQ(bar->cancelButton(), cancel) << "kept until it has slid away";
    driver.advance(0.5);
    EXPECT_FALSE(bar->cancelButton());
    EXPECT_FALSE(cancel->superview());
    EXPECT_DOUBLE_EQ(bar->searchField()->frame().width(), wide);
}

// No time passes between hiding and showing, so the hide is still under way when it is called
// back. Advancing afterwards gives a leftover completion the chance to run: it must neither remove
// the button nor leave it faded.
TEST_F(SearchBarFixture, ShowingTheCancelButtonAgainBeforeItHasGoneKeepsIt) {
    bar->setShowsCancelButton(true);
    Ref<SysButton> cancel = bar->cancelButton();
    bar->setShowsCancelButtonAnimated(false, true);
    bar->setShowsCancelButtonAnimated(true, true);
    driver.advance(0.5);
    EXPECT_EQ(bar->cancelButton(), cancel);
    EXPECT_EQ(cancel->superview(), bar);
    EXPECT_DOUBLE_EQ(cancel->alpha(), 1);
}

TEST(SysSearchBar, ABarThatKeepsItsCancelButtonGetsTheSameOneBack) {
    SysUIDriver driver;
    auto bar = make<KeepingBar>(DwRect{0, 0, 320, 44});
    driver.window()->addSubview(bar);
    bar->setShowsCancelButton(true);
    Ref<SysButton> cancel = bar->cancelButton();
    // Without animation the button is discarded within the call, so the count is checked with no
    // advance.
    bar->setShowsCancelButton(false);
    EXPECT_EQ(bar->destroyed, 1);
    EXPECT_FALSE(cancel->superview());
    bar->setShowsCancelButton(true);
    EXPECT_EQ(bar->cancelButton(), cancel);
    EXPECT_EQ(cancel->superview(), bar);
}

TEST_F(SearchBarFixture, TheCancelButtonIsDisabledWhileNotEditingUnlessThatIsSwitchedOff) {
    bar->setShowsCancelButton(true);
    EXPECT_FALSE(bar->cancelButton()->isEnabled());
    driver.tap(bar->searchField());
    EXPECT_TRUE(bar->cancelButton()->isEnabled());
    bar->resignFirstResponder();
    EXPECT_FALSE(bar->cancelButton()->isEnabled());
    takeLog();
    driver.tap(bar->cancelButton());
    EXPECT_TRUE(takeLog().empty()) << "a disabled button sends nothing";

    // The switch acts at once on a button that is already shown and disabled. The round of editing
    // that follows must not disable it again.
    bar->setAutoDisablesCancelButton(false);
    EXPECT_TRUE(bar->cancelButton()->isEnabled());
    driver.tap(bar->searchField());
    bar->resignFirstResponder();
    EXPECT_TRUE(bar->cancelButton()->isEnabled());
}

TEST(SysSearchBar, FitsToItsHeightKeepingTheWidth) {
    auto bar = make<SysSearchBar>(DwRect{5, 5, 250, 10});
    // The height of 10 becomes 44, while the origin and the width of 250 stay.
    bar->sizeToFit();
    EXPECT_EQ(bar->frame(), (DwRect{5, 5, 250, 44}));
    bar->setAutocorrectionType(SysTextAutocorrectionType::no);
    EXPECT_EQ(bar->searchField()->autocorrectionType(), SysTextAutocorrectionType::no);
}

TEST(SysSearchBar, ClassWideImagesReachOnlyTheirClassAndGiveWayToABarsOwn) {
    using test::blue;
    using test::green;
    using test::red;
    SysSearchBarAppearance& keeping = SysSearchBar::appearance<KeepingBar>();
    keeping.setBackgroundImage(solidImage({4, 4}, blue));
    keeping.setSearchFieldBackgroundImageForState(solidImage({4, 4}, red), SysControlStateNormal);

    SysUIDriver driver;
    auto themed = make<KeepingBar>(DwRect{0, 0, 320, 44});
    auto plain = make<SysSearchBar>(DwRect{0, 100, 320, 44});
    auto own = make<KeepingBar>(DwRect{0, 200, 320, 44});
    // Sets just the field image, so this bar still takes its background from the class: green in
    // the middle, blue at the edge.
    own->setSearchFieldBackgroundImageForState(solidImage({4, 4}, green), SysControlStateNormal);
    // A braced list needs one element type, hence the conversions to the base reference.
    for (auto& bar : {Ref<SysSearchBar>(themed), plain, Ref<SysSearchBar>(own)})
        driver.window()->addSubview(bar);

    // No image was set for the disabled state, so the lookup must come back to the normal one.
    themed->searchField()->setEnabled(false);
    EXPECT_TRUE(themed->searchFieldBackgroundImageForState(SysControlStateDisabled)) << "falls back to normal";
    Ref<DwImage> shot = driver.snapshot();
    // The bars are 44 high and start at 0, 100 and 200. A point 2 in from the corner lies on the
    // background, and one 160 across and 22 down is the middle of the field.
    EXPECT_PIXEL(shot, 2, 2, blue);
    EXPECT_PIXEL(shot, 160, 22, red);
    EXPECT_FALSE(test::near(shot->pixelAt(2, 102), blue)) << "a plain bar keeps its own look";
    EXPECT_PIXEL(shot, 160, 222, green);
    EXPECT_PIXEL(shot, 2, 202, blue);

    // Assigns through the reference to restore the class-wide defaults, which would otherwise stay
    // set for later KeepingBar objects.
    keeping = SysSearchBarAppearance();
}

TEST(SysSearchBar, TheEmbeddedLookDrawsNoShadingOfItsOwn) {
    SysUIDriver driver;
    auto bar = make<SysSearchBar>(DwRect{0, 0, 320, 44});
    bar->setShowsSeparator(false);
    driver.window()->addSubview(bar);
    EXPECT_GT(driver.snapshot()->pixelAt(3, 20).alpha, 0.99);
    bar->setUsesEmbeddedAppearance(true);
    // Row 20 shows the shading alone, while row 43, the last of a bar 44 high, is where the
    // separator appears.
    EXPECT_PIXEL(driver.snapshot(), 3, 20, test::none);
    EXPECT_PIXEL(driver.snapshot(), 3, 43, test::none) << "and no separator when it is off";
    bar->setShowsSeparator(true);
    EXPECT_GT(driver.snapshot()->pixelAt(3, 43).alpha, 0.99);
}

} // namespace
} // namespace ludora
