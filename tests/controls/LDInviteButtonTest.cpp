/*
 * Checks an invite button whose style decides its pictures, title colours, font and insets. The
 * title label always shows the colour of the current state, so setting a colour, a style or the
 * highlight has to bring it up to date. The tests first read these settings directly, then press a
 * button in a window and compare its pixels before, during and after the touch.
 */
#include "controls/ControlPlaying.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

// Compares the pictures inside, so two SysImage wrappers around one dwImage count as the same. Two
// nulls are equal, which the style without a pressed picture relies on.
bool samePicture(const Ref<SysImage>& a, const Ref<SysImage>& b) {
    return a == b || (a && b && a->dwImage() == b->dwImage());
}

bool sameColor(const Ref<SysColor>& a, const Ref<SysColor>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

// The title is set on the label itself after the style has given it a font.
Ref<LDInviteButton> inviteButton(LDInviteButtonStyle style, const std::string& title) {
    auto button = make<LDInviteButton>(LDUITheme::sharedTheme());
    button->setButtonStyle(style);
    button->titleLabel()->setText(title);
    return button;
}

} // namespace

// The table pairs each style with its theme entries. Style 1 has no pressed picture and darkens
// its normal one instead; 7 is no defined style, so it is kept as a number but looks like invite.
TEST(LDInviteButton, EachStyleTakesItsPicturesColoursAndFont) {
    auto theme = LDUITheme::sharedTheme();
    using S = LDInviteButtonStyle;
    using I = LDThemeImage;
    struct Case {
        int style;
        I normal;
        std::optional<I> pressed;
        LDThemeColor title, highlightTitle;
        bool darkens;
        LDThemeFont font;
        DwEdgeInsets insets;
    };
    const Case cases[] = {
        {0,
         I::inviteButtonImage,
         I::inviteButtonPressedImage,
         LDThemeColor::secondaryButtonTitleColor,
         LDThemeColor::labelColor,
         false,
         LDThemeFont::inviteButtonFont,
         {0, 4, 2, 4}},
        {1,
         I::uninviteNowButtonImage,
         std::nullopt,
         LDThemeColor::uninviteNowButtonTitleColor,
         LDThemeColor::uninviteNowButtonTitleHighlightColor,
         true,
         LDThemeFont::inviteButtonFont,
         {0, 4, 2, 4}},
        {2,
         I::removeButtonImage,
         I::removeButtonPressedImage,
         LDThemeColor::labelColor,
         LDThemeColor::labelColor,
         false,
         LDThemeFont::boldInfoFont,
         {0, 10, 1, 10}},
        {7,
         I::inviteButtonImage,
         I::inviteButtonPressedImage,
         LDThemeColor::secondaryButtonTitleColor,
         LDThemeColor::labelColor,
         false,
         LDThemeFont::inviteButtonFont,
         {0, 4, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto button = make<LDInviteButton>(theme);
        // Pressed before the style is set, so the checks below also show that the title returns to
        // the normal colour.
        button->setHighlighted(true);
        button->setButtonStyle(S(c.style));
        EXPECT_FALSE(button->isHighlighted()) << "a new style ends the press";
        EXPECT_EQ(int(button->buttonStyle()), c.style);
        EXPECT_TRUE(samePicture(button->normalImage(), theme->image(c.normal)));
        EXPECT_TRUE(samePicture(button->highlightImage(), c.pressed ? theme->image(*c.pressed) : nullptr));
        EXPECT_TRUE(sameColor(button->normalTitleColor(), theme->color(c.title)));
        EXPECT_TRUE(sameColor(button->highlightTitleColor(), theme->color(c.highlightTitle)));
        EXPECT_TRUE(sameColor(button->titleLabel()->textColor(), theme->color(c.title)));
        EXPECT_EQ(button->adjustsImageWhenHighlighted(), c.darkens);
        EXPECT_TRUE(button->titleLabel()->font()->isEqual(*theme->font(c.font)));
        EXPECT_EQ(button->titleEdgeInsets(), c.insets);
    }
}

// The width follows the title between 60 and 120, and the height belongs to the style: 24 for
// invite, 25 for remove. An empty constraint does not shrink the answer.
TEST(LDInviteButton, SizesBetweenItsLeastAndMostWidth) {
    EXPECT_EQ(inviteButton(LDInviteButtonStyle::invite, "Go")->sizeThatFits({500, 500}), (DwSize{60, 24}));
    EXPECT_EQ(inviteButton(LDInviteButtonStyle::invite, "Invitationsforeveryoneatonce")->sizeThatFits({}),
              (DwSize{120, 24}));
    EXPECT_EQ(inviteButton(LDInviteButtonStyle::remove, "Remove")->sizeThatFits({}).height, 25);
    // A title between the extremes shows that the width really is measured and does not just jump
    // from one limit to the other.
    auto middle = inviteButton(LDInviteButtonStyle::invite, "Invite now");
    double width = middle->sizeThatFits({}).width;
    EXPECT_GT(width, 60);
    EXPECT_LT(width, 120);
}

// Goes through both states in turn, since a colour set for the state on show must reach the label
// at once and one for the other state must wait for the switch.
TEST(LDInviteButton, APressSwitchesTheTitleColourAndKeepsItsShadow) {
    auto theme = LDUITheme::sharedTheme();
    auto button = inviteButton(LDInviteButtonStyle::invite, "Invite");
    const Ref<SysLabel>& label = button->titleLabel();
    Ref<SysColor> shadow = label->shadowColor();
    EXPECT_TRUE(sameColor(shadow, theme->color(LDThemeColor::embossColor)));

    button->setHighlighted(true);
    EXPECT_TRUE(sameColor(label->textColor(), theme->color(LDThemeColor::labelColor)));
    EXPECT_EQ(label->shadowColor(), shadow) << "the shadow colour is not switched";
    // A colour from outside the theme, so the label can only have got it from this setter; the
    // pointer comparison below relies on the very object being passed on.
    auto red = SysColor::colorWithRGBA(1, 0, 0, 1);
    button->setHighlightTitleColor(red);
    EXPECT_EQ(label->textColor(), red) << "a colour of the state shown applies at once";
    button->setNormalTitleColor(SysColor::whiteColor());
    EXPECT_EQ(label->textColor(), red) << "one of the other state waits";
    button->setHighlighted(false);
    EXPECT_TRUE(sameColor(label->textColor(), SysColor::whiteColor()));

    // Clearing the pressed colour falls back to the normal one, which is white by now, not to the
    // theme's colour.
    button->setHighlightTitleColor(nullptr);
    button->setHighlighted(true);
    EXPECT_TRUE(sameColor(label->textColor(), SysColor::whiteColor())) << "without its own, the normal colour";
}

TEST(LDInviteButton, PressedItShowsItsPressedPictureOrDarkens) {
    SysUIDriver driver;
    // One log serves all three buttons, so it is cleared before each is watched.
    auto log = make<EventLog>();
    struct Case {
        LDInviteButtonStyle style;
        const char* title;
    };
    for (Case c : {Case{LDInviteButtonStyle::invite, "Invite"}, Case{LDInviteButtonStyle::uninviteNow, "Uninvite"},
                   Case{LDInviteButtonStyle::remove, "Remove"}}) {
        SCOPED_TRACE(c.title);
        auto button = inviteButton(c.style, c.title);
        button->setFrame({100, 100, 90, button->sizeThatFits({}).height});
        driver.window()->addSubview(button);
        log->events.clear();
        log->watch(button);
        // The button can be found by its title and is announced as a button.
        ASSERT_EQ(driver.find(c.title), button);
        EXPECT_TRUE(button->accessibilityTraits() & SysAccessibilityTraitButton);

        // A point of the pill's face beside the title.
        DwPoint face{6, button->bounds().height() / 2};
        // Read before the finger goes down, as the colour that the press must change and the lift
        // must restore.
        DwColor normal = colorAt(driver, button, face);
        EXPECT_GT(normal.alpha, 0.9);
        // The finger touches on construction and stays down until lift, so the pressed look can be
        // read in between.
        Finger finger(driver, driver.screenCenter(button));
        ASSERT_TRUE(button->isHighlighted());
        DwColor pressed = colorAt(driver, button, face);
        if (c.style == LDInviteButtonStyle::uninviteNow) {
            // Darkening must cut the brightness by at least 30 percent without making the face
            // see-through.
            EXPECT_LT(brightness(pressed), brightness(normal) * 0.7) << "darkened";
            EXPECT_GT(pressed.alpha, 0.9) << "only where the picture paints";
            // Halfway along the 90 point width and one point above the top edge. Darkening the
            // whole rectangle or more would leave a mark here.
            EXPECT_EQ(colorAt(driver, button, {45, -1}).alpha, 0) << "nothing above it";
        } else {
            EXPECT_NE(pressed, normal) << "its pressed picture";
        }
        finger.lift();
        EXPECT_EQ(log->events, (std::vector<std::string>{"down", "upInside"}));
        EXPECT_EQ(colorAt(driver, button, face), normal);
        // The next button takes the same place in the window, so this one has to go before its
        // colours are read.
        button->removeFromSuperview();
    }
}
