#pragma once

#include <cstdint>
#include <string_view>

namespace ludora {

/// The peer picker's trace switch, read from the preference "ld_picker_trace" when the public picker class is
/// first used; while it is not 0 the picker writes its trace lines to the system log.
extern std::uint32_t gLDPeerPickerControllerTrace;

/// Reads the switch, once per process.
void LDPeerPickerReadTraceSwitch();

/// "<<< Picker >>> <function>: <text>" to the system log, whatever the switch.
void LDPeerPickerLog(std::string_view function, std::string_view text);

/// The same line, only while the switch is set.
inline void LDPeerPickerTraceLine(std::string_view function, std::string_view text) {
    if (gLDPeerPickerControllerTrace)
        LDPeerPickerLog(function, text);
}

} // namespace ludora
