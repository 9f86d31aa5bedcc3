/*
 * Resolves a face name to an installed family and measures it through Pango as the font is made.
 * Named look-ups try the face table first and then the fonts registered with TyFontManager, while
 * the system fonts come straight from the table. Metrics are stored in points as positive
 * distances, and the accessors give the descender its negative sign.
 */
#include "ludora/host/text/TyFont.h"

#include "ludora/host/text/TyFontManager.h"
#include "ludora/host/text/TyFontTable.h"
#include "ludora/host/text/TyPango.h"

#include <cstdio>

namespace ludora {

namespace {

// The font keeps the name asked for even when the generic family draws it: "Georgia-Bold" without
// its family installed is still called that, with family "serif" and weight 700.
Ref<TyFont> fontOfFace(const TyFontTable::Face& face, const std::string& name, double size) {
    std::string family(face.family);
    if (!TyFontTable::familyInstalled(family))
        family = std::string(face.fallback);
    return make<TyFont>(name, family, face.weight, face.italic, size);
}

} // namespace

TyFont::TyFont(std::string name, std::string family, int weight, bool italic, double pointSize)
    : _name(std::move(name))
    , _family(std::move(family))
    , _weight(weight)
    , _italic(italic)
    , _size(pointSize > 0 ? pointSize : 0) {
    // Runs in the body because measuring reads the family, weight, style and size set above; it
    // must not read the metrics, which are not filled in yet.
    _metrics = measure(*this);
}

Ref<TyFont> TyFont::fontWithName(const std::string& name, double pointSize) {
    if (const TyFontTable::Face* face = TyFontTable::faceNamed(name)) {
        // Without this check the face would quietly fall back to its generic family instead of
        // answering null.
        if (face->needsRegistration && !TyFontManager::isRegistered(std::string(face->family)))
            return nullptr;
        return fontOfFace(*face, name, pointSize);
    }
    if (TyFontManager::isRegistered(name))
        return make<TyFont>(name, name, 400, false, pointSize);
    return nullptr;
}

Ref<TyFont> TyFont::systemFont(double pointSize) {
    const auto& face = TyFontTable::systemFace(false);
    return fontOfFace(face, std::string(face.name), pointSize);
}

Ref<TyFont> TyFont::boldSystemFont(double pointSize) {
    const auto& face = TyFontTable::systemFace(true);
    return fontOfFace(face, std::string(face.name), pointSize);
}

TyFont::Metrics TyFont::measure(const TyFont& font) {
    PangoFontDescription* description = TyCreateFontDescription(font);
    PangoFontMetrics* m = pango_context_get_metrics(TyPangoContext(), description, nullptr);
    Metrics result;
    if (m) {
        result.ascent = pango_font_metrics_get_ascent(m) / double(PANGO_SCALE);
        result.descent = pango_font_metrics_get_descent(m) / double(PANGO_SCALE);
        double height = pango_font_metrics_get_height(m) / double(PANGO_SCALE);
        result.leading = std::max(0.0, height - result.ascent - result.descent);
        pango_font_metrics_unref(m);
    }
    // Pango has no cap height: take the ink of a capital above the baseline.
    PangoLayout* layout = pango_layout_new(TyPangoContext());
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, "H", 1);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    // Baseline and ink top are both measured down from the layout's top: a baseline at 12 and ink
    // from 3 give a cap height of 9.
    result.capHeight = std::max(0.0, (pango_layout_get_baseline(layout) - ink.y) / double(PANGO_SCALE));
    g_object_unref(layout);
    pango_font_description_free(description);
    return result;
}

double TyFont::ascender() const {
    return metrics().ascent;
}
double TyFont::descender() const {
    return -metrics().descent;
}
double TyFont::leading() const {
    return metrics().leading;
}
double TyFont::capHeight() const {
    return metrics().capHeight;
}
double TyFont::lineHeight() const {
    // The descender is negative, so subtracting it adds its depth: 11 - (-3) + 1 = 15.
    return ascender() - descender() + leading();
}

// Keeps the family already resolved, without a new look-up, and measures again at the new size.
Ref<TyFont> TyFont::fontWithSize(double pointSize) const {
    return make<TyFont>(_name, _family, _weight, _italic, pointSize);
}

std::string TyFont::description() const {
    char size[32];
    std::snprintf(size, sizeof size, "%g", _size);
    return "<TyFont " + _name + " (" + _family + ") " + size + "pt>";
}

// Fonts drawn by the same family under different names are unequal, as ".System" and "Helvetica"
// are. Sizes must match exactly.
bool TyFont::isEqual(const SysObject& other) const {
    auto* font = dynamic_cast<const TyFont*>(&other);
    return font && font->_name == _name && font->_family == _family && font->_size == _size &&
           font->_weight == _weight && font->_italic == _italic;
}

} // namespace ludora
