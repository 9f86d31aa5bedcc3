/*
 * Lays out a comparison row by restyling the three-line achievement row and keeping a strip at its
 * right edge for two check marks. The base's styling runs first and applyCompareStyling goes over
 * it, both at construction and on a theme change. The strip's geometry is measured from the right
 * edge of the bounds, and the points, separators and check marks share it, so a change to a column
 * width moves them together, but the content inset has to be changed by hand.
 */
#include "ludora/screens/achievements/LDAchievementCompareCellContent.h"

#include "ludora/host/draw/SysImage.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

namespace {

/// The two check columns together.
constexpr double checkColumns = 80.0;
// Half of checkColumns; the border between the two columns lies this far from the right edge.
constexpr double checkColumn = 40.0;

} // namespace

// The base constructor's call to setTheme cannot reach this class's override, as virtual calls in
// a constructor stop at the class being built. Hence the explicit styling here.
LDAchievementCompareCellContent::LDAchievementCompareCellContent()
    : LDAchievementCellContent(3) {
    // The base has styled the lines it found for the shared theme; the comparison's look goes over it.
    applyCompareStyling();
}

void LDAchievementCompareCellContent::setTheme(Ref<LDUITheme> theme) {
    if (theme == this->theme())
        return;
    // The base goes first: its handset styling would otherwise overwrite the comparison's fonts,
    // offsets and insets.
    LDAchievementCellContent::setTheme(std::move(theme));
    applyCompareStyling();
}

void LDAchievementCompareCellContent::applyCompareStyling() {
    Ref<LDUITheme> theme = this->theme();
    // Without a theme even the insets stay the base's. What is not set below, such as the tail
    // truncation and the description's line spacing, also remains from the base's pass.
    if (!theme || lines().size() < 3)
        return;
    LDTextElement& title = *lines()[0];
    title.setColor(theme->color(LDThemeColor::labelColor));
    title.setFont(theme->font(LDThemeFont::boldTitleFont));
    title.setShadowColor(theme->color(LDThemeColor::shadowColor));
    title.setOffset({0, 10.0});

    LDTextElement& description = *lines()[1];
    description.setColor(theme->color(LDThemeColor::infoTextColor));
    description.setFont(theme->font(LDThemeFont::infoFont));
    description.setShadowColor(theme->color(LDThemeColor::embossColor));
    description.setHighlightedShadowColor(theme->color(LDThemeColor::shadowColor));
    description.setOffset({0, 16.0});
    // Room for two lines of the font set just above, so the font must come first: a line height of
    // 15 gives 30.
    description.setSize({0, description.font() ? description.font()->lineHeight() * 2 : 0});

    LDTextElement& points = *lines()[2];
    points.setColor(theme->color(LDThemeColor::secondaryLabelColor));
    points.setFont(theme->font(LDThemeFont::headerLabelFontOfSize, 13.0));
    points.setShadowColor(theme->color(LDThemeColor::shadowColor));
    points.setTextAlignment(1);
    points.setOffset({0, -10.0});

    for (const Ref<LDTextElement>& line : lines())
        line->setShadowOffset({0, 1.0});
    // The last inset keeps the text clear of the 80 points of check columns, with 2 to spare.
    setContentInsets({6, 6, 6, 82});
    setImageInsets({1, 2, -1, 2});
    setTextInsets({4, 0, 4, 0});
}

void LDAchievementCompareCellContent::drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool) {
    // Only the points move, to stand over the two check columns; the title keeps its whole width.
    if (index != points)
        return;
    Ref<LDTextElement> line = lineAtIndex(points);
    DwSize text = line ? SysStringSizeWithFont(line->text(), line->font()) : DwSize{};
    DwRect b = bounds();
    // Centred on the border between the columns: with the right edge at 320, a text 30 wide runs
    // from 265 to 295, around 280.
    rect = {b.maxX() - checkColumns + (checkColumns - text.width) * 0.5, b.minY() + 8.0, text.width, text.height};
}

// A 16-point mark with 12 points on either side fills the 40-point column. With the right edge at
// 320 it runs from 292 to 308.
DwRect LDAchievementCompareCellContent::localCheckRect(const DwRect& b) {
    return {b.maxX() - checkColumn + 12.0, b.origin.y + 31.0, 16.0, 16.0};
}

// The same place one column further left: 252 to 268 for a right edge at 320.
DwRect LDAchievementCompareCellContent::friendCheckRect(const DwRect& b) {
    return {b.maxX() - checkColumns + 12.0, b.origin.y + 31.0, 16.0, 16.0};
}

void LDAchievementCompareCellContent::drawRect(const DwRect& rect) {
    DwRect b = bounds();
    if (Ref<LDUITheme> theme = this->theme()) {
        // Marks the left edge of the strip, from one point below the top down to the bottom of the
        // row.
        if (Ref<SysImage> separator = theme->image(LDThemeImage::achievementsCompareCellSeparator))
            separator->drawInRectBlendModeAlpha(
                {b.maxX() - checkColumns, b.minY() + 1.0, separator->size().width, b.size.height - 1.0},
                DwCompositeOperation::normal, 1.0);
        // Stands on the border between the columns, rounded down to a whole point. It begins at
        // 25, below the points, and ends 6 above the bottom: in a row 61 high it is 30 tall.
        if (Ref<SysImage> shortSeparator = theme->image(LDThemeImage::achievementsCompareCellShortSeparator)) {
            double width = shortSeparator->size().width;
            shortSeparator->drawInRectBlendModeAlpha(
                {std::floor(b.maxX() - checkColumn - width * 0.5), b.minY() + 25.0, width, b.size.height - 31.0},
                DwCompositeOperation::normal, 1.0);
        }
    }
    if (_imageCheck0)
        _imageCheck0->drawInRect(localCheckRect(b));
    if (_imageCheck1)
        _imageCheck1->drawInRect(friendCheckRect(b));
    // Comes last so that the base's drawing lies over the separators and marks.
    LDAchievementCellContent::drawRect(rect);
}

} // namespace ludora
