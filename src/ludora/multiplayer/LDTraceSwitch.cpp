/*
 * Turns a loosely typed preference value into an unsigned trace level and reads such values from
 * the shared preference domain. The two functions are independent: a caller fetches the value with
 * one and passes it to the other, with its own callback for reporting bad input.
 */
#include "ludora/multiplayer/LDTraceSwitch.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysPreferences.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace ludora {

std::uint32_t LDTraceLevelFromValue(const std::optional<SysValue>& value,
                                    const std::function<void(LDTraceSwitchProblem)>& problem) {
    // An unset preference is the normal case, so it gives 0 without calling problem.
    if (!value || value->isNull())
        return 0;
    auto complain = [&](LDTraceSwitchProblem what) {
        if (problem)
            problem(what);
        return 0u;
    };
    switch (value->kind()) {
    case SysValue::Kind::String: {
        const std::string& text = *value->string();
        errno = 0;
        // Parsing stops at the first character that is not a digit, so "3abc" gives 3. Clearing
        // errno first matters because strtol sets it on overflow but does not clear it on success.
        // "0", "-5" and overflowing text fall through to the word test and end as 0, with no
        // complaint.
        long number = std::strtol(text.c_str(), nullptr, 10);
        if (errno == 0 && number >= 1 && number <= INT_MAX)
            return static_cast<std::uint32_t>(number);
        if (strcasecmp(text.c_str(), "true") == 0 || strcasecmp(text.c_str(), "yes") == 0)
            return 1;
        return 0;
    }
    case SysValue::Kind::Bool:
        return value->boolValue() ? 1 : 0;
    case SysValue::Kind::Int:
    case SysValue::Kind::UInt:
    case SysValue::Kind::Real: {
        double number = value->doubleValue();
        if (value->kind() == SysValue::Kind::UInt && value->uint64Value() > INT_MAX)
            return complain(LDTraceSwitchProblem::UnconvertibleNumber);
        // Refuses fractions such as 2.5, NaN and anything beyond 32 bits, which also keeps the
        // cast below defined. Negative whole numbers pass: -1 becomes level 4294967295.
        if (std::isnan(number) || number != std::trunc(number) || number < INT_MIN || number > INT_MAX)
            return complain(LDTraceSwitchProblem::UnconvertibleNumber);
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(number));
    }
    default:
        return complain(LDTraceSwitchProblem::UnusableType);
    }
}

std::optional<SysValue> LDTracePreference(const char* key) {
    SysPreferences::synchronize(LDPreferencesDomain);
    return SysPreferences::copyValue(key, LDPreferencesDomain);
}

} // namespace ludora
