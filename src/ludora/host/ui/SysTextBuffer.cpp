/*
 * Keeps UTF-8 text with a caret and an anchor, all as byte offsets, and works out moves,
 * selections and edits from the boundaries ICU finds. The boundaries are found on first need and
 * cached; setText and replaceRange change the text and must drop the cache. Moves compute a target
 * and store it through setCaretAndAnchor, which reports whether anything changed. Inserts and
 * deletions come down to replaceRange, which leaves the caret after the new text with nothing
 * selected.
 */
#include "ludora/host/ui/SysTextBuffer.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ludora {

/// The segments of a UTF-8 text that a break iterator finds, as byte offsets; for words, only
/// the segments that are words (not spaces or punctuation).
struct SysTextBuffer::Segments {
    std::vector<std::size_t> characterBoundaries; // 0 and the text's size included
    std::vector<SysTextRange> words;
};

// The UText is opened on the UTF-8 itself, so the iterators' positions are byte offsets and need
// no conversion. It refers to the text without copying it, so the text must stay unchanged until
// utext_close.
SysTextBuffer::Segments SysTextBuffer::segment(const std::string& text) {
    Segments result;
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    // One status runs through the ICU calls, which do nothing once it holds a failure. The
    // iterators may be null then, so they are used only after this check.
    if (U_SUCCESS(status)) {
        characters->setText(utext, status);
        words->setText(utext, status);
    }
    // In this fallback a byte of the form 10xxxxxx continues a code point and gets no boundary: C3
    // A9 yields 0 and 2, not 1. The word list stays empty, so word moves run to the ends of the
    // text.
    if (U_FAILURE(status)) {
        // Without the library's rules, whole code points are the characters.
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                result.characterBoundaries.push_back(i);
        utext_close(utext);
        return result;
    }
    for (std::int32_t at = characters->first(); at != icu::BreakIterator::DONE; at = characters->next())
        result.characterBoundaries.push_back(std::size_t(at));
    std::int32_t start = words->first();
    // Successive boundaries enclose one segment, and the rule status describes the one that ends
    // at the latest boundary, so it is read before next(). "Hi, you" gives {0, 2} and {4, 3}; the
    // comma and the space are left out.
    for (std::int32_t end = words->next(); end != icu::BreakIterator::DONE; start = end, end = words->next())
        if (words->getRuleStatus() != UBRK_WORD_NONE)
            result.words.push_back({std::size_t(start), std::size_t(end - start)});
    utext_close(utext);
    return result;
}

const SysTextBuffer::Segments& SysTextBuffer::segments() const {
    // Copies of a buffer share the cached segments. An edit resets only its own pointer, so the
    // other copy keeps the boundaries that match its text.
    if (!_segments)
        _segments = std::make_shared<const Segments>(segment(_text));
    return *_segments;
}

const std::vector<std::size_t>& SysTextBuffer::characterBoundaries() const {
    return segments().characterBoundaries;
}

SysTextBuffer::SysTextBuffer(std::string text) {
    setText(std::move(text));
}

std::string SysTextBuffer::validUTF8(std::string_view text) {
    std::string result;
    // The round trip through UTF-16 does the repair: ICU puts U+FFFD where the bytes do not
    // decode.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size()))).toUTF8String(result);
    return result;
}

void SysTextBuffer::setText(std::string text) {
    _text = validUTF8(text);
    _segments.reset();
    _caret = _anchor = _text.size();
}

SysTextRange SysTextBuffer::selectedRange() const {
    std::size_t start = std::min(_caret, _anchor);
    return {start, std::max(_caret, _anchor) - start};
}

std::size_t SysTextBuffer::characterBoundaryAtOrBefore(std::size_t index) const {
    if (index >= _text.size())
        return _text.size();
    const std::vector<std::size_t>& bounds = characterBoundaries();
    // The first boundary past the index, less one step, is the last one at or before it. With
    // boundaries 0, 1 and 3, index 2 finds 3 and steps back to 1.
    auto it = std::upper_bound(bounds.begin(), bounds.end(), index);
    return it == bounds.begin() ? 0 : *(it - 1);
}

