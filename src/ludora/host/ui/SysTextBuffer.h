#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

/// A span of an editable text, in bytes of its UTF-8.
struct SysTextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const SysTextRange&) const = default;
};

/// Editable UTF-8 text with a caret and a selection. Every index it keeps lies between two whole
/// characters (grapheme clusters: a letter with its accents, an emoji with its modifiers), so no
/// move or edit ever splits one. The selection has a fixed end (the anchor) and a moving end (the
/// caret); an empty selection is the caret alone.
class SysTextBuffer {
public:
    SysTextBuffer() = default;
    explicit SysTextBuffer(std::string text);

    const std::string& text() const { return _text; }
    /// Replaces the whole text and puts the caret at its end.
    void setText(std::string text);
    bool empty() const { return _text.empty(); }

    SysTextRange selectedRange() const;
    /// Clamped to the text and widened to whole characters. The anchor is the start, the caret the end.
    void setSelectedRange(SysTextRange range);
    std::size_t caret() const { return _caret; }
    std::size_t anchor() const { return _anchor; }
    bool hasSelection() const { return _caret != _anchor; }
    std::string selectedText() const;
    void selectAll();
    /// Puts the caret at `index` (moved to a character boundary); with `extend` the anchor stays.
    void moveCaretTo(std::size_t index, bool extend = false);

    // Moves, as the arrow keys make them. Without `extend` a selection collapses to its near end
    // first. Each answers whether the caret or the selection changed.
    bool moveLeft(bool extend = false);
    bool moveRight(bool extend = false);
    bool moveWordLeft(bool extend = false);
    bool moveWordRight(bool extend = false);
    /// To the start or end of the line (the paragraph between line breaks) that holds the caret.
    bool moveToLineStart(bool extend = false);
    bool moveToLineEnd(bool extend = false);
    bool moveToStart(bool extend = false);
    bool moveToEnd(bool extend = false);

    // Edits.
    /// Replaces the selection (or inserts at the caret) and puts the caret after the new text.
    /// Bytes that are not UTF-8 become U+FFFD.
    void insertText(std::string_view text);
    /// Deletes the selection, or else the character before (or after) the caret. False when there
    /// was nothing to delete.
    bool deleteBackward();
    bool deleteForward();
    void replaceRange(SysTextRange range, std::string_view text);

    // Character and word boundaries of the text.
    std::size_t previousCharacterBoundary(std::size_t index) const;
    std::size_t nextCharacterBoundary(std::size_t index) const;
    std::size_t previousWordStart(std::size_t index) const;
    std::size_t nextWordEnd(std::size_t index) const;
    /// The word that holds `index`, or the empty range at it when it lies in no word.
    SysTextRange wordRangeAt(std::size_t index) const;
    std::size_t lineStart(std::size_t index) const;
    std::size_t lineEnd(std::size_t index) const;
    /// The nearest character boundary at or before `index`.
    std::size_t characterBoundaryAtOrBefore(std::size_t index) const;

    /// How many characters the text has.
    std::size_t characterCount() const;
    /// Every character boundary of the text in order, 0 and the text's size included.
    const std::vector<std::size_t>& characterBoundaries() const;

    /// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
    static std::string validUTF8(std::string_view text);

private:
    struct Segments;
    /// The text's characters and words, found once for each version of the text.
    const Segments& segments() const;
    static Segments segment(const std::string& text);
    bool setCaretAndAnchor(std::size_t caret, std::size_t anchor);
    bool move(std::size_t target, bool extend, bool collapseTowardsStart);

    std::string _text;
    std::size_t _caret = 0;
    std::size_t _anchor = 0;
    mutable std::shared_ptr<const Segments> _segments;
};

} // namespace ludora
