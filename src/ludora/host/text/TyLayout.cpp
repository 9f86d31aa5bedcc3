/*
 * Lays out plain text in one font with Pango, on demand, and draws the result through cairo.
 * Setters only mark the layout as stale; the readers and drawInContext call layOut first, which
 * rebuilds the Pango layout and the line records when needed. Cutting at the tail is done here by
 * measuring candidate texts, so that any symbol can be used, while cuts at the head or middle are
 * left to Pango. `lines` and `pangoLines` run in parallel, and drawing relies on their indices
 * matching.
 */
#include "ludora/host/text/TyLayout.h"

#include "ludora/host/draw/DwCairo.h"
#include "ludora/host/text/TyFontTable.h"
#include "ludora/host/text/TyPango.h"

#include <cmath>

namespace ludora {

namespace {

// Pango counts in integer units of 1/1024 point; a wider box than this is no limit.
constexpr double largestBox = 1e6;

// 10.5 points become 10752 units. The clamp keeps the product within an int: 1e6 * 1024 is about
// 1.02e9, under the limit of about 2.1e9.
int pangoUnits(double points) {
    return int(std::lround(std::clamp(points, -largestBox, largestBox) * PANGO_SCALE));
}
double points(int units) {
    return units / double(PANGO_SCALE);
}

// Depends on the order of the enum: clip and the modes after it keep each paragraph on one line.
bool singleLine(TyLineBreakMode mode) {
    return mode >= TyLineBreakMode::clip;
}

// Pango reports byte offsets, while ranges count characters: in "éa", byte 2 is character 1. A
// byte past the end counts as the end.
std::size_t characterOffset(const std::string& text, std::size_t byte) {
    return std::size_t(g_utf8_pointer_to_offset(text.data(), text.data() + std::min(byte, text.size())));
}

// A scratch layout for measuring, with no width set, so text in it breaks only at its own line
// breaks. Each measurement replaces the text it holds.
struct PangoLayoutRef {
    PangoLayout* layout;
    explicit PangoLayoutRef(const TyFont& font)
        : layout(pango_layout_new(TyPangoContext())) {
        PangoFontDescription* description = TyCreateFontDescription(font);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
    }
    ~PangoLayoutRef() { g_object_unref(layout); }
    PangoLayoutRef(const PangoLayoutRef&) = delete;
    PangoLayoutRef& operator=(const PangoLayoutRef&) = delete;

