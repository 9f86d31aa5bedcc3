/*
 * Keeps the labelled values of one property in the order they were added and finds them by
 * identifier. Identifiers come from a counter inside each list, so they are unique within a list
 * but not between lists. A separate function turns raw labels into display text.
 */
#include "ludora/host/contacts/SysContactMultiValue.h"

#include <array>
#include <string_view>
#include <utility>

namespace ludora {

SysContactMultiValue::SysContactMultiValue(const std::vector<std::string>& values) {
    for (const auto& value : values)
        add(value, "label:other");
}

// The counter moves on with every call, so adding the same text twice gives two entries with
// different identifiers.
std::int32_t SysContactMultiValue::add(std::string value, std::string label) {
    std::int32_t identifier = _nextIdentifier++;
    _entries.push_back({identifier, std::move(label), std::move(value)});
    return identifier;
}

std::vector<std::string> SysContactMultiValue::values() const {
    std::vector<std::string> values;
    values.reserve(_entries.size());
    for (const auto& entry : _entries)
        values.push_back(entry.value);
    return values;
}

// A linear search; the result is a position, which is a different thing from the identifier passed
// in.
std::int64_t SysContactMultiValue::indexForIdentifier(std::int32_t identifier) const {
    for (std::size_t index = 0; index < _entries.size(); ++index)
        if (_entries[index].identifier == identifier)
            return std::int64_t(index);
    return -1;
}

// The pointer leads into the entry vector, so a later `add` may invalidate it.
const SysContactValue* SysContactMultiValue::entryWithIdentifier(std::int32_t identifier) const {
    std::int64_t index = indexForIdentifier(identifier);
    return index < 0 ? nullptr : &_entries[std::size_t(index)];
}

// Order, identifiers and labels count as well as the values, so the same two addresses in reverse
// order are unequal. The identifier counter itself is not compared.
bool SysContactMultiValue::operator==(const SysContactMultiValue& other) const {
    if (_entries.size() != other._entries.size())
        return false;
    for (std::size_t index = 0; index < _entries.size(); ++index) {
        const auto &a = _entries[index], &b = other._entries[index];
        if (a.identifier != b.identifier || a.label != b.label || a.value != b.value)
            return false;
    }
    return true;
}

std::string SysContactLocalizedLabel(const std::string& rawLabel) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> texts{{
        {"label:mobile", "mobile"},
        {"label:home", "home"},
        {"label:work", "work"},
        {"label:main", "main"},
        {"label:other", "other"},
        {"label:homefax", "home fax"},
        {"label:workfax", "work fax"},
        {"label:pager", "pager"},
        {"label:internet", "e-mail"},
    }};
    // The match is exact and case-sensitive: "label:homefax" gives "home fax", while "Label:Home"
    // is returned unchanged.
    for (const auto& [key, text] : texts)
        if (rawLabel == key)
            return std::string(text);
    return rawLabel;
}

} // namespace ludora
