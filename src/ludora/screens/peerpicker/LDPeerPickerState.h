#pragma once

#include <cstdint>
#include <string>

namespace ludora {

/// What the peer picker shows; every state but the first and the dismissal has a panel of its own.
enum LDPeerPickerState : std::int32_t {
    LDPeerPickerStateUnknown = 0,
    LDPeerPickerStateConnectionChooser = 1,
    LDPeerPickerStateNoPeers = 2,
    LDPeerPickerStatePeerChooser = 3,
    LDPeerPickerStateRequestBluetooth = 4,
    LDPeerPickerStateBluetoothError = 5,
    LDPeerPickerStateLostConnection = 6,
    LDPeerPickerStateDeclined = 7,
    LDPeerPickerStateDismiss = 8,
    LDPeerPickerStateWaiting = 9,
    LDPeerPickerStateCancelled = 10,
    LDPeerPickerStateInvited = 11,
};

/// The state's name as trace lines write it; "Invalid LDPeerPickerState" for any other value.
std::string LDPeerPickerStateName(std::int32_t state);

/// The ways a game lets players connect, as bits of a mask.
enum LDPeerPickerConnectionType : std::uint32_t {
    /// The game's own online matching.
    LDPeerPickerConnectionTypeOnline = 1u << 0,
    /// A nearby device over the short-range radio.
    LDPeerPickerConnectionTypeNearby = 1u << 1,
};

} // namespace ludora
