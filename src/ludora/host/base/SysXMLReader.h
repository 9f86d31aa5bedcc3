#pragma once

#include "ludora/host/base/SysPropertyList.h"

namespace ludora {

/// Reads the XML form from outside bytes, within the read limits. The parser
/// does not recurse; the walk over its tree stops at the depth limit.
class SysXMLReader {
public:
    static constexpr const char* kRootElement = "structured-value";

    static std::optional<SysValue> read(const SysData& data, Ref<SysError>* error, const SysReadLimits& limits);
};

} // namespace ludora
