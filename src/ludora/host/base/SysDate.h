#pragma once

#include <compare>
#include <string>

namespace ludora {

/// A moment, in seconds since 1970-01-01 UTC.
struct SysDate {
    double secondsSince1970 = 0;

    /// Seconds between 1970-01-01 and 2001-01-01, the start of the absolute clock.
    static constexpr double kReferenceOffset = 978307200.0;

    static SysDate now();
    /// Seconds since 2001-01-01 UTC.
    double referenceTime() const { return secondsSince1970 - kReferenceOffset; }
    /// Seconds from `other` to this date.
    double since(SysDate other) const { return secondsSince1970 - other.secondsSince1970; }
    SysDate adding(double seconds) const { return {secondsSince1970 + seconds}; }
    /// "2026-12-28 22:33:36 +0000"
    std::string description() const;

    auto operator<=>(const SysDate&) const = default;
};

/// Seconds of the absolute clock (since 2001-01-01 UTC), now.
double SysAbsoluteTimeNow();

} // namespace ludora
