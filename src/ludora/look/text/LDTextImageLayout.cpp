/*
 * Breaks the text into lines at the frame's width, then walks down from the frame's top, placing
 * baselines by the ink of each line until the height or the line limit is reached. All three
 * queries go through computeLines, which does this work once and keeps lines, origins, size and
 * range together. Text, frame, limit and leading must therefore be set before the first query.
 */
#include "ludora/look/text/LDTextImageLayout.h"

#include "ludora/host/text/TyParagraphStyle.h"
#include "ludora/host/text/TyTextAnalysis.h"
#include "ludora/host/text/TyTypesetter.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

/// How far across the width a line sits, from the paragraph style at its first character.
float flushFactorOf(const SysAttributedString& string, std::size_t index) {
    // An index at or past the end, as with an empty string, has no attributes to read and counts
    // as flush left.
    if (index >= string.length())
        return 0;
    auto style = string.attributeAtIndex(TyParagraphStyleAttributeName, index).object<TyParagraphStyle>();
    if (!style)
        return 0;
    switch (style->alignment()) {
    case TyTextAlignment::left:
        return 0;
    case TyTextAlignment::right:
        return 1;
    case TyTextAlignment::centered:
        return 0.5f;
    default:
        // Natural and justified text follow the direction of the whole string, not of this line
        // alone.
        return TyIsNaturallyRightToLeft(string.string()) ? 1 : 0;
    }
}

} // namespace

const std::vector<Ref<TyLine>>& LDTextImageLayout::lines() {
    computeLines();
    return _lines;
}

const std::vector<DwPoint>& LDTextImageLayout::lineOrigins() {
    computeLines();
    return _lineOrigins;
}

DwSize LDTextImageLayout::suggestFrameSizeFitsRange(TyRange* range) {
    computeLines();
    if (range)
        *range = _fitRange;
    return _filledFrameSize;
}

void LDTextImageLayout::computeLines() {
    if (_computed)
        return;
    _computed = true;
    Ref<SysAttributedString> string = _string ? _string : make<SysAttributedString>();
    DwRect frame = LDClampedTextFrame(_frame);
    float width = float(frame.size.width), height = float(frame.size.height);

    TyTypesetter typesetter(string);
    for (std::size_t position = 0; position < string->length();) {
        std::size_t count = typesetter.suggestLineBreak(position, width);
        Ref<TyLine> line = typesetter.createLine({position, count});
        // Without a line the loop ends, and the lines made so far are still placed.
        if (!line)
            break;
        _lines.push_back(std::move(line));
        position += count;
    }
    _lineOrigins.assign(_lines.size(), DwPoint{});
    _fitRange = {0, 0};

    // The pen runs in double: near a height of "no limit" (1e7) a float keeps no fraction of a point.
    double pen = frame.origin.y + frame.size.height;
    float filledWidth = 0, filledHeight = 0, leading = this->leading();
    std::size_t kept = _lines.size();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        const TyLine& line = *_lines[i];
        if (line.stringRange().length < 1)
            continue;
        // The test for 0 comes first because the limit is unsigned and 0 - 1 would wrap. With a
        // limit of 2, index 2 ends the loop and two lines are kept.
        if (_numberOfLines != 0 && i > _numberOfLines - 1) {
            kept = i;
            break;
        }
        DwRect ink = line.imageBounds();
        float inkY = float(ink.origin.y), inkHeight = float(ink.size.height), inkWidth = float(ink.size.width);
        // The filled height already holds the leading after each earlier line. With a height of
        // 30, ink of 12 and leading 2, the second line needs 14 + 12 = 26 and fits; the third
        // needs 28 + 12 = 40 and is dropped.
        if (filledHeight + inkHeight > height) {
            kept = i;
            break;
        }
        // Distance from the baseline up to the top of the ink. Ink from -3 with height 12 gives 9,
        // so a pen at 30 puts the baseline at 21.
        float top = std::round(inkY + inkHeight);
        pen -= top;
        float flush = flushFactorOf(*string, line.stringRange().location);
        _lineOrigins[i] = {std::ceil(float(frame.origin.x) + float(line.penOffsetForFlush(flush, width))),
                           std::ceil(pen)};
        // The ink's bottom is negative below the baseline, so subtracting it moves the pen further
        // down: 21 - (2 + 3) = 16, which is 2 points under ink ending at 18. Only the stored
        // origin is rounded up, not the pen.
        pen -= leading - inkY;
        filledHeight += inkHeight + leading;
        filledWidth = std::ceil(std::max({filledWidth, inkWidth, float(line.width())}));
        _fitRange.length += line.stringRange().length;
    }
    _lines.resize(kept);
    _lineOrigins.resize(kept);
    // Takes off the leading after the last line, 28 to 26 above; with no line placed the height
    // stays 0.
    if (filledHeight > leading)
        filledHeight -= leading;
    _filledFrameSize = {std::ceil(filledWidth), std::ceil(filledHeight)};
}

} // namespace ludora
