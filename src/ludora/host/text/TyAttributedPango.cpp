/*
 * Turns a range of attributed text into a Pango layout and copies what Pango worked out into runs
 * and lines that outlive it. The source's attributes become font attributes, Pango shapes the text
 * into glyph items, and these are converted back to source characters, points and an upward y
 * axis. The layout counts bytes from its own start while the source counts characters, so
 * positions pass through TyLayoutText on the way back. A created layout belongs to the caller, who
 * unrefs it once its lines are made.
 */
#include "ludora/host/text/TyAttributedPango.h"

#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/TyFontTable.h"

#include <algorithm>
#include <cmath>

namespace ludora {

// Plus infinity becomes the largest box, while NaN and minus infinity become 0, as neither
// compares greater than 0. At 1024 units a point, the limit of 1e6 points is 1,024,000,000 units,
// which a 32-bit int holds; 12.5 points give 12800.
int TyPangoUnits(double points) {
    if (!std::isfinite(points))
        points = points > 0 ? TyLargestBox : 0;
    return int(std::lround(std::clamp(points, -TyLargestBox, TyLargestBox) * PANGO_SCALE));
}

double TyPoints(int units) {
    return units / double(PANGO_SCALE);
}

// Takes its own reference to the font and its own copy of the glyphs, because the destructor of
// each Impl releases both.
TyRun::Impl::Impl(const Impl& other)
    : font(other.font ? PANGO_FONT(g_object_ref(other.font)) : nullptr)
    , glyphs(other.glyphs ? pango_glyph_string_copy(other.glyphs) : nullptr)
    , attributes(other.attributes)
    , range(other.range)
    , fontName(other.fontName)
    , x(other.x)
    , width(other.width)
    , ascent(other.ascent)
    , descent(other.descent)
    , ink(other.ink)
    , rightToLeft(other.rightToLeft) {}

TyRun::Impl::~Impl() {
    if (glyphs)
        pango_glyph_string_free(glyphs);
    if (font)
        g_object_unref(font);
}

// A negative byte counts as the start of the layout's text. With byteStart 10, layout byte 4 is
// looked up as source byte 14.
std::size_t TyLayoutText::indexOfLayoutByte(int byte) const {
    return source->indexOfByteOffset(byteStart + std::size_t(std::max(byte, 0)));
}

Ref<TyFont> TyFontOfAttributes(const SysAttributes& attributes) {
    if (auto found = attributes.find(TyFontAttributeName); found != attributes.end()) {
        if (auto font = found->second.object<TyFont>())
            return font;
        if (auto font = found->second.object<SysFont>())
            return font->tyFont();
    }
    // Made on the first call and never freed, so stretches of text without a font share one
    // object.
    static auto* fallback = new Ref<TyFont>(TyFont::systemFont(12));
    return *fallback;
}

Ref<TyParagraphStyle> TyParagraphStyleOfAttributes(const SysAttributes& attributes) {
    auto found = attributes.find(TyParagraphStyleAttributeName);
    return found == attributes.end() ? nullptr : found->second.object<TyParagraphStyle>();
}

PangoLayout* TyCreateAttributedLayout(const TyLayoutText& text) {
    PangoLayout* layout = pango_layout_new(TyPangoContext());
    std::string plain = text.source->substring(text.range);
    // One line shows its line breaks as room, not as a glyph of their own (same bytes, so offsets hold).
    if (text.singleParagraph)
        std::replace_if(
            plain.begin(), plain.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    pango_layout_set_text(layout, plain.data(), int(plain.size()));
    pango_layout_set_auto_dir(layout, TRUE);
    pango_layout_set_single_paragraph_mode(layout, text.singleParagraph);
    PangoAttrList* list = pango_attr_list_new();
    text.source->enumerateAttributesInRange(text.range, [&](const SysAttributes& attributes, TyRange run, bool&) {
        PangoFontDescription* description = TyCreateFontDescription(*TyFontOfAttributes(attributes));
        // The attribute keeps its own copy of the description, which can be freed at once; the
        // attribute itself passes to the list.
        PangoAttribute* attribute = pango_attr_font_desc_new(description);
        pango_font_description_free(description);
        // Pango wants bounds in bytes of the layout's text: with byteStart 10, a stretch at source
        // bytes 14 to 20 becomes 4 to 10.
        attribute->start_index = guint(text.source->byteOffsetOfIndex(run.location) - text.byteStart);
        attribute->end_index = guint(text.source->byteOffsetOfIndex(run.end()) - text.byteStart);
        pango_attr_list_insert(list, attribute);
    });
    // An empty text still measures in its face.
    if (text.range.length == 0) {
        // The face is that of the character at the range's location, or of the last one when the
        // range sits at the end: location 5 in a text of 5 characters reads index 4. An empty
        // source gets the default font.
        const SysAttributes none;
        const SysAttributes& attributes =
            text.source->length() > 0
                ? text.source->attributesAtIndex(std::min(text.range.location, text.source->length() - 1))
                : none;
        PangoFontDescription* description = TyCreateFontDescription(*TyFontOfAttributes(attributes));
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    return layout;
}

namespace {

// Pango's y grows downwards from the baseline, so the bottom edge, negated, becomes the new
// origin: y -10 with height 12 gives y -2, height 12.
DwRect upwards(const PangoRectangle& r) {
    return {TyPoints(r.x), -TyPoints(r.y + r.height), TyPoints(r.width), TyPoints(r.height)};
}

// An empty rectangle is passed over rather than united, since its origin would otherwise stretch
// the result towards a place without ink.
DwRect unite(const DwRect& a, const DwRect& b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// What the face's line height leaves after ascent and descent. A face that reports no height, or
// less than their sum, has a leading of 0.
double leadingOf(PangoFont* font) {
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    if (!metrics)
        return 0;
    double height = TyPoints(pango_font_metrics_get_height(metrics));
    double rest = TyPoints(pango_font_metrics_get_ascent(metrics)) + TyPoints(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    return std::max(0.0, height - rest);
}

Ref<TyRun> makeRun(PangoGlyphItem* item, const TyLayoutText& text, double x) {
    auto impl = std::make_unique<TyRun::Impl>();
    // The item belongs to the layout, so the run holds its own font reference and glyph copy and
    // stays valid after the layout is released.
    impl->font = PANGO_FONT(g_object_ref(item->item->analysis.font));
    impl->glyphs = pango_glyph_string_copy(item->glyphs);
    std::size_t first = text.indexOfLayoutByte(item->item->offset);
    std::size_t last = text.indexOfLayoutByte(item->item->offset + item->item->length);
    impl->range = {first, last - first};
    // One look-up serves the whole run, because the layout's font attributes split runs wherever
    // the source's attributes change. The index is clamped for a run that starts at the end of the
    // text.
    if (text.source->length() > 0)
        impl->attributes = text.source->attributesAtIndex(std::min(first, text.source->length() - 1));
    PangoRectangle ink, logical;
    pango_glyph_string_extents(impl->glyphs, impl->font, &ink, &logical);
    impl->x = x;
    impl->width = TyPoints(logical.width);
    // Logical y is the top edge measured down from the baseline: y -11 with height 14 gives ascent
    // 11 and descent 3.
    impl->ascent = -TyPoints(logical.y);
    impl->descent = TyPoints(logical.y + logical.height);
    impl->ink = upwards(ink);
    // Odd bidirectional embedding levels run right to left, even ones left to right.
    impl->rightToLeft = item->item->analysis.level % 2 == 1;
    if (PangoFontDescription* d = pango_font_describe(impl->font)) {
        const char* family = pango_font_description_get_family(d);
        impl->fontName = TyFontTable::reportedName(family ? family : "", pango_font_description_get_weight(d),
                                                   pango_font_description_get_style(d) != PANGO_STYLE_NORMAL);
        pango_font_description_free(d);
    }
    return make<TyRun>(std::move(impl));
}

} // namespace

Ref<TyLine> TyMakeLine(PangoLayoutLine* line, const TyLayoutText& text, TyRange range) {
    auto impl = std::make_unique<TyLine::Impl>();
    impl->source = text.source;
    impl->range = range;
    PangoRectangle ink, logical;
    pango_layout_line_get_extents(line, &ink, &logical);
    impl->width = TyPoints(logical.width);
    impl->ascent = -TyPoints(logical.y);
    impl->descent = TyPoints(logical.y + logical.height);
    impl->ink = ink.width > 0 && ink.height > 0 ? upwards(ink) : DwRect();
    // Pango lists the runs in visual order, so adding up widths from the line's left edge places
    // each run, whatever its direction.
    double x = TyPoints(logical.x);
    for (GSList* item = line->runs; item; item = item->next) {
        auto* glyphItem = static_cast<PangoGlyphItem*>(item->data);
        Ref<TyRun> run = makeRun(glyphItem, text, x);
        x += run->width();
        impl->leading = std::max(impl->leading, leadingOf(glyphItem->item->analysis.font));
        impl->runs.push_back(std::move(run));
    }
    // Trailing white space of a left-to-right line, which flushing leaves out.
    if (line->resolved_dir != PANGO_DIRECTION_RTL && line->length > 0) {
        const char* start = pango_layout_get_text(line->layout) + line->start_index;
        const char* end = start + line->length;
        const char* kept = end;
        // Steps back over whole UTF-8 characters, not bytes, until one that is not white space; a
        // line of nothing but white space ends at its start.
        while (kept > start) {
            const char* previous = g_utf8_prev_char(kept);
            if (!g_unichar_isspace(g_utf8_get_char(previous)))
                break;
            kept = previous;
        }
        if (kept < end) {
            int keptX = 0;
            pango_layout_line_index_to_x(line, int(kept - pango_layout_get_text(line->layout)), FALSE, &keptX);
            impl->trailingWhitespace = std::max(0.0, impl->width - TyPoints(keptX));
        }
    }
    return make<TyLine>(std::move(impl));
}

Ref<TyLine> TyMakeLineOfRuns(const Ref<SysAttributedString>& source, TyRange range,
                             const std::vector<Ref<TyRun>>& runs) {
    auto impl = std::make_unique<TyLine::Impl>();
    impl->source = source;
    impl->range = range;
    double x = 0;
    for (const Ref<TyRun>& run : runs) {
        // The runs passed in may still belong to another line, so their position is changed on a
        // copy. Widths 30 and 12 give x 0 and 30, and a line width of 42.
        auto copy = std::make_unique<TyRun::Impl>(run->impl());
        copy->x = x;
        x += copy->width;
        impl->ascent = std::max(impl->ascent, copy->ascent);
        impl->descent = std::max(impl->descent, copy->descent);
        impl->leading = std::max(impl->leading, leadingOf(copy->font));
        DwRect ink = copy->ink;
        if (!ink.isEmpty())
            impl->ink = unite(impl->ink, ink.offsetBy(copy->x, 0));
        impl->runs.push_back(make<TyRun>(std::move(copy)));
    }
    impl->width = x;
    return make<TyLine>(std::move(impl));
}

} // namespace ludora

namespace ludora {

Ref<TyLine> TyCreateLineOfRange(const Ref<SysAttributedString>& source, TyRange range) {
    TyLayoutText text{source, range, source->byteOffsetOfIndex(range.location), true};
    // No width is set on this layout, so nothing wraps and its first line holds the whole range.
    PangoLayout* layout = TyCreateAttributedLayout(text);
    Ref<TyLine> line;
    if (PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0))
        line = TyMakeLine(first, text, range);
    // The Pango line dies with the layout, so this comes after TyMakeLine has copied from it.
    g_object_unref(layout);
    return line;
}

} // namespace ludora
