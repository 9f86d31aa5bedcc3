/*
 * Checks how a theme dresses the text field: background, fonts, colours, clear button and the
 * shadows of its labels. The fixture's theme has background images of different widths, so a test
 * reads the chosen art from the width alone. The field starts without that theme, and a test sets
 * it before looking at themed values. Geometry is checked through the rectangle methods, and
 * colours of the labels after a drawing pass.
 */
#include "controls/ControlsTestSupport.h"

#include "ludora/controls/LDTextField.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

using Location = SysTableViewCellSectionLocation;

const DwColor clearButtonColour = DwColor::rgba(0.9, 0.1, 0.1);

class LDTextFieldTest : public testing::Test, protected ThemeFixture {
protected:
    /// Each background has a width of its own, so that the one chosen shows.
    Ref<LDUITheme> theme = themeWith({
        {"LDTextFieldSquare", 1, pngOfPixels(10, 37)},
        {"LDTextFieldTopRounded", 1, pngOfPixels(11, 37)},
        {"LDTextFieldBottomRounded", 1, pngOfPixels(12, 37)},
        {"LDTextFieldRounded", 1, pngOfPixels(13, 37)},
        {"LDTextFieldOnHeaderSquare", 1, pngOfPixels(14, 37)},
        {"LDTextFieldOnHeaderTopRounded", 1, pngOfPixels(15, 37)},
        {"LDTextFieldOnHeaderBottomRounded", 1, pngOfPixels(16, 37)},
        {"LDTextFieldOnHeaderRounded", 1, pngOfPixels(17, 37)},
        {"LDClearButton", 1, pngOfPixels(19, 19, clearButtonColour)},
        {"LDTextSelectionDragDot", 1, pngOfPixels(12, 12)},
    });
    Ref<LDTextField> field = make<LDTextField>(DwRect{0, 0, 300, 31});

    // Gives 0 when there is no background, a width that none of the theme's images has.
    double backgroundWidth() const { return field->background() ? field->background()->size().width : 0; }
};

TEST_F(LDTextFieldTest, StartsPlainAndTakesTheSharedThemeWhenAsked) {
    EXPECT_FALSE(field->background());
    EXPECT_EQ(field->clearButtonMode(), SysTextFieldViewMode::whileEditing);
    EXPECT_EQ(field->autocorrectionType(), SysTextAutocorrectionType::no);
    EXPECT_EQ(field->autocapitalizationType(), SysTextAutocapitalizationType::none);
    EXPECT_EQ(field->contentVerticalAlignment(), SysControlContentVerticalAlignment::center);
    // A field that was given no theme answers with the shared one, though it has not dressed
    // itself in it: the background above is still missing.
    EXPECT_EQ(field->theme(), LDUITheme::sharedTheme());
}

TEST_F(LDTextFieldTest, TheThemeDressesTheField) {
    field->setTheme(theme);
    // 13 is the width of the art rounded on all sides, which a field without a location uses.
    EXPECT_EQ(backgroundWidth(), 13) << "no location yet: the lone field's art";
    EXPECT_EQ(field->font()->fontName(), theme->font(LDThemeFont::typedTextFont)->fontName());
    EXPECT_EQ(field->textColor()->dwColor(), theme->color(LDThemeColor::typedTextColor)->dwColor());
    EXPECT_EQ(field->insertionPointColor()->dwColor(),
              theme->color(LDThemeColor::textFieldInsertionPointColor)->dwColor());
    // The bars at the ends of a selection take the colour of the insertion point, not one of their
    // own.
    EXPECT_EQ(field->selectionBarColor()->dwColor(), field->insertionPointColor()->dwColor());
    EXPECT_EQ(field->selectionHighlightColor()->dwColor(),
              theme->color(LDThemeColor::textFieldSelectionColor)->dwColor());
    ASSERT_TRUE(field->selectionDragDotImage());
    EXPECT_EQ(field->selectionDragDotImage()->size().width, 12);

    // The objects themselves are kept, so the checks below would notice a font or image that was
    // set anew with equal looks.
    Ref<SysFont> font = field->font();
    Ref<SysImage> background = field->background();
    field->setTheme(theme);
    EXPECT_EQ(field->font(), font) << "the same theme again changes nothing";
    EXPECT_EQ(field->background(), background);
}

