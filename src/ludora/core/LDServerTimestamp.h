#pragma once

#include "ludora/host/base/SysDate.h"

#include <cstdint>
#include <optional>

namespace ludora {

// A server timestamp is a date as whole milliseconds since 1970, the form in which requests send times.

/// Now, as a server timestamp.
std::int64_t _ldServerTimestampNow();
/// `date` as a server timestamp, truncated toward zero.
std::int64_t _ldServerTimestamp(SysDate date);
/// The date of a server timestamp; none when it is not after the start of 1970.
std::optional<SysDate> _ldDateFromServerTimestamp(double timestamp);

} // namespace ludora
