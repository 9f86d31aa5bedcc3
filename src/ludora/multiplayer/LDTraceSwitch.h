#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// What went wrong reading a trace switch, for the caller's diagnostic line.
enum class LDTraceSwitchProblem { UnusableType, UnconvertibleNumber };

/// The level that a trace preference asks for: a text's integer value when it is 1 or more, else 1 for "true" or
/// "yes" in any case, else 0; a number as a signed 32-bit integer; a boolean as 1 or 0. Anything else is 0, and
/// `problem` hears why.
std::uint32_t LDTraceLevelFromValue(const std::optional<SysValue>& value,
                                    const std::function<void(LDTraceSwitchProblem)>& problem);

/// Reads the trace preference `key` from the library's preference domain, which every application of the
/// device shares.
std::optional<SysValue> LDTracePreference(const char* key);

} // namespace ludora
