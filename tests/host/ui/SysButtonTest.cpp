/*
 * Exercises a button's values per state, the label and image views it derives from them, its
 * background hook and its drawing. Values are stored by state, and a state change reaches the
 * subviews at the next layout, so tests call layoutIfNeeded before reading them. Drawing is
 * checked by putting the button in a driver's window and reading snapshot pixels. Sizes are
 * checked by adding insets to the measured title.
 */
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

Ref<SysImage> solidImage(DwSize size, DwColor color) {
    Ref<DwContext> context = DwContext::createBitmap(size, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, size.width, size.height});
    return SysImage::imageWithDwImage(context->makeImage());
}

/// Answers its own background for every state, counting the questions and what the flag held.
class HookButton : public SysButton {
public:
    using SysButton::SysButton;
    std::vector<unsigned> askedStates;
    std::vector<bool> flagOnEntry;
    Ref<SysImage> picture = solidImage({10, 10}, DwColor::white());
    SysButtonType buttonType() const override { return SysButtonType::custom; }

protected:
    // Returns the picture whatever the state and leaves the flag alone. The flag is read on entry,
    // so flagOnEntry records the value the caller gave it.
    Ref<SysImage> _backgroundForStateUsesBackgroundForNormalState(unsigned state, bool* flag) override {
        askedStates.push_back(state);
        flagOnEntry.push_back(*flag);
        return picture;
    }
};

// Each kind of value is looked up on its own: first for the state asked about, then for normal,
// and null if neither is set.
TEST(SysButton, PerStateValuesFallBackToNormal) {
    auto button = make<SysButton>();
    auto red = SysColor::colorWithRGBA(1, 0, 0, 1), blue = SysColor::colorWithRGBA(0, 0, 1, 1);
    auto normalImage = solidImage({4, 4}, DwColor::black()), pressedImage = solidImage({4, 4}, DwColor::white());
    button->setTitleForState("Play", SysControlStateNormal);
    button->setTitleForState("Pressed", SysControlStateHighlighted);
    button->setTitleColorForState(red, SysControlStateNormal);
    button->setTitleShadowColorForState(blue, SysControlStateDisabled);
    button->setBackgroundImageForState(normalImage, SysControlStateNormal);
    button->setImageForState(pressedImage, SysControlStateHighlighted);

    struct Case {
        unsigned state;
        const char* title;
        Ref<SysColor> titleColor, shadowColor;
        Ref<SysImage> image, background;
    };
    // Blue is set for disabled alone, with no normal shadow colour, so the other three rows expect
    // null. The pressed image likewise shows up in the highlighted row only. Selected has nothing
    // of its own and takes every value from normal.
    const Case cases[] = {
        {SysControlStateNormal, "Play", red, nullptr, nullptr, normalImage},
        {SysControlStateHighlighted, "Pressed", red, nullptr, pressedImage, normalImage},
        {SysControlStateDisabled, "Play", red, blue, nullptr, normalImage},
        {SysControlStateSelected, "Play", red, nullptr, nullptr, normalImage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button->titleForState(c.state).value_or(""), c.title) << c.state;
        EXPECT_EQ(button->titleColorForState(c.state), c.titleColor) << c.state;
        EXPECT_EQ(button->titleShadowColorForState(c.state), c.shadowColor) << c.state;
        EXPECT_EQ(button->imageForState(c.state), c.image) << c.state;
        EXPECT_EQ(button->backgroundImageForState(c.state), c.background) << c.state;
    }
    EXPECT_EQ(button->buttonType(), SysButtonType::custom);
}

// The same label is read after three layouts: normal, highlighted and normal again.
TEST(SysButton, TheTitleLabelFollowsTheState) {
    auto button = make<SysButton>(DwRect{0, 0, 120, 40});
    auto white = SysColor::whiteColor(), grey = SysColor::colorWithWhiteAlpha(0.5, 1);
    button->setTitleForState("Go", SysControlStateNormal);
    button->setTitleColorForState(white, SysControlStateNormal);
    button->setTitleColorForState(grey, SysControlStateHighlighted);
    button->setTitleShadowColorForState(SysColor::blackColor(), SysControlStateNormal);
    button->setReversesTitleShadowWhenHighlighted(true);
    // The offset is set once on the label. Highlighting negates it, 0, 1 to 0, -1, and the last
    // layout must bring back the original rather than negate again from a stored value.
    button->titleLabel()->setShadowOffset({0, 1});
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->text().value_or(""), "Go");
    EXPECT_EQ(button->titleLabel()->textColor(), white);
    EXPECT_EQ(button->titleLabel()->shadowOffset(), (DwSize{0, 1}));
    button->setHighlighted(true);
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->textColor(), grey);
    EXPECT_EQ(button->titleLabel()->shadowOffset(), (DwSize{0, -1})) << "the shadow reverses";
    button->setHighlighted(false);
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->shadowOffset(), (DwSize{0, 1})) << "and comes back";
    EXPECT_EQ(button->accessibilityLabel(), "Go");
    EXPECT_TRUE(button->accessibilityTraits() & SysAccessibilityTraitButton);
}

