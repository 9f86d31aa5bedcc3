#pragma once

#include <chrono>

namespace ludora {

/// The clock of every timer and animation of the library. It runs with the
/// machine's steady clock, and a test can move it forward at once.
class SysClock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    static TimePoint now();
    /// Moves the clock forward; timers that fall due fire as if the time had passed.
    static void advance(Duration by);
    /// The steady-clock moment at which the library's clock shows `when`.
    static std::chrono::steady_clock::time_point realTimeFor(TimePoint when);
};

using SysDuration = std::chrono::duration<double>;

/// Seconds as the clock's duration.
inline SysClock::Duration SysSeconds(double seconds) {
    return std::chrono::duration_cast<SysClock::Duration>(std::chrono::duration<double>(seconds));
}

} // namespace ludora
