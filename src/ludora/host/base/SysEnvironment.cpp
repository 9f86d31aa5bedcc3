/*
 * Parses the whole variable and cuts the result to whole milliseconds: "1.5" gives 1500, "0.0005"
 * gives 0.
 */
#include "ludora/host/base/SysEnvironment.h"

#include <cstdlib>

namespace ludora {

std::optional<std::chrono::milliseconds> SysEnvironmentSeconds(const char* name, double limitSeconds) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    // The negated comparisons also refuse NaN, which strtod() accepts.
    if (!end || *end != 0 || !(seconds > 0) || !(seconds < limitSeconds))
        return std::nullopt;
    return std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

} // namespace ludora
