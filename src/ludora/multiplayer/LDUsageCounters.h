#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludora {

/// The prefix of the library's usage counters ("org.ludora.ludora." then a suffix such as "match.connect").
inline constexpr const char* LDUsageCounterPrefix = "org.ludora.ludora.";

/// Aggregate usage counters of the process, by suffix. Any thread.
struct LDUsageCounters {
    static void increment(std::string_view suffix);
    static std::uint64_t value(std::string_view suffix);
};

} // namespace ludora
