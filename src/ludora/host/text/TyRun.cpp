/*
 * Answers questions about a glyph run from values already stored in its Impl, and draws the run
 * through Cairo. Nothing is measured here: position, size and ink are read as they stand, and
 * drawing uses the same stored offset and ink box.
 */
#include "ludora/host/text/TyRun.h"

#include "ludora/host/draw/DwCairo.h"
#include "ludora/host/text/TyAttributedPango.h"

namespace ludora {

TyRun::TyRun(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}

TyRun::~TyRun() = default;

const SysAttributes& TyRun::attributes() const {
    return _impl->attributes;
}
TyRange TyRun::stringRange() const {
    return _impl->range;
}
const std::string& TyRun::fontName() const {
    return _impl->fontName;
}
// A run may have no glyph string, which counts as zero glyphs.
std::size_t TyRun::glyphCount() const {
    return _impl->glyphs ? std::size_t(_impl->glyphs->num_glyphs) : 0;
}
double TyRun::offset() const {
    return _impl->x;
}
double TyRun::width() const {
    return _impl->width;
}
double TyRun::ascent() const {
    return _impl->ascent;
}
double TyRun::descent() const {
    return _impl->descent;
}
DwRect TyRun::imageBounds() const {
    return _impl->ink;
}

// The run's own offset is added to the line's origin, so every run of a line is passed the same
// origin. A run without glyphs or a font draws nothing.
void TyRun::drawInContext(DwContext& context, DwPoint lineOrigin) const {
    if (!_impl->glyphs || !_impl->font || _impl->glyphs->num_glyphs == 0)
        return;
    DwContext::Impl& dw = context.impl();
    DwColor color = dw.state().fill;
    double x = lineOrigin.x + _impl->x, y = lineOrigin.y;
    DwRect ink = _impl->ink;
    dw.perform(
        [&](cairo_t* cr) {
            // Save and restore keep the move and the flip from reaching whatever is drawn next.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The space is y up; glyphs are drawn in a y-down one about their baseline, so that they stand upright.
            cairo_scale(cr, 1, -1);
            dw.setSource(cr, color);
            cairo_move_to(cr, 0, 0);
            pango_cairo_show_glyph_string(cr, _impl->font, _impl->glyphs);
            cairo_restore(cr);
        },
        [&](cairo_t* cr) { DwAddRectangle(cr, ink.offsetBy(x, y).insetBy(-1, -1)); });
}

} // namespace ludora
