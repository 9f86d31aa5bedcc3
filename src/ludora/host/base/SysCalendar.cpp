/*
 * Counts days with ICU's calendar in the default time zone, where a day may last 23 or 25 hours
 * around a clock change, and falls back to days of 86400 seconds if ICU fails.
 */
#include "ludora/host/base/SysCalendar.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

namespace ludora {

int SysCalendar::daysFromDateToDate(SysDate from, SysDate to) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::TimeZone::createDefault(), status));
    // Truncation goes toward zero, so 36 hours back gives -1.
    if (U_FAILURE(status) || !calendar)
        return int(std::trunc((to.secondsSince1970 - from.secondsSince1970) / 86400.0));
    calendar->setTime(from.secondsSince1970 * 1000.0, status);
    int days = calendar->fieldDifference(to.secondsSince1970 * 1000.0, UCAL_DATE, status);
    if (U_FAILURE(status))
        return int(std::trunc((to.secondsSince1970 - from.secondsSince1970) / 86400.0));
    return days;
}

} // namespace ludora
