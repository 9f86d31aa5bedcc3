#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The raw label of a mobile telephone number.
inline constexpr const char* SysContactMobileLabel = "label:mobile";

/// One labelled value of a multi-valued property.
struct SysContactValue {
    /// Stable while the person exists; never -1.
    std::int32_t identifier = 0;
    /// A raw key such as "label:home", or the user's own text.
    std::string label;
    std::string value;
};

/// The ordered values of one property of a person.
class SysContactMultiValue {
public:
    SysContactMultiValue() = default;
    /// Values labelled "label:other", with identifiers 0, 1, 2 ... in order.
    SysContactMultiValue(const std::vector<std::string>& values);

    /// Appends a value under a fresh identifier and answers that identifier.
    std::int32_t add(std::string value, std::string label);

    std::size_t count() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const std::vector<SysContactValue>& entries() const { return _entries; }
    /// The plain values, in order.
    std::vector<std::string> values() const;

    /// The position of the entry with `identifier`; -1 when none has it.
    std::int64_t indexForIdentifier(std::int32_t identifier) const;
    /// The entry with `identifier`, or none.
    const SysContactValue* entryWithIdentifier(std::int32_t identifier) const;

    bool operator==(const SysContactMultiValue& other) const;

private:
    std::vector<SysContactValue> _entries;
    std::int32_t _nextIdentifier = 0;
};

/// The text to show for a raw label ("label:mobile" is "mobile"); a label of the user's own is shown
/// as it stands.
std::string SysContactLocalizedLabel(const std::string& rawLabel);

} // namespace ludora