TEST_F(LDTextFieldTest, TheBackgroundFollowsLocationAndLook) {
    field->setTheme(theme);
    struct Case {
        Location location;
        double plain, onHeader;
    } cases[] = {
        {Location::middle, 10, 14}, {Location::top, 11, 15},   {Location::bottom, 12, 16},
        {Location::alone, 13, 17},  {Location::unset, 13, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.location));
        // The last pass left the header look on, so it is switched off before the plain width is
        // read. Switching it on again afterwards, with the location unchanged, shows that the look
        // alone is enough to change the background.
        field->setUseHeaderViewAppearance(false);
        field->setSectionLocation(c.location);
        EXPECT_EQ(backgroundWidth(), c.plain);
        field->setUseHeaderViewAppearance(true);
        EXPECT_EQ(backgroundWidth(), c.onHeader);
    }

    field->setSectionLocation(Location::top);
    Ref<SysImage> once = field->background();
    field->setSectionLocation(Location::top);
    EXPECT_EQ(field->background(), once) << "the same location again sets no new background";
}

TEST_F(LDTextFieldTest, TextInsetAndClearButtonPlacement) {
    field->setTheme(theme);
    DwRect bounds = field->bounds();
    // The text is inset by 8 on both sides: 300 - 16 = 284. The placeholder has the same
    // rectangle.
    EXPECT_EQ(field->textRectForBounds(bounds), (DwRect{8, 0, 284, 31}));
    EXPECT_EQ(field->placeholderRectForBounds(bounds), (DwRect{8, 0, 284, 31}));
    // While editing, the text makes room for the clear button. That starts at 275, and the text
    // ends 8 points before it: 275 - 8 - 8 = 259 wide.
    EXPECT_EQ(field->editingRectForBounds(bounds), (DwRect{8, 0, 259, 31}));
    // The 19-point button keeps 6 points to the right edge, 300 - 19 - 6 = 275, and its y is (31 -
    // 19) / 2 = 6.
    EXPECT_EQ(field->clearButtonRectForBounds(bounds), (DwRect{275, 6, 19, 19}));
    EXPECT_EQ(field->clearButtonRectForBounds({10, 40, 300, 31}), (DwRect{285, 6, 19, 19}))
        << "the height is centred without the origin";
    EXPECT_EQ(field->clearButton()->imageForState(SysControlStateNormal)->size().width, 19);
}

TEST_F(LDTextFieldTest, EditingShowsTheThemesClearButtonAndTappingItClears) {
    SysUIDriver driver;
    field->setTheme(theme);
    field->setFrame({10, 40, 300, 31});
    driver.window()->addSubview(field);
    // The clear button shows only while editing, so the field is tapped before text is typed.
    driver.tap(field);
    ASSERT_TRUE(field->isEditing());
    driver.type("Ada");
    Ref<DwImage> shown = driver.snapshot();
    // The middle of the button is 275 + 9 = 284 across and 6 + 9 = 15 down, to which the field's
    // origin of 10 and 40 is added.
    EXPECT_PIXEL(shown, 10 + 284, 40 + 15, clearButtonColour);

    driver.tapAt({10 + 284, 40 + 15});
    EXPECT_EQ(field->text(), "");
}

TEST_F(LDTextFieldTest, PlaceholderAndTextAreShadowed) {
    field->setTheme(theme);
    field->setPlaceholder("Name");
    // drawRect needs a current context. This one serves all three drawings and is popped at the
    // end. Its pixels are not read, only what the drawing set on the labels.
    DwContext::pushCurrent(DwContext::createBitmap({300, 31}, 1));
    field->drawRect(field->bounds());
    Ref<SysLabel> placeholder = field->_placeholderLabel();
    EXPECT_EQ(placeholder->textColor()->dwColor(), theme->color(LDThemeColor::placeholderTextColor)->dwColor());
    EXPECT_EQ(placeholder->shadowColor()->dwColor(), theme->color(LDThemeColor::embossColor)->dwColor());
    EXPECT_EQ(placeholder->shadowOffset(), (DwSize{0, 1}));

    // A change of look reaches the label's colours with the next drawing, hence the second
    // drawRect before they are read.
    field->setUseHeaderViewAppearance(true);
    field->drawRect(field->bounds());
    EXPECT_EQ(placeholder->textColor()->dwColor(), theme->color(LDThemeColor::headerPlaceholderTextColor)->dwColor());
    EXPECT_EQ(placeholder->shadowColor()->dwColor(), theme->color(LDThemeColor::shadowColor)->dwColor());

    // With text in the field the text label is checked instead. It has the shadow of the header
    // look, which is still on.
    field->setText("Ada");
    field->drawRect(field->bounds());
    EXPECT_EQ(field->_textLabel()->shadowColor()->dwColor(), theme->color(LDThemeColor::shadowColor)->dwColor());
    EXPECT_EQ(field->_textLabel()->shadowOffset(), (DwSize{0, 1}));
    DwContext::popCurrent();
}

} // namespace
