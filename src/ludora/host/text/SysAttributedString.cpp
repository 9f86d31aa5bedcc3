/*
 * Keeps text as UTF-8 bytes beside two tables: the byte offset of each character, and the
 * attribute runs. Runs store only a length, so the place of a run is found by adding up lengths
 * from the start. Character indexes go through the offsets to reach bytes, and through `runAt` to
 * reach attributes. `setText` rebuilds the offsets but leaves the runs alone, so whoever calls it
 * must make the run lengths add up to the new length.
 */
#include "ludora/host/text/SysAttributedString.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/text/SysMutableAttributedString.h"
#include "ludora/host/text/TyPango.h"

#include <glib.h>

#include <algorithm>
#include <stdexcept>

namespace ludora {

namespace {

// Covers the number of attributes and their keys, not their values. Strings that differ only in a
// value therefore share a hash, and `isEqual` has to tell them apart.
std::size_t hashOfKeys(const SysAttributes& attributes) {
    std::size_t h = attributes.size();
    for (const auto& [key, value] : attributes)
        h = h * 31 + std::hash<std::string>()(key);
    return h;
}

} // namespace

SysAttributedString::SysAttributedString(std::string text, SysAttributes attributes) {
    // The text goes first because `length()` is read from the offsets it builds. Empty text gets
    // no run, so its attributes are dropped.
    setText(std::move(text));
    if (length() > 0)
        _runs.push_back({length(), std::move(attributes)});
}

void SysAttributedString::setText(std::string text) {
    // The repair must come before the walk: `g_utf8_next_char` trusts the lead byte of each
    // character and could step past the end of malformed text. For "aé", three bytes, the offsets
    // become 0, 1 and 3, and the length is 2.
    _text = TyValidUTF8(std::move(text));
    _offsets.clear();
    for (const char* p = _text.data(); p < _text.data() + _text.size(); p = g_utf8_next_char(p))
        _offsets.push_back(std::size_t(p - _text.data()));
    _offsets.push_back(_text.size());
}

void SysAttributedString::checkRange(TyRange range) const {
    // Subtracting instead of adding keeps a huge length from wrapping round. With a length of 5,
    // location 3 allows at most 2 characters, and the empty range at location 5 still passes.
    if (range.location > length() || range.length > length() - range.location)
        throw std::out_of_range(
            SysFormat("range {%lu, %lu} beyond the length %lu", range.location, range.length, length()));
}

void SysAttributedString::checkIndex(std::size_t index) const {
    if (index >= length())
        throw std::out_of_range(SysFormat("index %lu beyond the length %lu", index, length()));
}

std::size_t SysAttributedString::byteOffsetOfIndex(std::size_t index) const {
    // An index beyond the text is clamped to the end instead of throwing.
    return _offsets[std::min(index, length())];
}

std::size_t SysAttributedString::indexOfByteOffset(std::size_t offset) const {
    // The character is the one before the first offset greater than `offset`. With offsets 0, 1
    // and 3, byte 2 finds the entry 3 at position 2 and answers 1, the character it lies inside.
    // Offsets at or past the end answer `length()`.
    auto found = std::upper_bound(_offsets.begin(), _offsets.end(), offset);
    return std::min(std::size_t(found - _offsets.begin()) - 1, length());
}

std::string SysAttributedString::substring(TyRange range) const {
    checkRange(range);
    std::size_t start = _offsets[range.location];
    return _text.substr(start, _offsets[range.end()] - start);
}

std::size_t SysAttributedString::runAt(std::size_t index, std::size_t* runStart) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < _runs.size(); ++i) {
        if (index < start + _runs[i].length) {
            *runStart = start;
            return i;
        }
        start += _runs[i].length;
    }
    *runStart = start;
    // An index at or past the end answers the number of runs, with `runStart` at the text's
    // length. Callers that go on to use the run must check the index first.
    return _runs.size();
}

Ref<SysAttributedString> SysAttributedString::attributedSubstringFromRange(TyRange range) const {
    checkRange(range);
    auto result = make<SysAttributedString>(substring(range));
    // The constructor laid one run without attributes over the text; left in place, it would make
    // the run lengths add up to twice the length.
    result->_runs.clear();
    enumerateAttributesInRange(range, [&](const SysAttributes& attributes, TyRange run, bool&) {
        result->_runs.push_back({run.length, attributes});
    });
    result->coalesce();
    return result;
}

// The reference points into the run list, so on a mutable string it is good only until the next
// change.
const SysAttributes& SysAttributedString::attributesAtIndex(std::size_t index, TyRange* effectiveRange) const {
    checkIndex(index);
    std::size_t start = 0;
    const Run& run = _runs[runAt(index, &start)];
    if (effectiveRange)
        *effectiveRange = {start, run.length};
    return run.attributes;
}

SysValue SysAttributedString::attributeAtIndex(std::string_view key, std::size_t index, TyRange* effectiveRange) const {
    const SysAttributes& attributes = attributesAtIndex(index, effectiveRange);
    auto found = attributes.find(key);
    return found == attributes.end() ? SysValue() : found->second;
}

