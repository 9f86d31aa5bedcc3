/*
 * Turns a picker state into its enumerator's name for trace lines by looking it up in a table.
 */
#include "ludora/screens/peerpicker/LDPeerPickerState.h"

#include <iterator>

namespace ludora {

std::string LDPeerPickerStateName(std::int32_t state) {
    // Indexed by the state's value, so the order has to follow the enum: 9 gives
    // "LDPeerPickerStateWaiting". A new state needs its entry here too.
    static constexpr const char* names[] = {
        "LDPeerPickerStateUnknown",        "LDPeerPickerStateConnectionChooser", "LDPeerPickerStateNoPeers",
        "LDPeerPickerStatePeerChooser",    "LDPeerPickerStateRequestBluetooth",  "LDPeerPickerStateBluetoothError",
        "LDPeerPickerStateLostConnection", "LDPeerPickerStateDeclined",          "LDPeerPickerStateDismiss",
        "LDPeerPickerStateWaiting",        "LDPeerPickerStateCancelled",         "LDPeerPickerStateInvited",
    };
    if (state < 0 || state >= std::int32_t(std::size(names)))
        return "Invalid LDPeerPickerState";
    return names[state];
}

} // namespace ludora
