/*
 * Checks small helpers around the host's own controls: colours read from hex text and copied, a
 * themed button and section header, the search for the first responder inside a field, the place
 * of the disclosure chevron and a translucent highlight view. Most are free functions called
 * directly; a driver's window is set up where focus or drawing needs one.
 */
#include "ludora/controls/LDColorAdditions.h"
#include "ludora/controls/LDDebugHighlightView.h"
#include "ludora/controls/LDDisclosureIndicatorAdditions.h"
#include "ludora/controls/LDHostControlAdditions.h"

#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Exactly eight digits are needed, in either case: six or ten give clear black. A character that
// is no hex digit does not reject the text but counts as 0, so GG0000ff is opaque black.
TEST(LDColorAdditions, HexColoursReadRedGreenBlueAlpha) {
    struct Case {
        const char* text;
        DwColor expected;
    };
    const Case cases[] = {
        {"FF000080", DwColor::rgba(1, 0, 0, 128 / 255.0)},
        {"ff000080", DwColor::rgba(1, 0, 0, 128 / 255.0)},
        {"0a1B2c3D", DwColor::rgba(0x0a / 255.0, 0x1b / 255.0, 0x2c / 255.0, 0x3d / 255.0)},
        {"GG0000ff", DwColor::rgba(0, 0, 0, 1)}, // each G counts 0
        {"FF0000", DwColor::rgba(0, 0, 0, 0)},
        {"FF00008000", DwColor::rgba(0, 0, 0, 0)},
        {"", DwColor::rgba(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<SysColor> parsed = _ldColorFromRGBAHexString(c.text);
        const DwColor& colour = parsed->dwColor();
        EXPECT_DOUBLE_EQ(colour.red, c.expected.red);
        EXPECT_DOUBLE_EQ(colour.green, c.expected.green);
        EXPECT_DOUBLE_EQ(colour.blue, c.expected.blue);
        EXPECT_DOUBLE_EQ(colour.alpha, c.expected.alpha);
    }
}

TEST(LDColorAdditions, ACopyIsANewEqualColour) {
    // The pointers must differ while the values agree, so the copy is a new object; a null colour
    // copies to null.
    Ref<SysColor> red = SysColor::colorWithRGBA(1, 0, 0, 0.5);
    Ref<SysColor> copied = copy(red);
    EXPECT_NE(copied, red);
    EXPECT_TRUE(copied->isEqual(*red));
    EXPECT_EQ(copy(nullptr), nullptr);
}

// A null theme is accepted by both makers. The button then takes the shared theme, which is why
// its picture is compared with the shared theme's at the level of dwImage, below the SysImage that
// wraps it.
TEST(LDHostControlAdditions, ThemedButtonAndSectionHeader) {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    Ref<SysButton> button = buttonWithTitleTheme("Play", nullptr);
    EXPECT_EQ(button->buttonType(), SysButtonType::custom);
    EXPECT_EQ(button->titleForState(SysControlStateNormal), "Play");
    EXPECT_TRUE(button->titleColorForState(SysControlStateNormal)->isEqual(*SysColor::whiteColor()));
    EXPECT_EQ(button->titleLabel()->font()->pointSize(), 16);
    EXPECT_EQ(button->backgroundImageForState(SysControlStateNormal)->dwImage(),
              theme->image(LDThemeImagePair::buttonImageSelected, false)->dwImage())
        << "the shared theme when none is given";

    Ref<SysView> header = sectionHeaderLabelWithTextTheme("Friends", theme);
    ASSERT_EQ(header->subviews().size(), 1u);
    auto label = std::dynamic_pointer_cast<SysLabel>(header->subviews()[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Friends");
    EXPECT_EQ(label->frame().origin, (DwPoint{16, 15}));
    EXPECT_GT(label->frame().size.width, 0) << "sized to fit";
    EXPECT_EQ(label->shadowOffset(), (DwSize{0, 1}));
    EXPECT_TRUE(label->textColor()->isEqual(*theme->color(LDThemeColor::tableSectionHeaderColor)));
    // The height runs from the top to 6 below the label, so a label 20 high at y 15 gives 15 + 20
    // + 6 = 41. The width is left at 0.
    EXPECT_EQ(header->frame(), (DwRect{0, 0, 0, label->frame().maxY() + 6}));
    EXPECT_EQ(sectionHeaderLabelWithTextTheme("Friends", nullptr)->subviews().size(), 1u) << "no theme, no crash";
}

/// A field that hands its focus to a view two levels inside it.
TEST(LDHostControlAdditions, AFieldIsReallyFirstResponderAlsoThroughAViewInside) {
    SysUIDriver driver;
    auto field = make<SysTextField>(DwRect{10, 10, 200, 30});
    driver.window()->addSubview(field);
    EXPECT_FALSE(isReallyFirstResponder(field));
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(isReallyFirstResponder(field));
    // The outer field gives up focus first; otherwise it would still be first responder itself and
    // the next check would not prove that the search goes inside.
    field->resignFirstResponder();

    // The focused view is a grandchild, so looking at the direct subviews alone would miss it.
    auto middle = make<SysView>();
    auto focus = make<SysTextField>();
    field->addSubview(middle);
    middle->addSubview(focus);
    ASSERT_TRUE(focus->becomeFirstResponder());
    EXPECT_TRUE(isReallyFirstResponder(field));
    EXPECT_FALSE(isReallyFirstResponder(make<SysTextField>()));
    EXPECT_FALSE(isReallyFirstResponder(nullptr));
}

TEST(LDDisclosureIndicatorAdditions, TheChevronSitsInsideTheRightEdgeCentredVertically) {
    Ref<SysImage> chevron = LDUITheme::sharedTheme()->image(LDThemeImage::tableCellDisclosureIndicatorImage);
    ASSERT_TRUE(chevron);
    DwSize size = chevron->size();
    auto view = make<SysView>(DwRect{0, 0, 300, 44});
    // The bounds passed in differ from the view's own, which shows that the argument decides. Its
    // right edge is 10 + 300 = 310 and its bottom 20 + 44 = 64.
    DwRect rect = _ldRectForDisclosureIndicatorInBounds(view, {10, 20, 300, 44});
    EXPECT_EQ(rect.size, size);
    // The chevron is centred in a 29 point column at the right edge, then moved to whole points: x
    // down, y up. A 10 by 13 image would land at floor(290.5) = 290 and ceil(35.5) = 36.
    EXPECT_EQ(rect.origin.x, std::floor(310 - (size.width + 29) / 2));
    EXPECT_EQ(rect.origin.y, std::ceil(64 - (size.height + 44) / 2));
}

TEST(LDDebugHighlightView, IsClearAndDrawsItsColour) {
    SysUIDriver driver;
    auto view = make<LDDebugHighlightView>(DwRect{0, 0, 60, 30});
    EXPECT_FALSE(view->isOpaque());
    view->setColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    view->setCaption("cell");
    driver.window()->addSubview(view);
    driver.render();
    Ref<DwImage> shot = driver.snapshot();
    ASSERT_TRUE(shot);
    // Red must be present but the alpha low, so that whatever lies under the highlight stays
    // visible.
    DwColor inside = shot->pixelAt(30, 25);
    EXPECT_GT(inside.red, 0.1);
    EXPECT_LT(inside.alpha, 0.5) << "a light fill";
}

} // namespace
} // namespace ludora
