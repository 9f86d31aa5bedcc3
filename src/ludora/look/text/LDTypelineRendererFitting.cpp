/*
 * Finds a font size at which a text fits given bounds, for renderers that shrink text to fit.
 * calculatedFontSizeForStringBounds settles the starting font and picks one of two ways:
 * fittedSizeOfOneLine measures once and scales by the ratio of widths, while fittedSizeOfLines
 * lays the text out again at falling sizes until everything fits. Both use _minimumFontSize as the
 * floor when they shrink.
 */
#include "ludora/look/text/LDTypelineRenderer.h"

#include "ludora/host/text/TyTextAnalysis.h"
#include "ludora/look/text/LDFontAdditions.h"
#include "ludora/look/text/LDTextLog.h"

#include <algorithm>

namespace ludora {

namespace {

/// Whether a word lies partly on one line and partly on another.
bool splitsAWord(const std::vector<TyRange>& words, const std::vector<Ref<TyLine>>& lines) {
    // Counts the characters that a word shares with each line; sharing some but not all of them
    // means a split. A word from 5 to 12 on a line ending at 9 shares 4 of its 7.
    for (const TyRange& word : words) {
        for (const Ref<TyLine>& line : lines) {
            TyRange range = line->stringRange();
            std::size_t from = std::max(word.location, range.location), to = std::min(word.end(), range.end());
            std::size_t shared = to > from ? to - from : 0;
            if (shared != 0 && shared != word.length)
                return true;
        }
    }
    return false;
}

} // namespace

float LDTypelineRenderer::calculatedFontSizeForStringBounds(const Ref<SysAttributedString>& string,
                                                            const DwRect& bounds) {
    // Zero tells the caller that no size was worked out.
    if (!_adjustsFontSizeToFitWidth || !string)
        return 0;
    Ref<TyFont> font = overallAttributeForString(TyFontAttributeName, string).object<TyFont>();
    if (!font) {
        LD_TEXT_LOG(LDLogBitDefault, "using system font -- you should specify a font in the attributed string "
                                     "attributes, otherwise we don't have a useful maximum point size");
        // The starting size is 12 points above the minimum, so a minimum of 10 starts at 22.
        font = _ldTyFont(SysFont::systemFontOfSize(_minimumFontSize + 12.0f));
    }
    float size = float(font->pointSize());
    // A line limit of 0 or 1 goes this way, unless _shouldSizeToTextImageBounds asks for real
    // layouts.
    if (_numberOfLines < 2 && !_shouldSizeToTextImageBounds)
        return fittedSizeOfOneLine(string, bounds, size);
    return fittedSizeOfLines(string, font, bounds, size);
}

float LDTypelineRenderer::fittedSizeOfOneLine(const Ref<SysAttributedString>& string, const DwRect& bounds,
                                              float size) {
    Ref<TyLine> line = TyLine::createWithAttributedString(string);
    if (!line) {
        LD_TEXT_LOG(LDLogBitDefault, "cannot create line from string '%@'", string);
        return size;
    }
    // The line is measured whole and scaled in proportion, 16 points inside the width.
    float width = float(line->width());
    float room = float(bounds.size.width) - 16.0f;
    if (width > room)
        return std::max(_minimumFontSize, size * (room / width));
    return size;
}

float LDTypelineRenderer::fittedSizeOfLines(Ref<SysAttributedString> string, Ref<TyFont> font, const DwRect& bounds,
                                            float size) {
    const std::string plain = string->string();
    const std::size_t plainLength = string->length();
    std::vector<TyRange> words;
    bool wordsFound = false;
    bool first = true;
    // Each step costs a full layout: from 17 down to 12 there are up to 11. A starting size below
    // the minimum skips the loop.
    for (float trial = size; trial >= _minimumFontSize; trial -= 0.5f) {
        // The first trial keeps the string as given, with whatever fonts its runs have.
        if (!first) {
            // Every run of the trial is in the one font at this size.
            font = font->fontWithSize(trial);
            string = stringWithTyFont(string, font);
        }
        first = false;
        Ref<LDTextLayout> layout = textLayoutForStringWithConstraints(string, bounds.size);
        TyRange range;
        DwSize measured = layout->suggestFrameSizeFitsRange(&range);
        // Text beyond the height or the line limit shows as a shorter range: layouts hold only what fits.
        bool fits =
            range.location == 0 && range.length == plainLength && float(measured.width) <= float(bounds.size.width);
        const std::vector<Ref<TyLine>>& lines = layout->lines();
        if (fits && lines.size() >= 2) {
            if (lines.back()->stringRange().length == 1) {
                fits = false; // one character alone on the last line
            } else {
                // Word ranges depend on the characters and not on the size, so they are found
                // once, and only when a trial reaches this test.
                if (!wordsFound)
                    words = TyWordRanges(plain), wordsFound = true;
                fits = !splitsAWord(words, lines);
            }
        }
        if (fits)
            return trial;
    }
    // Reached when no trial fitted, so text at this size may still overflow.
    return _minimumFontSize;
}

} // namespace ludora
