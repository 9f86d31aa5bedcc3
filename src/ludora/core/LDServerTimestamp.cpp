#include "ludora/core/LDServerTimestamp.h"

namespace ludora {

std::int64_t _ldServerTimestampNow() {
    return _ldServerTimestamp(SysDate::now());
}

std::int64_t _ldServerTimestamp(SysDate date) {
    return static_cast<std::int64_t>(date.secondsSince1970 * 1000.0);
}

std::optional<SysDate> _ldDateFromServerTimestamp(double timestamp) {
    double seconds = timestamp / 1000.0;
    if (!(seconds > 0))
        return std::nullopt;
    return SysDate{seconds};
}

} // namespace ludora
