/*
 * Draws a single text label from the view's origin, with setLabel asking for a new layout and
 * drawing when the text changes and drawRect reading the theme afresh, or the shared theme when
 * none is set.
 */
#include "ludora/screens/compose/LDHeaderLabelView.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

namespace {

constexpr double labelFontSize = 17;

} // namespace

Ref<SysFont> LDHeaderLabelView::labelFont(const Ref<LDUITheme>& theme) {
    const Ref<LDUITheme>& source = theme ? theme : LDUITheme::sharedTheme();
    return source->font(LDThemeFont::headerLabelFontOfSize, labelFontSize);
}

void LDHeaderLabelView::drawRect(const DwRect&) {
    if (!_label)
        return;
    const Ref<LDUITheme>& theme = _theme ? _theme : LDUITheme::sharedTheme();
    Ref<SysFont> font = labelFont(theme);
    // A theme without this colour leaves the current fill colour in place.
    if (Ref<SysColor> colour = theme->color(LDThemeColor::secondaryLabelColor))
        colour->setFill();
    // The rectangle is the text's own measured size, not the view's bounds, so the text does not
    // wrap or shrink to a narrow view.
    DwSize size = SysStringSizeWithFont(_label, font);
    SysStringDrawInRect(_label, {0, 0, size.width, size.height}, font);
}

void LDHeaderLabelView::setLabel(std::optional<std::string> label) {
    if (label == _label)
        return;
    _label = std::move(label);
    setNeedsLayout();
    setNeedsDisplay();
}

void LDHeaderLabelView::setLabelHighlighted(bool highlighted) {
    _highlighted = highlighted;
    setNeedsDisplay();
}

} // namespace ludora
