#pragma once

#include "ludora/host/base/SysDate.h"

namespace ludora {

/// Calendar arithmetic in the system's time zone.
class SysCalendar {
public:
    /// The whole days from `from` to `to` as the calendar counts them (a day less an hour is 0 days,
    /// whatever dates the two fall on); negative when `to` is earlier.
    static int daysFromDateToDate(SysDate from, SysDate to);
};

} // namespace ludora