SysValue SysAttributedString::attributeAtIndex(std::string_view key, std::size_t index, TyRange* longest,
                                               TyRange within) const {
    checkRange(within);
    SysValue value = attributeAtIndex(key, index);
    if (!longest)
        return value;
    auto valueOf = [&](const Run& run) {
        auto found = run.attributes.find(key);
        return found == run.attributes.end() ? SysValue() : found->second;
    };
    std::size_t start = 0;
    std::size_t i = runAt(index, &start);
    std::size_t first = start, last = start + _runs[i].length;
    // Whole runs are joined on either side while their value for `key` is equal, whatever their
    // other keys hold. Take runs of 3, 4 and 5 characters with values A, A and B, index 4 and
    // `within` {1, 8}: the stretch grows from 3–7 to 0–7, stops at B, and is cut below to {1, 6}.
    for (std::size_t j = i; j > 0 && first > within.location && valueOf(_runs[j - 1]) == value; --j)
        first -= _runs[j - 1].length;
    for (std::size_t j = i + 1; j < _runs.size() && last < within.end() && valueOf(_runs[j]) == value; ++j)
        last += _runs[j].length;
    // The joined runs may reach beyond `within`. If `index` itself lies outside it, the cut can
    // leave nothing, which is reported as length 0.
    first = std::max(first, within.location);
    last = std::min(last, within.end());
    *longest = {first, last > first ? last - first : 0};
    return value;
}

void SysAttributedString::enumerateAttributesInRange(TyRange range, const AttributesVisitor& visitor) const {
    checkRange(range);
    std::size_t start = 0;
    bool stop = false;
    for (const Run& run : _runs) {
        std::size_t end = start + run.length;
        // Each run is clipped to the range. Over runs of 3 and 4 characters, the range {2, 3} is
        // visited as {2, 1} and then {3, 2}; an empty range is never visited.
        std::size_t from = std::max(start, range.location), to = std::min(end, range.end());
        if (from < to) {
            visitor(run.attributes, {from, to - from}, stop);
            if (stop)
                return;
        }
        start = end;
        if (start >= range.end())
            break;
    }
}

void SysAttributedString::enumerateAttributeInRange(std::string_view key, TyRange range, const ValueVisitor& visitor,
                                                    bool longestEffectiveRange) const {
    if (!longestEffectiveRange) {
        enumerateAttributesInRange(range, [&](const SysAttributes& attributes, TyRange run, bool& stop) {
            auto found = attributes.find(key);
            visitor(found == attributes.end() ? SysValue() : found->second, run, stop);
        });
        return;
    }
    checkRange(range);
    bool stop = false;
    for (std::size_t index = range.location; index < range.end() && !stop;) {
        TyRange longest;
        SysValue value = attributeAtIndex(key, index, &longest, range);
        // Beginning the stretch at `index` and continuing from its end makes the visits follow
        // each other without gap or overlap.
        longest = {index, longest.end() - index};
        visitor(value, longest, stop);
        index = longest.end();
    }
}

// Equality compares the run lists directly, so the same attributes cut in different places would
// count as different. Joining equal neighbours gives each string one form. Empty runs are skipped
// before the comparison, so equal runs on both sides of one still meet.
void SysAttributedString::coalesce() {
    std::vector<Run> joined;
    for (Run& run : _runs) {
        if (run.length == 0)
            continue;
        if (!joined.empty() && joined.back().attributes == run.attributes)
            joined.back().length += run.length;
        else
            joined.push_back(std::move(run));
    }
    _runs = std::move(joined);
}

// Called on a mutable string, this still makes an immutable one, with its own text and runs.
Ref<SysAttributedString> SysAttributedString::copy() const {
    auto result = make<SysAttributedString>();
    result->_text = _text;
    result->_offsets = _offsets;
    result->_runs = _runs;
    return result;
}

Ref<SysMutableAttributedString> SysAttributedString::mutableCopy() const {
    auto result = make<SysMutableAttributedString>();
    result->_text = _text;
    result->_offsets = _offsets;
    result->_runs = _runs;
    return result;
}

bool SysAttributedString::isEqual(const SysObject& other) const {
    // The cast also accepts a mutable string, so the two kinds are equal when text and runs agree.
    auto* string = dynamic_cast<const SysAttributedString*>(&other);
    return string && string->_text == _text && string->_runs == _runs;
}

std::size_t SysAttributedString::hash() const {
    std::size_t h = std::hash<std::string>()(_text);
    for (const Run& run : _runs)
        h = h * 1000003 ^ (run.length * 31 + hashOfKeys(run.attributes));
    return h;
}

std::string SysAttributedString::description() const {
    std::string result;
    std::size_t start = 0;
    for (const Run& run : _runs) {
        result += SysFormat("%@%@", substring({start, run.length}), SysDescribe(run.attributes));
        start += run.length;
    }
    return result;
}

} // namespace ludora
