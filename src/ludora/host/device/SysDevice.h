#pragma once

#include <cstdint>
#include <string>

namespace ludora {

/// How the device itself is held, which need not be how the interface stands (the interface may
/// refuse to turn, and a device lying flat keeps the interface as it was).
enum class SysDeviceOrientation : std::int32_t {
    unknown = 0,
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeLeft = 3,
    landscapeRight = 4,
    faceUp = 5,
    faceDown = 6,
};

/// The device as a thing in the player's hand. Readable and settable from any thread.
class SysDevice {
public:
    /// How the device is held now: upright until the game, which reads its sensors or its
    /// window, says otherwise.
    static SysDeviceOrientation orientation();
    static void setOrientation(SysDeviceOrientation orientation);
    /// Held upright, either way up.
    static bool isPortrait() {
        auto o = orientation();
        return o == SysDeviceOrientation::portrait || o == SysDeviceOrientation::portraitUpsideDown;
    }

    /// The model's name to show to the player, from the device's facts.
    static std::string localizedModel();
};

} // namespace ludora
