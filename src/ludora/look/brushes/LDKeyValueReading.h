#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"
#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string_view>

namespace ludora {

/// An object whose fields can be read by name: how brushes read the model objects they draw ("rating" of a
/// game record, "percentComplete" of an achievement) without knowing their classes.
class LDKeyValueReading {
public:
    virtual ~LDKeyValueReading() = default;
    /// None when the object has no such field.
    virtual std::optional<SysValue> valueForKey(std::string_view key) const = 0;
};

/// The field `key` of a brush's input: of an object that reads by name, or of a record; none otherwise.
inline std::optional<SysValue> LDBrushInputValueForKey(const SysValue& input, std::string_view key) {
    auto object = input.object();
    if (auto* reading = dynamic_cast<const LDKeyValueReading*>(object.get()))
        return reading->valueForKey(key);
    if (auto* record = dynamic_cast<const LDInternalRepresentation*>(object.get()))
        return record->valueForKey(key);
    return std::nullopt;
}

} // namespace ludora
