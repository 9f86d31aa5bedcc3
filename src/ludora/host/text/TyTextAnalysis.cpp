/*
 * Uses ICU to find the natural direction of a UTF-8 text and the words in it. Both functions walk
 * the bytes in place, and the word search turns ICU's byte offsets into character indexes on the
 * way.
 */
#include "ludora/host/text/TyTextAnalysis.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace ludora {

bool TyIsNaturallyRightToLeft(std::string_view text) {
    std::int32_t i = 0, length = std::int32_t(text.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        // U8_NEXT gives a negative value for a malformed sequence but still moves past it, so the
        // loop goes on to the next character.
        if (c < 0)
            continue;
        switch (u_charDirection(c)) {
        case U_LEFT_TO_RIGHT:
            return false;
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
            return true;
        // Digits, spaces and punctuation have no strong direction, so the search continues: "12
        // abc" is decided by the "a".
        default:
            break;
        }
    }
    return false;
}

std::vector<TyRange> TyWordRanges(std::string_view text) {
    std::vector<TyRange> words;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    UText* utext = utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status);
    // Either ICU call may have failed. The UText is not held by a smart pointer, so each way out
    // has to close it.
    if (U_FAILURE(status) || !iterator) {
        if (utext)
            utext_close(utext);
        return words;
    }
    iterator->setText(utext, status);
    // Byte offsets from the iterator become character indexes, counted as the walk goes.
    std::int32_t byte = 0, character = 0;
    // Counts only forward, resuming from the last position, so the whole walk reads the text once.
    // Targets must not decrease, which holds because the iterator's boundaries rise. For "é a" the
    // byte boundaries 0, 2, 3, 4 become the indexes 0, 1, 2, 3.
    auto indexOf = [&](std::int32_t target) {
        while (byte < target && byte < std::int32_t(text.size())) {
            UChar32 c;
            U8_NEXT(text.data(), byte, std::int32_t(text.size()), c);
            (void)c;
            ++character;
        }
        return std::size_t(character);
    };
    std::int32_t start = iterator->first();
    std::size_t startIndex = indexOf(start);
    for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        std::size_t endIndex = indexOf(end);
        // The status describes the segment that ends at this boundary; UBRK_WORD_NONE marks white
        // space and punctuation. The start moves on even for those, so the next word begins at the
        // right index.
        if (iterator->getRuleStatus() != UBRK_WORD_NONE)
            words.push_back({startIndex, endIndex - startIndex});
        startIndex = endIndex;
    }
    utext_close(utext);
    return words;
}

} // namespace ludora
