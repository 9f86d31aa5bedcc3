/*
 * Gives the text code its shared Pango pieces: a layout context kept for each thread, font
 * descriptions, the start of an aligned line and repair of broken UTF-8. The context is cached
 * together with the font manager's generation number and rebuilt on the first request after that
 * number changes. The functions share no state beyond this per-thread cache.
 */
#include "ludora/host/text/TyPango.h"

#include "ludora/host/text/TyFontManager.h"

#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

struct ThreadFonts {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    // Starts at the largest 64-bit value as a mark that no generation has been loaded yet.
    std::uint64_t generation = ~std::uint64_t(0);

    ~ThreadFonts() {
        if (context)
            g_object_unref(context);
        if (map)
            g_object_unref(map);
    }
};

} // namespace

// The thread keeps ownership of the returned context. A later call may release it when the
// generation has moved on, so a caller that stores the pointer must take its own reference.
PangoContext* TyPangoContext() {
    thread_local ThreadFonts fonts;
    std::uint64_t generation = TyFontManager::generation();
    if (fonts.context && fonts.generation == generation)
        return fonts.context;
    if (fonts.context)
        g_object_unref(fonts.context);
    if (fonts.map)
        g_object_unref(fonts.map);
    // A new map sees the faces registered since the last one.
    fonts.map = pango_cairo_font_map_new();
    fonts.context = pango_font_map_create_context(fonts.map);
    // At 72 dots per inch one point is one unit, so sizes come out in points.
    pango_cairo_context_set_resolution(fonts.context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(fonts.context, options);
    cairo_font_options_destroy(options);
    fonts.generation = generation;
    return fonts.context;
}

PangoFontDescription* TyCreateFontDescription(const TyFont& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.familyName().c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight()));
    pango_font_description_set_style(description, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    double size = std::clamp(font.pointSize(), 0.0, 10000.0);
    // Pango counts in 1/1024 units: a size of 12 is passed as 12288.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

double TyAlignedLineX(TyTextAlignment alignment, bool rightToLeft, double lineWidth, double boxWidth) {
    double room = boxWidth - lineWidth;
    switch (alignment) {
    case TyTextAlignment::right:
        return room;
    case TyTextAlignment::centered:
        return room / 2;
    case TyTextAlignment::natural:
        return rightToLeft ? room : 0;
    default:
        return 0;
    }
}

std::string TyValidUTF8(std::string text) {
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr))
        return text;
    // GLib allocates this copy, so it is freed with g_free once the string has taken its bytes.
    gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

} // namespace ludora