    double widthOf(const std::string& text) {
        pango_layout_set_text(layout, text.data(), int(text.size()));
        int width = 0;
        pango_layout_get_size(layout, &width, nullptr);
        return points(width);
    }
};

/// Byte offsets where a paragraph may be cut (cursor positions), ascending, 0 included.
std::vector<std::size_t> cutPositions(PangoLayoutRef& scratch, const std::string& text) {
    pango_layout_set_text(scratch.layout, text.data(), int(text.size()));
    int count = 0;
    // The array belongs to the layout and lasts only until its text changes, so the cuts are
    // copied out before widthOf is called again. It has one entry more than there are characters,
    // for the position at the end.
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(scratch.layout, &count);
    std::vector<std::size_t> cuts;
    const char* p = text.data();
    for (int i = 0; i < count && p <= text.data() + text.size(); ++i) {
        if (attrs[i].is_cursor_position)
            cuts.push_back(std::size_t(p - text.data()));
        if (p == text.data() + text.size())
            break;
        p = g_utf8_next_char(p);
    }
    return cuts;
}

// Blanks before the cut are dropped so that the symbol follows the last word directly.
std::string trimmedEnd(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

/// `paragraph` cut at its end so that it and the symbol fit `width`; `force` adds the symbol
/// even when the paragraph fits.
std::string truncatedParagraph(PangoLayoutRef& scratch, const std::string& paragraph, const std::string& symbol,
                               double width, bool force, bool& cut) {
    if (!force && scratch.widthOf(paragraph) <= width)
        return paragraph;
    cut = true;
    std::vector<std::size_t> cuts = cutPositions(scratch, paragraph);
    std::size_t low = 0, high = cuts.size(); // cuts[low] fits; cuts[high] does not
    if (!force || cuts.size() > 0) {
        // Halving works because a longer prefix is taken to be wider. For "Hello" there are 6
        // cuts, 0 to 5; if three letters and the symbol fit but four do not, mid is 3 (fits), then
        // 4 (does not), and the result is "Hel" with the symbol.
        while (high - low > 1) {
            std::size_t mid = (low + high) / 2;
            if (scratch.widthOf(trimmedEnd(paragraph.substr(0, cuts[mid])) + symbol) <= width)
                low = mid;
            else
                high = mid;
        }
    }
    // cuts[0] is never measured. When not even the symbol fits, `low` stays 0 and the symbol alone
    // is returned, wider than `width`.
    std::size_t keep = cuts.empty() ? 0 : cuts[low];
    return trimmedEnd(paragraph.substr(0, keep)) + symbol;
}

} // namespace

struct TyLayout::Impl {
    PangoLayout* layout = nullptr;
    PangoContext* context = nullptr; // not owned; identifies the font map laid out with
    bool valid = false;
    std::vector<TyLayoutLine> lines;
    // Borrowed from `layout`, in step with `lines`; they must be cleared before the layout is
    // released.
    std::vector<PangoLayoutLine*> pangoLines;
    DwSize size;
    bool truncated = false;
    std::string displayed;
    double clipWidth = -1;
    // Set while the text is laid out again with its last kept line cut: that pass is final,
    // even where Pango breaks the cut text differently, so that no text lays out forever.
    bool refitting = false;

