/*
 * Breaks an attributed string into lines in two steps: suggestLineBreak says how many characters
 * fit from a start, and createLine builds the line for such a range. A caller advances its start
 * by each count until it gets 0.
 */
#include "ludora/host/text/TyTypesetter.h"

#include "ludora/host/text/TyAttributedPango.h"

#include <algorithm>

namespace ludora {

// A null string is replaced by an empty one, so the methods below need no null check.
TyTypesetter::TyTypesetter(Ref<SysAttributedString> string)
    : _string(string ? std::move(string) : make<SysAttributedString>()) {}

std::size_t TyTypesetter::suggestLineBreak(std::size_t start, double width) const {
    std::size_t length = _string->length();
    if (start >= length)
        return 0;
    TyLayoutText text{_string, {start, length - start}, _string->byteOffsetOfIndex(start), false};
    PangoLayout* layout = TyCreateAttributedLayout(text);
    // The extra 0.01 keeps rounding to Pango's units from breaking a line that fits exactly. A
    // width of -1 turns wrapping off.
    pango_layout_set_width(layout, width < TyLargestBox ? TyPangoUnits(std::max(width, 0.0) + 0.01) : -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    std::size_t count = length - start;
    // The count runs to where the second line starts, so spaces and a line break at the end belong
    // to the first. Starting at 4 in "one two three" with room for "two", the second line starts
    // at 8 and the count is 4. The line belongs to the layout and must be read before the layout
    // is released.
    if (pango_layout_get_line_count(layout) > 1) {
        PangoLayoutLine* next = pango_layout_get_line_readonly(layout, 1);
        count = text.indexOfLayoutByte(next->start_index) - start;
    }
    g_object_unref(layout);
    // Even a width too narrow for one character takes one, so that breaking always moves on.
    return std::max<std::size_t>(count, 1);
}

Ref<TyLine> TyTypesetter::createLine(TyRange range) const {
    std::size_t length = _string->length();
    // Clamps the range to the text: with 10 characters, location 8 and length 5 become 8 and 2.
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    TyRange shown = range;
    // Takes off one character at a time, so both halves of "\r\n" go.
    while (shown.length > 0) {
        std::string last = _string->substring({shown.end() - 1, 1});
        if (last != "\n" && last != "\r" && last != "\u2028" && last != "\u2029")
            break;
        --shown.length;
    }
    Ref<TyLine> line = TyCreateLineOfRange(_string, shown);
    // The line was made from the shortened range; this puts the full one back, so that stringRange
    // counts the line break too.
    if (line)
        line->impl().range = range;
    return line;
}

} // namespace ludora
