/*
 * Checks the ribbon buttons first at rest, comparing look, fonts, insets and sizes with the shared
 * theme they are built from, and then under touch. For the touches a button is put in a driver's
 * window and an EventLog watches it, so that taps, drags and cancelled presses can be compared as
 * ordered lists of events. The stretchable button draws its own background, which a probe subclass
 * exposes so that single pixels of the normal and pressed pictures can be read.
 */
#include "controls/ControlPlaying.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDStretchableRibbonButton.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysScrollView.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

// Compares the DwImage inside and not the SysImage around it. Two nulls do not count as the same
// picture, so art that is missing on both sides fails the check.
bool samePicture(const Ref<SysImage>& a, const Ref<SysImage>& b) {
    return a && b && a->dwImage() == b->dwImage();
}

// Unlike samePicture, this accepts two nulls as equal. Otherwise colours are compared by value, so
// separate objects of the same colour match.
bool sameColor(const Ref<SysColor>& a, const Ref<SysColor>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

Ref<LDButton> button(LDButtonKind kind, const std::string& title = "") {
    auto result = make<LDButton>(LDUITheme::sharedTheme(), kind);
    result->setTitleForState(title, SysControlStateNormal);
    return result;
}

/// Opens the protected background hook.
class RibbonProbe : public LDStretchableRibbonButton {
public:
    using LDStretchableRibbonButton::_backgroundForStateUsesBackgroundForNormalState;
    using LDStretchableRibbonButton::LDStretchableRibbonButton;
};

} // namespace