    ~Impl() {
        if (layout)
            g_object_unref(layout);
    }
};

TyLayout::TyLayout(std::string text, Ref<TyFont> font)
    : _text(std::move(text))
    , _font(std::move(font))
    , _impl(std::make_unique<Impl>()) {}

TyLayout::~TyLayout() = default;

// Nothing is measured here, so a run of setter calls costs a single layout at the next read.
void TyLayout::invalidate() {
    _impl->valid = false;
}
void TyLayout::setText(std::string text) {
    _text = std::move(text), invalidate();
}
void TyLayout::setFont(Ref<TyFont> font) {
    _font = std::move(font), invalidate();
}
void TyLayout::setWidth(double width) {
    // Negative widths become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison is false.
    _width = std::max(0.0, width), invalidate();
}
void TyLayout::setHeight(double height) {
    _height = std::max(0.0, height), invalidate();
}
void TyLayout::setMaximumNumberOfLines(int lines) {
    _maximumLines = std::max(0, lines), invalidate();
}
void TyLayout::setAlignment(TyTextAlignment alignment) {
    _alignment = alignment, invalidate();
}
void TyLayout::setLineBreakMode(TyLineBreakMode mode) {
    _mode = mode, invalidate();
}
void TyLayout::setLineSpacing(double spacing) {
    _lineSpacing = spacing, invalidate();
}
void TyLayout::setTruncationSymbol(std::string symbol) {
    _truncationSymbol = TyValidUTF8(symbol), invalidate();
}

DwSize TyLayout::size() {
    return layOut(), _impl->size;
}
double TyLayout::ascent() {
    return layOut(), _impl->lines.empty() ? 0 : _impl->lines.front().ascent;
}
double TyLayout::descent() {
    return layOut(), _impl->lines.empty() ? 0 : _impl->lines.front().descent;
}
// The reference is to storage that the next layout clears and refills, so take a copy to keep the
// lines across a setter call.
const std::vector<TyLayoutLine>& TyLayout::lines() {
    return layOut(), _impl->lines;
}
bool TyLayout::isTruncated() {
    return layOut(), _impl->truncated;
}
const std::string& TyLayout::displayedText() {
    return layOut(), _impl->displayed;
}

namespace {

PangoAlignment pangoAlignment(TyTextAlignment alignment) {
    switch (alignment) {
    case TyTextAlignment::right:
        return PANGO_ALIGN_RIGHT;
    case TyTextAlignment::centered:
        return PANGO_ALIGN_CENTER;
    default:
        return PANGO_ALIGN_LEFT; // with automatic direction, right-to-left paragraphs start at the right
    }
}

/// Where a line of `lineWidth` starts in a box of `boxWidth` when Pango does not place it.
double alignedX(TyTextAlignment alignment, bool rightToLeft, double lineWidth, double boxWidth) {
    // A box without limit has no far edge or middle to align to.
    if (boxWidth >= largestBox)
        return 0;
    return TyAlignedLineX(alignment, rightToLeft, lineWidth, boxWidth);
}

// Pango lists the runs from left to right as they appear, so adding up the widths from `x` gives
// each run's left edge, whatever its direction. `text` must be the string the layout holds, as run
// offsets are bytes into it.
std::vector<TyLayoutRun> runsOf(PangoLayoutLine* line, const std::string& text, double x) {
    std::vector<TyLayoutRun> runs;
    for (GSList* item = line->runs; item; item = item->next) {
        auto* run = static_cast<PangoGlyphItem*>(item->data);
        TyLayoutRun result;
        std::size_t start = std::size_t(run->item->offset);
        result.range = {characterOffset(text, start),
                        characterOffset(text, start + std::size_t(run->item->length)) - characterOffset(text, start)};
        result.width = points(pango_glyph_string_get_width(run->glyphs));
        result.x = x;
        x += result.width;
        // Odd embedding levels are right to left in the Unicode bidirectional algorithm.
        result.rightToLeft = run->item->analysis.level % 2 == 1;
        if (PangoFontDescription* d = pango_font_describe(run->item->analysis.font)) {
            // The family name belongs to the description, so it is used before the description is
            // freed.
            const char* family = pango_font_description_get_family(d);
            result.fontName = TyFontTable::reportedName(family ? family : "", pango_font_description_get_weight(d),
                                                        pango_font_description_get_style(d) != PANGO_STYLE_NORMAL);
            pango_font_description_free(d);
        }
        // A record is added even when the font gives no description: drawInContext pairs records
        // with Pango's runs by index.
        runs.push_back(std::move(result));
    }
    return runs;
}

} // namespace

// Rebuilds everything the readers return, unless it is still current. When lines are dropped in
// truncateTail mode it calls itself once with a shortened text, and that inner pass supplies the
// results.
void TyLayout::layOut() {
    Impl& impl = *_impl;
    // Font maps belong to a thread and change when fonts are registered: a layout made on
    // another thread, or before, is made again with this thread's.
    if (impl.valid && impl.context == TyPangoContext())
        return;
    impl.valid = true;
    impl.context = TyPangoContext();
    impl.lines.clear();
    impl.pangoLines.clear();
    impl.truncated = false;
    impl.clipWidth = -1;
    Ref<TyFont> font = _font ? _font : TyFont::systemFont(12);
    PangoLayoutRef scratch(*font);
    bool oneLine = singleLine(_mode);
    std::string text = TyValidUTF8(_text);
    bool wide = _width >= largestBox;

    // Each paragraph is a line of its own in this mode, so each is cut by itself and joined again
    // with its '\n'. From here on `text` is the cut text, and the ranges of lines and runs count
    // characters in it, not in `_text`.
    if (_mode == TyLineBreakMode::truncateTail && !wide) {
        std::string result;
        std::size_t start = 0;
        while (true) {
            std::size_t end = text.find('\n', start);
            std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            result += truncatedParagraph(scratch, paragraph, _truncationSymbol, _width, false, impl.truncated);
            if (end == std::string::npos)
                break;
            result += '\n';
            start = end + 1;
        }
        text = std::move(result);
    }

    if (impl.layout)
        g_object_unref(impl.layout);
    impl.layout = pango_layout_new(TyPangoContext());
    PangoLayout* layout = impl.layout;
    PangoFontDescription* description = TyCreateFontDescription(*font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_spacing(layout, pangoUnits(_lineSpacing));
    pango_layout_set_auto_dir(layout, TRUE);
    if (oneLine) {
        // One line a paragraph. Pango places nothing within the width, so lines are aligned below.
        if (!wide && (_mode == TyLineBreakMode::truncateHead || _mode == TyLineBreakMode::truncateMiddle)) {
            pango_layout_set_width(layout, pangoUnits(_width));
            // A height of -1 asks Pango for one line a paragraph when it ellipsizes.
            pango_layout_set_height(layout, -1);
            pango_layout_set_ellipsize(layout, _mode == TyLineBreakMode::truncateHead ? PANGO_ELLIPSIZE_START
                                                                                      : PANGO_ELLIPSIZE_MIDDLE);
        } else {
            pango_layout_set_width(layout, -1);
        }
        // Clipped lines keep their full length in the layout and in size(); the excess is cut off
        // only when drawing.
        if (_mode == TyLineBreakMode::clip && !wide)
            impl.clipWidth = _width;
    } else {
        pango_layout_set_width(layout, wide ? -1 : pangoUnits(_width));
        pango_layout_set_wrap(layout, _mode == TyLineBreakMode::charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, pangoAlignment(_alignment));
        pango_layout_set_justify(layout, _alignment == TyTextAlignment::justified);
    }
    pango_layout_set_text(layout, text.data(), int(text.size()));
    bool pangoPlaces = !oneLine || pango_layout_get_width(layout) >= 0;

    double height = std::min(_height, DwUnlimitedHeight);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    double widest = 0, bottom = 0;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double baseline = points(pango_layout_iter_get_baseline(iter));
        DwRect frame{points(logical.x), points(logical.y), points(logical.width), points(logical.height)};
        // Tested before a line is added: with a maximum of 2, a third line finds two kept and
        // marks the text truncated, while a text of exactly two lines ends the loop unmarked.
        bool full = _maximumLines > 0 && int(impl.lines.size()) >= _maximumLines;
        // The first line is always kept, so that a box too low still shows something.
        if (full || (!impl.lines.empty() && frame.maxY() > height + 0.001)) {
            impl.truncated = true;
            break;
        }
        bool rightToLeft = line->resolved_dir == PANGO_DIRECTION_RTL;
        if (!pangoPlaces)
            frame.origin.x = alignedX(_alignment, rightToLeft, frame.size.width, _width);
        TyLayoutLine result;
        std::size_t start = std::size_t(line->start_index);
        result.range = {characterOffset(text, start),
                        characterOffset(text, start + std::size_t(line->length)) - characterOffset(text, start)};
        result.frame = frame;
        result.baseline = baseline;
        result.ascent = baseline - frame.origin.y;
        result.descent = frame.maxY() - baseline;
        result.runs = runsOf(line, text, frame.origin.x);
        impl.lines.push_back(std::move(result));
        impl.pangoLines.push_back(line);
        widest = std::max(widest, frame.size.width);
        bottom = frame.maxY();
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (pango_layout_is_ellipsized(layout))
        impl.truncated = true;

    if (impl.truncated && _mode == TyLineBreakMode::truncateTail && !impl.refitting && !impl.lines.empty() &&
        impl.lines.size() < std::size_t(pango_layout_get_line_count(layout))) {
        // Lines were dropped: the last one kept ends in the symbol. Lay out again with that.
        std::size_t lastStart = std::size_t(impl.pangoLines.back()->start_index);
        std::size_t lastEnd = lastStart + std::size_t(impl.pangoLines.back()->length);
        bool cut = false;
        // `force` is true because the last kept line may fit by itself, yet must still end in the
        // symbol to show that text follows.
        std::string kept =
            text.substr(0, lastStart) + truncatedParagraph(scratch, text.substr(lastStart, lastEnd - lastStart),
                                                           _truncationSymbol, wide ? largestBox : _width, true, cut);
        // The inner pass reads `_text`, so the shortened text stands in for it and the caller's
        // text is put back afterwards. `valid` must be cleared first, or the inner call would
        // return at once.
        std::string saved = std::move(_text);
        int savedLines = _maximumLines;
        _text = kept;
        impl.valid = false;
        impl.refitting = true;
        layOut();
        impl.refitting = false;
        _text = std::move(saved);
        _maximumLines = savedLines;
        // The inner pass resets the flag and may find that everything fits, so it is set again
        // here.
        impl.truncated = true;
        return;
    }
    // A line's range runs to the start of the next, its line break included.
    for (std::size_t i = 0; i + 1 < impl.lines.size(); ++i)
        impl.lines[i].range.length = impl.lines[i + 1].range.location - impl.lines[i].range.location;
    // In "ab\ncd" the first line has 2 characters of its own but gets the range {0, 3}, as the
    // next starts at 3. The last line is stretched to the end of the text only if no line was
    // dropped; otherwise it keeps its own length.
    if (!impl.lines.empty() && impl.lines.size() == std::size_t(pango_layout_get_line_count(layout)))
        impl.lines.back().range.length = characterOffset(text, text.size()) - impl.lines.back().range.location;
    impl.size = {widest, bottom};
    // Start and length are byte counts, as substr needs, so dropped lines are left out of the
    // displayed text.
    impl.displayed = text.substr(
        0, impl.pangoLines.empty() ? 0
                                   : std::size_t(impl.pangoLines.back()->start_index + impl.pangoLines.back()->length));
}

void TyLayout::drawInContext(DwContext& context, DwPoint origin) {
    layOut();
    Impl& impl = *_impl;
    if (impl.lines.empty())
        return;
    DwContext::Impl& dw = context.impl();
    DwColor color = dw.state().fill;
    // Covers the box of the text, not its glyphs; in clip mode its width is the clip width.
    std::function<void(cairo_t*)> shape = [&](cairo_t* cr) {
        double width = impl.clipWidth >= 0 ? impl.clipWidth : impl.size.width;
        double left = impl.clipWidth >= 0 ? 0 : impl.lines.front().frame.origin.x;
        for (const TyLayoutLine& line : impl.lines)
            left = std::min(left, line.frame.origin.x);
        cairo_rectangle(cr, origin.x + left, origin.y, width, impl.size.height);
    };
    dw.perform(
        [&](cairo_t* cr) {
            cairo_save(cr);
            if (impl.clipWidth >= 0) {
                // Only the sides are meant to cut: the margin of 1000 above and below leaves room
                // for glyphs that reach outside their line.
                cairo_rectangle(cr, origin.x, origin.y - 1000, impl.clipWidth, impl.size.height + 2000);
                cairo_clip(cr);
            }
            dw.setSource(cr, color);
            for (std::size_t i = 0; i < impl.lines.size(); ++i) {
                double baseline = origin.y + impl.lines[i].baseline;
                if (_drawsEmoji) {
                    cairo_move_to(cr, origin.x + impl.lines[i].frame.origin.x, baseline);
                    pango_cairo_show_layout_line(cr, impl.pangoLines[i]);
                    continue;
                }
                // `r` advances with the Pango runs, also past skipped ones, to stay on the
                // matching record.
                std::size_t r = 0;
                for (GSList* item = impl.pangoLines[i]->runs; item; item = item->next, ++r) {
                    auto* run = static_cast<PangoGlyphItem*>(item->data);
                    if (r >= impl.lines[i].runs.size() || impl.lines[i].runs[r].fontName == "VantorColorEmoji")
                        continue;
                    // Each run is placed at its recorded x, so a left-out emoji run leaves its gap
                    // and later runs do not move.
                    cairo_move_to(cr, origin.x + impl.lines[i].runs[r].x, baseline);
                    pango_cairo_show_glyph_string(cr, run->item->analysis.font, run->glyphs);
                }
            }
            cairo_restore(cr);
        },
        shape);
}

} // namespace ludora
