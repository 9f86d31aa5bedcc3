#pragma once

#include <functional>
#include <string_view>

namespace ludora {

/// The host's system log: one line per call, from any thread.
class SysLog {
public:
    static void write(std::string_view line);
    /// Sends every line to `sink` as well (tests read the log this way); an empty sink stops that.
    static void setSink(std::function<void(std::string_view)> sink);
};

} // namespace ludora