TEST(LDButton, EachKindTakesItsLookAndSize) {
    auto theme = LDUITheme::sharedTheme();
    using A = LDButtonAppearance;
    struct Case {
        int kind;
        bool onHeader, smallFont;
        A appearance;
        double height;
        LDThemeImagePair ribbon;
    };
    // Kinds 4 and 5 share their art but not their height: 31 plain and 37 on a header. Kinds 6 and
    // 7 are small ribbons with the large font. Numbers outside the known kinds, here 9 and -1,
    // behave like kind 0.
    const Case cases[] = {
        {0, false, false, A::largeRibbon, 46, LDThemeImagePair::buttonImageSelected},
        {1, true, false, A::largeRibbon, 46, LDThemeImagePair::buttonImageSelected},
        {2, false, true, A::smallRibbon, 37, LDThemeImagePair::smallButtonImageSelected},
        {3, true, true, A::smallRibbon, 37, LDThemeImagePair::smallButtonImageSelected},
        {4, false, true, A::smallAlternateRibbon, 31, LDThemeImagePair::smallAlternateButtonImageSelected},
        {5, true, true, A::smallAlternateRibbon, 37, LDThemeImagePair::smallAlternateButtonImageSelected},
        {6, false, false, A::smallRibbon, 37, LDThemeImagePair::smallButtonImageSelected},
        {7, true, false, A::smallRibbon, 37, LDThemeImagePair::smallButtonImageSelected},
        {9, false, false, A::largeRibbon, 46, LDThemeImagePair::buttonImageSelected},
        {-1, false, false, A::largeRibbon, 46, LDThemeImagePair::buttonImageSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Told it is on a header, a button still takes the header colours from its kind alone.
        auto b = make<LDButton>(theme, LDButtonKind(c.kind), true);
        // A new button has this frame whatever its kind. The height that suits the kind comes from
        // sizeThatFits, so a caller has to size the button itself.
        EXPECT_EQ(b->frame(), (DwRect{0, 0, 80, 46}));
        EXPECT_EQ(b->onHeaderBackground(), c.onHeader);
        EXPECT_EQ(b->shouldUseSmallFont(), c.smallFont);
        EXPECT_EQ(b->buttonAppearance(), c.appearance);
        EXPECT_EQ(b->sizeThatFits({0, 0}), (DwSize{80, c.height})) << "no title: the least width";

        EXPECT_TRUE(samePicture(b->backgroundImageForState(SysControlStateNormal), theme->image(c.ribbon, false)));
        EXPECT_TRUE(samePicture(b->backgroundImageForState(SysControlStateHighlighted), theme->image(c.ribbon, true)));
        EXPECT_TRUE(sameColor(
            b->titleColorForState(SysControlStateNormal),
            theme->color(c.onHeader ? LDThemeColor::headerButtonTitleColor : LDThemeColor::buttonTitleColor)));
        EXPECT_TRUE(sameColor(b->titleColorForState(SysControlStateHighlighted),
                              theme->color(LDThemeColor::highlightedButtonTitleColor)));
        Ref<SysColor> disabledShadow = b->titleShadowColorForState(SysControlStateDisabled);
        ASSERT_TRUE(disabledShadow);
        // The alpha is compared with a tolerance, since 0.3 has no exact binary form and may have
        // passed through a narrower type.
        EXPECT_NEAR(disabledShadow->alpha(), 0.3, 1e-6);

        const Ref<SysLabel>& label = b->titleLabel();
        LDThemeFont font = c.smallFont ? LDThemeFont::boldSmallButtonTitleFont : LDThemeFont::boldTitleFont;
        EXPECT_TRUE(label->font()->isEqual(*theme->font(font)));
        EXPECT_EQ(label->minimumFontSize(), c.smallFont ? 10 : 12);
        EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
        EXPECT_EQ(label->shadowOffset(), (DwSize{0, 1}));
        // The font is asked first and the ribbon second. Kinds 6 and 7 therefore get the
        // large-font insets of 10 and 3 although their ribbon is small.
        DwEdgeInsets insets = !c.smallFont                              ? DwEdgeInsets{10, 20, 3, 20}
                              : c.appearance == A::smallAlternateRibbon ? DwEdgeInsets{1, 20, 1, 20}
                                                                        : DwEdgeInsets{8, 20, 0, 20};
        EXPECT_EQ(b->titleEdgeInsets(), insets);
        EXPECT_FALSE(b->adjustsImageWhenHighlighted());
    }
}

TEST(LDButton, WidthFollowsTheTitleWithinItsBounds) {
    auto b = button(LDButtonKind::largeRibbon, "A title that is long enough to need a wide button");
    double title = b->titleLabel()->sizeThatFits({0, 0}).width;
    // The title must be wider than 200, or the offer of 200 below would not cut anything.
    ASSERT_GT(title, 200);
    // A large ribbon adds 60 to the width of its title, and a small one, further down, adds 40.
    EXPECT_EQ(b->sizeThatFits({0, 0}), (DwSize{title + 60, 46})) << "no limit offered";
    EXPECT_EQ(b->sizeThatFits({200, 0}), (DwSize{200, 46})) << "cut to the offered width";
    auto small = button(LDButtonKind::smallRibbon, "A title that is long enough to need a wide button");
    EXPECT_EQ(small->sizeThatFits({0, 0}).width, small->titleLabel()->sizeThatFits({0, 0}).width + 40);

    // sizeThatFits reads the kind, so its height drops from 46 to 31 at once. The appearance is
    // stored apart and setButtonKind does not touch it, so between the two steps size and look can
    // disagree.
    b->setButtonKind(LDButtonKind::smallAlternateRibbon);
    EXPECT_EQ(b->sizeThatFits({0, 0}).height, 31) << "sizing follows the kind at once";
    EXPECT_EQ(b->buttonAppearance(), LDButtonAppearance::largeRibbon) << "but the look stays until it is applied";
}

TEST(LDButton, ARibbonKeepsItsHeightCentredInATallerButton) {
    auto tall = button(LDButtonKind::smallAlternateRibbonOnHeader);
    double art = tall->currentBackgroundImage()->size().height;
    // Centring can only be seen if the art is lower than the 37 offered.
    ASSERT_LT(art, 37);
    // The spare height is halved and rounded down, so the ribbon starts on a whole point and an
    // odd remainder goes below it. Art 32 tall in 37 would start at y 2 and leave 3 underneath.
    EXPECT_EQ(tall->backgroundRectForBounds({0, 0, 120, 37}), (DwRect{0, std::floor((37 - art) / 2), 120, art}));
    // When the bounds are lower than the art there is nothing to centre: the ribbon starts at 0
    // and takes the full height of the bounds.
    EXPECT_EQ(tall->backgroundRectForBounds({0, 0, 120, art - 2}), (DwRect{0, 0, 120, art - 2}))
        << "a lower one squeezes";
}

TEST(LDButton, ReportsAsAPlayerPressesDragsOffAndIsCancelled) {
    SysUIDriver driver;
    auto b = button(LDButtonKind::largeRibbon, "Play Now");
    b->setFrame({40, 100, 200, 46});
    driver.window()->addSubview(b);
    auto log = make<EventLog>();
    log->watch(b);

    // The search by title has to give the button itself and not the label inside it, because the
    // touches are aimed at what it finds.
    ASSERT_EQ(driver.find("Play Now"), b);
    DwPoint centre = driver.screenCenter(b);
    // The sample point is the middle of the 200 by 46 button, in the button's own coordinates.
    DwColor normal = colorAt(driver, b, {100, 23});
    {
        Finger finger(driver, centre);
        EXPECT_TRUE(b->isHighlighted());
        DwColor pressed = colorAt(driver, b, {100, 23});
        EXPECT_NE(pressed, normal) << "the pressed ribbon shows";
        // The label's colour is read while the finger is still down; it follows the highlighted
        // state and not just the background.
        EXPECT_TRUE(sameColor(b->titleLabel()->textColor(),
                              LDUITheme::sharedTheme()->color(LDThemeColor::highlightedButtonTitleColor)));
        finger.lift();
    }
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "upInside"}));
    EXPECT_EQ(colorAt(driver, b, {100, 23}), normal);

    log->events.clear();
    // The drag ends 150 below the centre, which is 127 past the bottom edge, far enough to count
    // as outside.
    driver.drag(centre, {centre.x, centre.y + 150});
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "upOutside"})) << "dragged off, nothing is pressed";
    EXPECT_FALSE(b->isHighlighted());

    log->events.clear();
    {
        Finger finger(driver, centre);
        finger.cancel();
    }
    // A cancelled touch ends with "cancel" alone, with no event for going up, and it has to clear
    // the highlight as well.
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_FALSE(b->isHighlighted());

    log->events.clear();
    b->setEnabled(false);
    EXPECT_FALSE(driver.tap(b)) << "a disabled button takes no touch";
    EXPECT_TRUE(log->events.empty());
}

