#pragma once

#include "ludora/host/base/SysPropertyList.h"

namespace ludora {

/// Reads JSON text into a value. It builds the value from the parser's events
/// without recursion, so deep input cannot exhaust the stack, and keeps to the
/// read limits.
class SysJSONReader {
public:
    static std::optional<SysValue> parse(std::string_view text, Ref<SysError>* error, const SysReadLimits& limits);
};

} // namespace ludora
