#pragma once

#include <cstdint>

namespace ludora {

/// What the short-range radio can do, as the peer picker reads it.
enum LDBluetoothStatus : std::int32_t {
    LDBluetoothStatusNoPanel = 0,
    LDBluetoothStatusRadioError = 3,
    LDBluetoothStatusOff = 4,
    LDBluetoothStatusReady = 5,
};

/// Nearby sessions find each other over the local network here, so the radio is always ready unless a test or
/// a viewer of the picker's panels says otherwise.
class LDBluetoothSupport {
public:
    static std::int32_t bluetoothStatus();
    /// Any other value means the device has no radio.
    static void setBluetoothStatus(std::int32_t status);
};

} // namespace ludora