TEST(LDButton, ADragThatScrollsCancelsThePress) {
    SysUIDriver driver;
    auto scroller = make<SysScrollView>(DwRect{0, 0, 320, 480});
    // The content is 520 taller than the scroller, which gives the upward drag of 120 room to
    // scroll.
    scroller->setContentSize({320, 1000});
    driver.window()->addSubview(scroller);
    auto b = button(LDButtonKind::smallRibbon, "Invite");
    b->setFrame({60, 200, 200, 37});
    scroller->addSubview(b);
    auto log = make<EventLog>();
    log->watch(b);
    DwPoint centre = driver.screenCenter(b);
    driver.drag(centre, {centre.x, centre.y - 120});
    // The button sees the touch first and then loses it to the scroller. The press ends in
    // "cancel" here, where the same kind of drag without a scroller ended in "upOutside".
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_FALSE(b->isHighlighted());
}

TEST(LDStretchableRibbonButton, DrawsTheRibbonToItsFrameAndTintsTheTriangleWhenPressed) {
    auto theme = LDUITheme::sharedTheme();
    auto empty = make<RibbonProbe>();
    bool flag = false;
    // The hook draws to the size of the frame, so an empty frame gives null, and callers have to
    // allow for that.
    EXPECT_FALSE(empty->_backgroundForStateUsesBackgroundForNormalState(SysControlStateNormal, &flag))
        << "no frame, no picture";
    EXPECT_FALSE(flag);

    auto b = make<RibbonProbe>(DwRect{0, 0, 240, 36});
    EXPECT_EQ(b->buttonKind(), LDButtonKind::largeRibbon) << "no kind is applied";
    EXPECT_TRUE(b->titleLabel()->font()->isEqual(*theme->font(LDThemeFont::ribbonSegmentedControlFont)));
    Ref<SysImage> triangle = theme->image(LDThemeImage::sectionHeaderDisclosureTriangle);
    ASSERT_TRUE(triangle);
    // The right inset is the triangle's width plus 26, which keeps the title clear of the triangle
    // drawn there.
    EXPECT_EQ(b->titleEdgeInsets(), (DwEdgeInsets{0, 21, 0, triangle->size().width + 26}));

    Ref<SysImage> normal = b->_backgroundForStateUsesBackgroundForNormalState(SysControlStateNormal, &flag);
    Ref<SysImage> pressed = b->_backgroundForStateUsesBackgroundForNormalState(SysControlStateHighlighted, &flag);
    ASSERT_TRUE(normal && pressed);
    EXPECT_EQ(normal->size(), (DwSize{240, 36}));
    EXPECT_FALSE(flag) << "the flag is left alone";

    // The middle of the triangle: dark on the plain ribbon, the selected text colour when pressed.
    DwSize t = triangle->size();
    // The triangle's left edge lies 34 from the right end, and it is centred on half the height of
    // 36, with its own half rounded down. For a triangle 10 by 9 this gives x = 206 + 5 = 211 and
    // y = 18 - 4 + 4.5, cut to 18.
    int x = int(240 - 34 + t.width / 2), y = int(18 - std::floor(t.height * 0.5) + t.height / 2);
    DwColor tint = theme->color(LDThemeColor::ribbonSegmentedControlSelectedTextColor)->dwColor();
    // The point is in points and pixelAt takes pixels, so it is multiplied by the picture's own
    // scale.
    DwColor shown = pressed->dwImage()->pixelAt(int(x * pressed->scale()), int(y * pressed->scale()));
    // The small tolerance allows for rounding when the tint is drawn and read back.
    EXPECT_NEAR(shown.red, tint.red, 0.02);
    EXPECT_NEAR(shown.green, tint.green, 0.02);
    EXPECT_NEAR(shown.blue, tint.blue, 0.02);
    EXPECT_NE(normal->dwImage()->pixelAt(int(x * normal->scale()), int(y * normal->scale())), shown);
    EXPECT_NE(normal->dwImage()->pixelAt(120, 18), pressed->dwImage()->pixelAt(120, 18))
        << "the selection lies over it";
}

TEST(LDStretchableRibbonButton, MinimumWidthLeavesRoomAndIsCapped) {
    double shortWidth = LDStretchableRibbonButton::minimumWidthForString("Week");
    EXPECT_GT(shortWidth, 90);
    EXPECT_LT(shortWidth, 160);
    // Two hundred wide letters would need far more than 480, so this result is the cap and not a
    // measured width.
    EXPECT_EQ(LDStretchableRibbonButton::minimumWidthForString(std::string(200, 'W')), 480);
}
