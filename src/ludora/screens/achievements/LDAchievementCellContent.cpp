/*
 * Styles the text lines of an achievement row from two look tables and corrects their places while
 * they are drawn. Setting a different theme hands it to the base and then applies the handset
 * table; the tablet look has to be asked for separately. During drawing,
 * drawLineIndexInRectHighlighted rewrites the rectangle it gets by reference: the percentage is
 * centred over the picture and rimmed first, and the title is narrowed to make room for the
 * points.
 */
#include "ludora/screens/achievements/LDAchievementCellContent.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

namespace {

/// How one line of an achievement row looks; a size or spacing of 0 keeps the line's natural one.
struct LineLook {
    LDThemeColor color;
    LDThemeFont font;
    double fontSize;
    LDThemeColor shadow;
    DwSize offset;
    std::int32_t alignment = 0;
    std::int32_t lineSpacing = 0;
    DwSize size{};
};

constexpr std::int32_t tailTruncation = 4;

void applyLook(LDTextElement& line, const LineLook& look, const LDUITheme& theme) {
    line.setColor(theme.color(look.color));
    line.setFont(theme.font(look.font, look.fontSize));
    line.setShadowColor(theme.color(look.shadow));
    line.setShadowOffset({0, 1.0});
    line.setOffset(look.offset);
    line.setTextAlignment(look.alignment);
    line.setLineSpacing(look.lineSpacing);
    line.setSize(look.size);
    line.setLineBreakMode(tailTruncation);
}

using C = LDThemeColor;
using F = LDThemeFont;

// Entries stand in the order of the Line enum, because the styling loops pair line and entry by
// index. The description's height of 32 is twice its line spacing of 16.
const LineLook handsetLooks[] = {
    {C::labelColor, F::boldTitleFont, 0, C::shadowColor, {0, 10}},
    {C::infoTextColor, F::infoFont, 0, C::embossColor, {0, 16}, 0, 16, {0, 32}},
    {C::secondaryLabelColor, F::headerLabelFontOfSize, 15, C::shadowColor, {0, -16}, 2},
    {C::secondaryLabelColor, F::boldInfoFont, 0, C::shadowColor, {0, 0}},
};

// The percentage's offset and size do not settle where it is drawn, as
// drawLineIndexInRectHighlighted replaces its rectangle.
const LineLook padLooks[] = {
    {C::labelColor, F::boldTitleFont, 0, C::shadowColor, {0, 20}},
    {C::infoTextColor, F::boldInfoFont, 0, C::embossColor, {0, 20}, 0, 20, {0, 60}},
    {C::secondaryLabelColor, F::boldHeaderLabelFontOfSize, 15, C::shadowColor, {0, -20}, 2},
    {C::secondaryLabelColor, F::boldHeaderLabelFontOfSize, 16, C::shadowColor, {-60, 30}, 0, 0, {39, 26}},
};

/// The dark rim around the percentage: the pie behind it is yellow in its filled wedge and grey in the
/// rest, and the digits must read over either, and over the edge between them.
Ref<SysColor> haloColor() {
    // Made on first use and never freed, so no destructor runs for it when the process ends.
    static const Ref<SysColor>* color = new Ref<SysColor>(SysColor::colorWithRGBA(0.05, 0.09, 0.06, 0.8));
    return *color;
}

} // namespace

void LDAchievementCellContent::drawPercentHalo(const LDTextElement& line, const DwRect& rect) {
    if (!DwContext::current() || !line.text() || line.text()->empty() || line.isHidden())
        return;
    // The line's own layout in the rim's colour, a point out in every direction, under the line itself.
    auto rim = make<LDTextElement>(line.font(), haloColor());
    // Whatever shapes the layout is copied, the minimum font size included, so that a shrunken or
    // truncated percentage gets a rim of the same shape.
    rim->setText(line.text());
    rim->setTextAlignment(line.textAlignment());
    rim->setLineBreakMode(line.lineBreakMode());
    rim->setLineSpacing(line.lineSpacing());
    rim->setMinFontSize(line.minFontSize());
    // Eight copies, with the centre left for the line itself. For a rect at (20, 10) they start at
    // x 19 to 21 and y 9 to 11.
    for (double dx : {-1.0, 0.0, 1.0})
        for (double dy : {-1.0, 0.0, 1.0})
            if (dx != 0 || dy != 0)
                rim->drawInRectHighlighted(rect.offsetBy(dx, dy), false);
}

LDAchievementCellContent::LDAchievementCellContent()
    : LDAchievementCellContent(4) {}

LDAchievementCellContent::LDAchievementCellContent(int lines)
    : LDMultilineCellContentView(lines) {
    setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    setBackgroundColor(SysColor::clearColor());
    // The percentage is placed from the bounds, so a resized row must be drawn afresh, not
    // stretched.
    setContentMode(SysViewContentMode::redraw);
    setTheme(LDUITheme::sharedTheme());
}

void LDAchievementCellContent::setTheme(Ref<LDUITheme> theme) {
    // An unchanged theme leaves the styling alone, a tablet look included. A different one brings
    // the handset look back, so applyPadStyling has to be called again after it.
    if (theme == this->theme())
        return;
    // The base must have the theme before the styling runs, which reads it back through theme();
    // the parameter has been moved from by then.
    LDMultilineCellContentView::setTheme(std::move(theme));
    applyHandsetStyling();
}

void LDAchievementCellContent::applyHandsetStyling() {
    if (Ref<LDUITheme> theme = this->theme())
        // A row of fewer lines styles only those it has.
        for (std::size_t i = 0; i < lines().size() && i < std::size(handsetLooks); i++)
            applyLook(*lines()[i], handsetLooks[i], *theme);
    setContentInsets({6, 6, 6, 6});
    setImageInsets({1, 2, -1, 2});
    setTextInsets({4, 4, 4, 4});
    setBackgroundColor(SysColor::clearColor());
}

void LDAchievementCellContent::applyPadStyling() {
    if (Ref<LDUITheme> theme = this->theme())
        for (std::size_t i = 0; i < lines().size() && i < std::size(padLooks); i++)
            applyLook(*lines()[i], padLooks[i], *theme);
    setContentInsets({6, 6, 6, 6});
    setImageInsets({1, 2, -1, 2});
    setTextInsets({4, 4, 4, 4});
    setBackgroundColor(SysColor::clearColor());
}

void LDAchievementCellContent::drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool) {
    if (index == percent) {
        Ref<LDTextElement> line = lineAtIndex(percent);
        if (!line)
            return;
        DwSize text = SysStringSizeWithFont(line->text(), line->font());
        double height = text.height - (line->font() ? line->font()->descender() : 0);
        DwRect box = imageRectForContentRect(contentRectForBounds(bounds()));
        // The incoming rectangle is discarded. The origin is rounded to whole points: with the
        // box's middle at x 30 and a text 25 wide, 17.5 becomes 18.
        rect = {std::round(box.midX() - text.width / 2), std::round(box.midY() - height / 2), text.width, height};
        drawPercentHalo(*line, rect);
    } else if (index == title) {
        // Points 30 wide take 38 from the title, 8 of them as a gap. A row without a points line
        // leaves the title its full width.
        if (Ref<LDTextElement> points = lineAtIndex(LDAchievementCellContent::points))
            rect.size.width -= SysStringSizeWithFont(points->text(), points->font()).width + 8;
    }
}

} // namespace ludora