// The hook is asked during layout, and just when the state or size differs from the last time it
// was asked. A subclass that builds its picture in the hook depends on both halves of this.
TEST(SysButton, TheBackgroundHookIsAskedOnEveryChangeOfStateOrSize) {
    auto button = make<HookButton>(DwRect{0, 0, 80, 46});
    button->layoutIfNeeded();
    ASSERT_EQ(button->askedStates.size(), 1u);
    button->layoutIfNeeded();
    EXPECT_EQ(button->askedStates.size(), 1u) << "nothing changed";
    button->setHighlighted(true);
    button->layoutIfNeeded();
    button->setFrame({0, 0, 120, 46});
    button->layoutIfNeeded();
    // The 0 is the first layout in the normal state, the first 1 is the highlight, and the second
    // 1 is the widening from 80 to 120 with the state unchanged.
    EXPECT_EQ(button->askedStates, (std::vector<unsigned>{0, 1, 1}));
    EXPECT_EQ(button->flagOnEntry, (std::vector<bool>{false, false, false})) << "the host initialises the flag";
    EXPECT_EQ(button->buttonType(), SysButtonType::custom);
}

TEST(SysButton, APressedBackgroundTakenFromNormalIsDarkenedUnlessSwitchedOff) {
    auto button = make<SysButton>(DwRect{0, 0, 10, 10});
    auto white = solidImage({10, 10}, DwColor::white());
    button->setBackgroundImageForState(white, SysControlStateNormal);
    // The button stays highlighted for the whole test, so the three readings differ only through
    // the adjust switch and the pictures set.
    button->setHighlighted(true);
    SysUIDriver driver;
    driver.window()->addSubview(button);
    // The button fills 10 by 10 points at the window's origin, so pixel 5, 5 is its middle.
    auto centre = [&] {
        Ref<DwImage> shot = driver.snapshot();
        return shot->pixelAt(5, 5);
    };
    DwColor pressed = centre();
    EXPECT_LT(pressed.red, 0.8);
    button->setAdjustsImageWhenHighlighted(false);
    EXPECT_GT(centre().red, 0.99);
    auto own = solidImage({10, 10}, DwColor{0, 1, 0, 1});
    // The switch goes back on before the green picture is set, so full green shows that darkening
    // applies to a borrowed normal picture and not to one set for highlighted.
    button->setAdjustsImageWhenHighlighted(true);
    button->setBackgroundImageForState(own, SysControlStateHighlighted);
    DwColor green = centre();
    EXPECT_GT(green.green, 0.99) << "a picture of its own is shown as it is";
}

TEST(SysButton, SizeAndPlacementOfTitleAndImage) {
    auto button = make<SysButton>();
    button->setTitleForState("Invite", SysControlStateNormal);
    DwSize title = button->titleLabel()->sizeThatFits({0, 0});
    // A label that measured nothing would make the sums below hold without a title, so the test
    // stops here in that case.
    ASSERT_GT(title.width, 10);
    // Insets run top, left, bottom, right.
    button->setContentEdgeInsets({2, 3, 4, 5});
    button->setTitleEdgeInsets({0, 10, 0, 10});
    DwSize fit = button->sizeThatFits({0, 0});
    // The 8 is the content insets' left 3 plus right 5, and the 20 is the title's 10 on each side.
    // The 6 in the height is top 2 plus bottom 4.
    EXPECT_DOUBLE_EQ(fit.width, title.width + 8 + 20);
    EXPECT_DOUBLE_EQ(fit.height, title.height + 6);

    auto image = solidImage({20, 20}, DwColor::black());
    button->setImageForState(image, SysControlStateNormal);
    button->setFrame({0, 0, 200, 40});
    button->layoutIfNeeded();
    DwRect imageFrame = button->imageView()->frame(), titleFrame = button->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(titleFrame.minX(), imageFrame.maxX()) << "side by side";
    // The content runs from 3 to 195, so its middle is 99. The image's left edge and the title's
    // right edge must average to that within a point.
    EXPECT_NEAR((imageFrame.minX() + titleFrame.maxX()) / 2, button->contentRectForBounds(button->bounds()).midX(), 1)
        << "centred as a group";
    button->setTitleEdgeInsets({0, 30, 0, 10});
    button->layoutIfNeeded();
    // Left 30 against right 10 moves the title by half the difference, 10. Equal insets of 10
    // cancel out, which is why the title touched the image above.
    EXPECT_DOUBLE_EQ(button->titleLabel()->frame().minX(), titleFrame.minX() + 10) << "uneven insets move the title";
    EXPECT_EQ(button->imageView()->frame(), imageFrame);
    button->setTitleEdgeInsets({0, 10, 0, 10});
    // From 200 by 40, the content insets take 3 and 5 off the width and 2 and 4 off the height,
    // leaving 192 by 34 at 3, 2.
    EXPECT_EQ(button->contentRectForBounds(button->bounds()), (DwRect{3, 2, 192, 34}));

    button->setFrame({0, 0, 60, 40});
    button->layoutIfNeeded();
    // The right limit is the width of 60 less the content's right inset of 5 and the title's of
    // 10, so 45, with a little slack for rounding.
    EXPECT_LE(button->titleLabel()->frame().maxX(), 60 - 5 - 10 + 0.001) << "a long title is cut to the room";
}

} // namespace
} // namespace ludora
