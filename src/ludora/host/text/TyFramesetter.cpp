/*
 * Breaks a range of attributed text into lines with Pango and keeps those that fit the height of a
 * shape's bounding box. createFrame clamps the range and has a Pango layout made for it, to which
 * setUpLayout applies the paragraph style of the first character. A walk over the layout's lines
 * turns each into a TyLine with a y-up baseline origin and stops at the first that is too low.
 * Line ranges are filled in last, while the layout is still there to tell where lines start.
 */
#include "ludora/host/text/TyFramesetter.h"

#include "ludora/host/text/TyAttributedPango.h"

#include <algorithm>

namespace ludora {

namespace {

// A width measured from these lines holds them again, whatever rounding to Pango's units does.
constexpr double widthSlack = 0.01;

// Right alignment in a right-to-left paragraph is passed as PANGO_ALIGN_LEFT, which Pango flips
// back to the right edge of the page. Justified text shares the left case, which places the lines
// Pango does not stretch.
PangoAlignment pangoAlignment(TyTextAlignment alignment, bool rightToLeft) {
    // Pango swaps left and right for right-to-left paragraphs; the style's left and right are the page's.
    switch (alignment) {
    case TyTextAlignment::right:
        return rightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case TyTextAlignment::centered:
        return PANGO_ALIGN_CENTER;
    case TyTextAlignment::left:
    case TyTextAlignment::justified:
        return rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    case TyTextAlignment::natural:
        return PANGO_ALIGN_LEFT; // the paragraph's own start
    }
    return PANGO_ALIGN_LEFT;
}

// The layout must already hold its text, since the direction of its first line is read here.
void setUpLayout(PangoLayout* layout, const TyParagraphStyle& style, double width) {
    // Written as a negation so that a NaN width also counts as unlimited.
    bool unlimited = !(width < TyLargestBox);
    TyLineBreakMode mode = style.lineBreakMode();
    if (TyIsSingleLineMode(mode)) {
        // With a width and no height limit, Pango sets each paragraph on one line, cut where asked.
        if (!unlimited && mode != TyLineBreakMode::clip) {
            pango_layout_set_width(layout, TyPangoUnits(width + widthSlack));
            pango_layout_set_height(layout, -1);
            pango_layout_set_ellipsize(layout, mode == TyLineBreakMode::truncateHead   ? PANGO_ELLIPSIZE_START
                                               : mode == TyLineBreakMode::truncateTail ? PANGO_ELLIPSIZE_END
                                                                                       : PANGO_ELLIPSIZE_MIDDLE);
        } else {
            pango_layout_set_width(layout, -1); // clipped lines run on past the edge
        }
    } else {
        pango_layout_set_width(layout, unlimited ? -1 : TyPangoUnits(width + widthSlack));
        pango_layout_set_wrap(layout, mode == TyLineBreakMode::charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    }
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    bool rightToLeft = first && first->resolved_dir == PANGO_DIRECTION_RTL;
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment(), rightToLeft));
    pango_layout_set_justify(layout, style.alignment() == TyTextAlignment::justified);
}

} // namespace

// A null string becomes an empty one, so createFrame can use `_string` without a check.
TyFramesetter::TyFramesetter(Ref<SysAttributedString> string)
    : _string(string ? std::move(string) : make<SysAttributedString>()) {}

Ref<TyFrame> TyFramesetter::createFrame(TyRange range, const DwRect& rect, bool hangingDescenders) const {
    DwPath path;
    path.addRect(rect);
    return createFrame(range, path, hangingDescenders);
}

Ref<TyFrame> TyFramesetter::createFrame(TyRange range, const DwPath& path, bool hangingDescenders) const {
    std::size_t length = _string->length();
    // With 10 characters, {4, 0} becomes {4, 6}, {8, 5} becomes {8, 2}, and {20, 3} becomes an
    // empty range at 10. Comparing with `length - range.location` avoids a sum that could
    // overflow.
    range.location = std::min(range.location, length);
    if (range.length == 0 || range.length > length - range.location)
        range.length = length - range.location;
    if (range.length == 0)
        return make<TyFrame>(std::vector<Ref<TyLine>>(), std::vector<DwPoint>(), path, range);
    DwRect box = path.isEmpty() ? DwRect() : path.boundingBox().standardized();
    double width = box.width(), height = std::min(box.height(), DwUnlimitedHeight);

    static const auto* plainStyle = new TyParagraphStyle();
    Ref<TyParagraphStyle> styleRef =
        range.length > 0 ? TyParagraphStyleOfAttributes(_string->attributesAtIndex(range.location)) : nullptr;
    const TyParagraphStyle& style = styleRef ? *styleRef : *plainStyle;

    TyLayoutText text{_string, range, _string->byteOffsetOfIndex(range.location), false};
    PangoLayout* layout = TyCreateAttributedLayout(text);
    setUpLayout(layout, style, width);
    // Without a width Pango has no box to align in, so x is then worked out by hand below.
    bool placesLines = pango_layout_get_width(layout) >= 0;

    std::vector<Ref<TyLine>> lines;
    std::vector<DwPoint> origins;
    std::vector<int> starts;
    double top = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* pangoLine = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        std::size_t first = text.indexOfLayoutByte(pangoLine->start_index);
        // The length stays 0 for now: it depends on where the next line starts and is set after
        // the walk.
        Ref<TyLine> line = TyMakeLine(pangoLine, text, {first, 0});
        double natural = line->ascent() + line->descent() + line->leading();
        double lineHeight = style.lineHeightFor(natural);
        double lineTop = lines.empty() ? top : top + style.lineSpacing();
        // Height beyond the natural one goes above the text. With ascent 8, descent 2, leading 1
        // and a line height of 20, the first baseline is at 20 - 2 - 1 = 17, and in a box 100 high
        // its origin gets y = 83.
        double baseline = lineTop + lineHeight - line->descent() - line->leading();
        double bottom = lineTop + lineHeight;
        // The last line needs no room for the leading below it.
        if ((hangingDescenders ? baseline : baseline + line->descent()) > height + 0.01)
            break;
        double x = TyPoints(logical.x);
        if (!placesLines && width < TyLargestBox)
            x = TyAlignedLineX(style.alignment(), pangoLine->resolved_dir == PANGO_DIRECTION_RTL, line->width(), width);
        lines.push_back(std::move(line));
        origins.push_back({x, height - baseline});
        starts.push_back(pangoLine->start_index);
        top = bottom;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    // A line's range runs to the start of the next, its line break included; the last of the layout's
    // lines runs to the end of the text.
    int layoutLines = pango_layout_get_line_count(layout);
    // `layoutLines` also counts lines that did not fit, so the last kept line ends where the first
    // dropped one starts, not at the end of the range.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t start = text.indexOfLayoutByte(starts[i]);
        std::size_t end = range.end();
        if (int(i) + 1 < layoutLines) {
            PangoLayoutLine* next = pango_layout_get_line_readonly(layout, int(i) + 1);
            end = text.indexOfLayoutByte(next->start_index);
        }
        lines[i]->impl().range = {start, end > start ? end - start : 0};
    }
    g_object_unref(layout);
    return make<TyFrame>(std::move(lines), std::move(origins), path, range);
}

} // namespace ludora
