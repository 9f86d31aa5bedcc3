/*
 * Reads the system clock as fractional seconds and prints dates in UTC to the whole second.
 */
#include "ludora/host/base/SysDate.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace ludora {

SysDate SysDate::now() {
    using namespace std::chrono;
    return {duration<double>(system_clock::now().time_since_epoch()).count()};
}

double SysAbsoluteTimeNow() {
    return SysDate::now().referenceTime();
}

std::string SysDate::description() const {
    // A plain cast would round toward zero: -0.5 has to show 23:59:59 of 1969-12-31, not midnight.
    std::time_t seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

} // namespace ludora
