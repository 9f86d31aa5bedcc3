#pragma once

#include <cstdint>

#include <string>

namespace ludora {

/// Options of the when texts.
enum LDWhenStringOptions : std::uint32_t {
    /// A time within the last week shows an abbreviated weekday.
    LDWhenStringShortWeekday = 1u << 0,
};

/// How long ago `time` (seconds since 1970) was, as the screens show it: "now", "5 minutes ago", a weekday
/// and time within the last week, a date before that.
std::string LDAbsoluteTimeAsWhenString(double time);
std::string LDAbsoluteTimeAsWhenStringWithOptions(double time, std::uint32_t options);
/// The same as seen at `now` (seconds since 1970).
std::string LDAbsoluteTimeAsWhenStringAt(double time, double now, std::uint32_t options);

} // namespace ludora