void SysTextBuffer::setSelectedRange(SysTextRange range) {
    std::size_t start = characterBoundaryAtOrBefore(std::min(range.location, _text.size()));
    // The length is clamped before the addition, so {2, npos} reaches the end of the text instead
    // of wrapping round. The start is rounded down and the end up: with boundaries 0, 1 and 3, {0,
    // 2} selects up to 3.
    std::size_t end = std::min(range.location + std::min(range.length, _text.size()), _text.size());
    std::size_t endBoundary = characterBoundaryAtOrBefore(end);
    if (endBoundary < end)
        endBoundary = nextCharacterBoundary(endBoundary);
    _anchor = start;
    _caret = std::max(start, endBoundary);
}

std::string SysTextBuffer::selectedText() const {
    SysTextRange range = selectedRange();
    return _text.substr(range.location, range.length);
}

void SysTextBuffer::selectAll() {
    _anchor = 0;
    _caret = _text.size();
}

void SysTextBuffer::moveCaretTo(std::size_t index, bool extend) {
    std::size_t at = characterBoundaryAtOrBefore(index);
    setCaretAndAnchor(at, extend ? _anchor : at);
}

// Stores both ends without rounding them, so callers have to pass character boundaries.
bool SysTextBuffer::setCaretAndAnchor(std::size_t caret, std::size_t anchor) {
    bool changed = caret != _caret || anchor != _anchor;
    _caret = caret;
    _anchor = anchor;
    return changed;
}

bool SysTextBuffer::move(std::size_t target, bool extend, bool collapseTowardsStart) {
    if (extend)
        return setCaretAndAnchor(target, _anchor);
    // With a selection the target is ignored: moving left from a selection of 2 to 5 lands on 2,
    // not one character before the caret.
    if (hasSelection()) {
        SysTextRange range = selectedRange();
        std::size_t at = collapseTowardsStart ? range.location : range.end();
        return setCaretAndAnchor(at, at);
    }
    return setCaretAndAnchor(target, target);
}

bool SysTextBuffer::moveLeft(bool extend) {
    return move(previousCharacterBoundary(_caret), extend, true);
}

bool SysTextBuffer::moveRight(bool extend) {
    return move(nextCharacterBoundary(_caret), extend, false);
}

bool SysTextBuffer::moveWordLeft(bool extend) {
    // Unlike a character move, a word move does not stop at the near end of the selection but goes
    // on from there. In "one two" with "two" selected it starts at 4 and lands on 0.
    std::size_t target = previousWordStart(extend ? _caret : selectedRange().location);
    return extend ? setCaretAndAnchor(target, _anchor) : setCaretAndAnchor(target, target);
}

bool SysTextBuffer::moveWordRight(bool extend) {
    std::size_t target = nextWordEnd(extend ? _caret : selectedRange().end());
    return extend ? setCaretAndAnchor(target, _anchor) : setCaretAndAnchor(target, target);
}

bool SysTextBuffer::moveToLineStart(bool extend) {
    std::size_t target = lineStart(extend ? _caret : selectedRange().location);
    return extend ? setCaretAndAnchor(target, _anchor) : setCaretAndAnchor(target, target);
}

bool SysTextBuffer::moveToLineEnd(bool extend) {
    std::size_t target = lineEnd(extend ? _caret : selectedRange().end());
    return extend ? setCaretAndAnchor(target, _anchor) : setCaretAndAnchor(target, target);
}

bool SysTextBuffer::moveToStart(bool extend) {
    return setCaretAndAnchor(0, extend ? _anchor : 0);
}

bool SysTextBuffer::moveToEnd(bool extend) {
    return setCaretAndAnchor(_text.size(), extend ? _anchor : _text.size());
}

