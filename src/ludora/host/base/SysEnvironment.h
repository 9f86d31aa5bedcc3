#pragma once

#include <chrono>
#include <optional>

namespace ludora {

/// The environment variable `name` read as a number of seconds (fractions allowed), as milliseconds. None when it
/// is unset, empty, not wholly a number, not above 0 or not below `limitSeconds`.
std::optional<std::chrono::milliseconds> SysEnvironmentSeconds(const char* name, double limitSeconds);

} // namespace ludora
