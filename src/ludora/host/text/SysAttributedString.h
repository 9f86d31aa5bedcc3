#pragma once

#include "ludora/host/base/SysValue.h"
#include "ludora/host/text/TyRange.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class SysMutableAttributedString;

/// The attributes of a stretch of text: key and value. The text layer reads the keys below; every other
/// key is carried along, and a change of any value starts a new run.
using SysAttributes = SysDictionary;

/// The face of the text: a `TyFont` (a `SysFont` is taken for its `tyFont`). Text without one is set in
/// the system face at 12 points.
inline constexpr std::string_view TyFontAttributeName = "TyFont";
/// A `TyParagraphStyle`. A frame follows the style of its first character.
inline constexpr std::string_view TyParagraphStyleAttributeName = "TyParagraphStyle";
/// The number 1: the text takes the drawing context's fill colour. Runs are drawn in the context's
/// colour in any case; the key says so to readers of the text.
inline constexpr std::string_view TyForegroundColorFromContextAttributeName = "TyForegroundColorFromContext";

/// Text with attributes over stretches of it. Immutable; any thread. Indexes and ranges count
/// characters (Unicode code points), not bytes. An index or range beyond the text throws
/// std::out_of_range. Equal strings have the same text and the same attributes throughout.
class SysAttributedString : public SysObject {
public:
    /// Invalid UTF-8 is repaired, each bad byte becoming U+FFFD.
    explicit SysAttributedString(std::string text = {}, SysAttributes attributes = {});

    /// The plain text.
    const std::string& string() const { return _text; }
    /// In characters.
    std::size_t length() const { return _offsets.size() - 1; }
    /// The plain text of a range.
    std::string substring(TyRange range) const;
    Ref<SysAttributedString> attributedSubstringFromRange(TyRange range) const;

    /// The attributes at `index`; `effectiveRange` receives the stretch over which they hold as stored
    /// (it may be shorter than the longest such stretch).
    const SysAttributes& attributesAtIndex(std::size_t index, TyRange* effectiveRange = nullptr) const;
    /// The value of `key` at `index` (null when absent), with the stretch as stored.
    SysValue attributeAtIndex(std::string_view key, std::size_t index, TyRange* effectiveRange = nullptr) const;
    /// The value of `key` at `index`, with the longest stretch of an equal value that lies within `within`.
    SysValue attributeAtIndex(std::string_view key, std::size_t index, TyRange* longestEffectiveRange,
                              TyRange within) const;

    using AttributesVisitor = std::function<void(const SysAttributes& attributes, TyRange range, bool& stop)>;
    using ValueVisitor = std::function<void(const SysValue& value, TyRange range, bool& stop)>;
    /// Visits the stretches of `range` as stored, in order, each with its attributes.
    void enumerateAttributesInRange(TyRange range, const AttributesVisitor& visitor) const;
    /// Visits the stretches of `range` with the value of `key` (null where absent). As stored, a stretch
    /// may end where another key changes; with `longestEffectiveRange` each holds the longest stretch
    /// of one value instead.
    void enumerateAttributeInRange(std::string_view key, TyRange range, const ValueVisitor& visitor,
                                   bool longestEffectiveRange = false) const;

    Ref<SysAttributedString> copy() const;
    Ref<SysMutableAttributedString> mutableCopy() const;

    /// The byte offset of the character `index` in `string()` (the text's size for `length()`).
    std::size_t byteOffsetOfIndex(std::size_t index) const;
    /// The character that holds the byte `offset`.
    std::size_t indexOfByteOffset(std::size_t offset) const;

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

protected:
    struct Run {
        std::size_t length;
        SysAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    /// The run that holds `index`, with the index its run starts at.
    std::size_t runAt(std::size_t index, std::size_t* runStart) const;
    void checkRange(TyRange range) const;
    void checkIndex(std::size_t index) const;
    void setText(std::string text);
    /// Joins neighbouring runs of equal attributes, and drops empty ones.
    void coalesce();

    std::string _text;
    std::vector<std::size_t> _offsets{0}; // byte offset of each character, and the end
    std::vector<Run> _runs;               // lengths add up to length()
};

} // namespace ludora
