#pragma once

#include "ludora/host/base/SysPropertyList.h"

namespace ludora {

/// The XML form of structured values (described in docs/structured-values.md).
class SysXMLValues {
public:
    static std::optional<SysData> write(const SysValue& value);
    static std::optional<SysValue> read(const SysData& data, Ref<SysError>* error, const SysReadLimits& limits);

    /// Whether XML 1.0 can carry `text` as it stands: valid UTF-8 of XML characters, and no
    /// carriage return (which readers turn into a line feed).
    static bool canCarry(std::string_view text);
};

} // namespace ludora