void SysTextBuffer::replaceRange(SysTextRange range, std::string_view text) {
    // The start is clamped first, so the subtraction for the length cannot go below zero. Neither
    // end is rounded to a character here.
    std::size_t start = std::min(range.location, _text.size());
    std::size_t length = std::min(range.length, _text.size() - start);
    // Copied before the text changes, so the view may point into this buffer's own text. The caret
    // uses the repaired size, since one bad byte grows to the three bytes of U+FFFD.
    std::string inserted = validUTF8(text);
    _text.replace(start, length, inserted);
    _segments.reset();
    _caret = _anchor = start + inserted.size();
}

void SysTextBuffer::insertText(std::string_view text) {
    replaceRange(selectedRange(), text);
}

bool SysTextBuffer::deleteBackward() {
    if (hasSelection()) {
        replaceRange(selectedRange(), {});
        return true;
    }
    if (_caret == 0)
        return false;
    std::size_t start = previousCharacterBoundary(_caret);
    replaceRange({start, _caret - start}, {});
    return true;
}

bool SysTextBuffer::deleteForward() {
    if (hasSelection()) {
        replaceRange(selectedRange(), {});
        return true;
    }
    if (_caret >= _text.size())
        return false;
    std::size_t end = nextCharacterBoundary(_caret);
    replaceRange({_caret, end - _caret}, {});
    return true;
}

std::size_t SysTextBuffer::previousCharacterBoundary(std::size_t index) const {
    if (index == 0)
        return 0;
    const std::vector<std::size_t>& bounds = characterBoundaries();
    // lower_bound makes the result strictly smaller than the index, so an index already on a
    // boundary still moves back a character.
    auto it = std::lower_bound(bounds.begin(), bounds.end(), std::min(index, _text.size()));
    return it == bounds.begin() ? 0 : *(it - 1);
}

std::size_t SysTextBuffer::nextCharacterBoundary(std::size_t index) const {
    if (index >= _text.size())
        return _text.size();
    const std::vector<std::size_t>& bounds = characterBoundaries();
    auto it = std::upper_bound(bounds.begin(), bounds.end(), index);
    return it == bounds.end() ? _text.size() : *it;
}

std::size_t SysTextBuffer::previousWordStart(std::size_t index) const {
    std::size_t result = 0;
    // The words are in text order, so the last match is the nearest. Inside a word that is its own
    // start; at its start, the previous word's.
    for (const SysTextRange& word : segments().words)
        if (word.location < index)
            result = word.location;
    return result;
}

std::size_t SysTextBuffer::nextWordEnd(std::size_t index) const {
    // Spaces and punctuation after the index are passed over up to the end of the next word, or to
    // the end of the text if no word follows.
    for (const SysTextRange& word : segments().words)
        if (word.end() > index)
            return word.end();
    return _text.size();
}

SysTextRange SysTextBuffer::wordRangeAt(std::size_t index) const {
    for (const SysTextRange& word : segments().words)
        if (index >= word.location && index < word.end())
            return word;
    return {characterBoundaryAtOrBefore(index), 0};
}

std::size_t SysTextBuffer::lineStart(std::size_t index) const {
    index = std::min(index, _text.size());
    // Returns before index - 1 could wrap. The search starts one byte back so that a break at the
    // index itself, which ends this line, is not taken for its start: in "ab\ncd" index 2 gives 0
    // and index 3 gives 3.
    if (index == 0)
        return 0;
    std::size_t found = _text.rfind('\n', index - 1);
    return found == std::string::npos ? 0 : found + 1;
}

std::size_t SysTextBuffer::lineEnd(std::size_t index) const {
    std::size_t found = _text.find('\n', std::min(index, _text.size()));
    return found == std::string::npos ? _text.size() : found;
}

std::size_t SysTextBuffer::characterCount() const {
    // Boundaries include both ends of the text, so there is one more of them than there are
    // characters.
    return _text.empty() ? 0 : characterBoundaries().size() - 1;
}

} // namespace ludora
