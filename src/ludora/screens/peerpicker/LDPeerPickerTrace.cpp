/*
 * Keeps the picker's trace level and writes its log lines. The level stays 0 until
 * LDPeerPickerReadTraceSwitch has run, so callers that test it are silent before that, while
 * LDPeerPickerLog tests nothing.
 */
#include "ludora/screens/peerpicker/LDPeerPickerTrace.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/multiplayer/LDTraceSwitch.h"

#include <string>

namespace ludora {

std::uint32_t gLDPeerPickerControllerTrace = 0;

void LDPeerPickerLog(std::string_view function, std::string_view text) {
    std::string line = "<<< Picker >>> ";
    line.append(function);
    line.append(": ");
    line.append(text);
    SysLog::write(line);
}

void LDPeerPickerReadTraceSwitch() {
    // A local static is initialised once, even when threads meet here, so a later change of the
    // preference has no effect in this process.
    static const bool once = [] {
        constexpr const char* key = "ld_picker_trace";
        constexpr const char* reader = "LDPeerPickerReadTraceSwitch";
        // No application is named: the preference is read for any application of the user.
        const char* application = nullptr;
        // The callback only logs the problem; the level is the returned value either way.
        gLDPeerPickerControllerTrace = LDTraceLevelFromValue(LDTracePreference(key), [&](LDTraceSwitchProblem problem) {
            if (problem == LDTraceSwitchProblem::UnconvertibleNumber)
                LDPeerPickerLog(reader, SysFormat("cannot convert number %s %s", key, application));
            else
                LDPeerPickerLog(reader, SysFormat("Cannot use type of %s %s", key, application));
        });
        if (gLDPeerPickerControllerTrace)
            LDPeerPickerLog(reader, SysFormat("%s:%s is enabled (%u)", application, key, gLDPeerPickerControllerTrace));
        return true;
    }();
    (void)once;
}

} // namespace ludora
