#include "ludora/core/LDServerTimestamp.h"

#include <cmath>
#include <limits>

namespace ludora {

std::int64_t _ldServerTimestampNow() {
    return _ldServerTimestamp(SysDate::now());
}

std::int64_t _ldServerTimestamp(SysDate date) {
    // Converting a double that lies outside the 64-bit range is undefined, so such dates are held at its
    // ends; a date that is no number goes as 0.
    double milliseconds = date.secondsSince1970 * 1000.0;
    if (std::isnan(milliseconds))
        return 0;
    if (milliseconds >= 0x1p63)
        return std::numeric_limits<std::int64_t>::max();
    if (milliseconds < -0x1p63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(milliseconds);
}

std::optional<SysDate> _ldDateFromServerTimestamp(double timestamp) {
    double seconds = timestamp / 1000.0;
    if (!(seconds > 0))
        return std::nullopt;
    return SysDate{seconds};
}

} // namespace ludora
