/*
 * Marks an area with a translucent box and an optional caption, both in one colour. Each setter
 * asks for a redraw, and until a colour is set nothing is drawn, the caption included.
 */
#include "ludora/controls/LDDebugHighlightView.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysStringDrawing.h"

namespace ludora {

LDDebugHighlightView::LDDebugHighlightView()
    : LDDebugHighlightView(DwRect{}) {}

LDDebugHighlightView::LDDebugHighlightView(const DwRect& frame)
    : SysView(frame) {
    setBackgroundColor(SysColor::clearColor());
    setOpaque(false);
}

void LDDebugHighlightView::setColor(Ref<SysColor> color) {
    _color = std::move(color);
    setNeedsDisplay();
}

void LDDebugHighlightView::setCaption(std::optional<std::string> caption) {
    _caption = std::move(caption);
    setNeedsDisplay();
}

void LDDebugHighlightView::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!context || !_color)
        return;
    const DwColor& colour = _color->dwColor();
    context->setStrokeColor(colour.withAlpha(0.75));
    context->strokeRect(bounds());
    context->setFillColor(colour.withAlpha(0.25));
    context->fillRect(bounds());
    // Puts the colour's own alpha back for the caption, which would otherwise be drawn with the
    // box's faint 0.25 fill.
    _color->setFill();
    SysStringDrawInRect(_caption, bounds(), SysFont::boldSystemFontOfSize(9));
}

} // namespace ludora
