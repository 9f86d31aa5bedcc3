#pragma once

#include "ludora/host/base/SysValue.h"

#include <string>

namespace ludora {

/// Settings that device management may restrict.
enum class SysRestriction { Multiplayer, AddingFriends, InstallingApps };

/// The effective value of a restriction setting.
enum class SysRestrictionValue { Allowed = 1, Forbidden = 2 };

/// The facts of the device: what kind it is, its main screen, its system's
/// versions and its restrictions. They come from "device.json" in the device
/// folder; every fact the file leaves out has the default below, so an empty
/// device is a handset of the newest host version with nothing restricted.
///
///     { "tablet": false, "model": "Corvo", "screen": { "width": 320, "height": 480, "scale": 1 },
///       "productVersion": "11.0", "buildVersion": "11A1", "builtAgainstVersion": 11,
///       "restrictions": { "multiplayer": 1, "addingFriends": 1, "installingApps": 1 } }
struct SysDeviceFacts {
    static constexpr int kNewestHostVersion = 11;

    bool isTablet = false;
    /// The model's name in the device's language; none: "Corvo" or "Slatea" by its kind.
    std::string model;
    /// The main screen in pixels.
    int screenWidth = 320;
    int screenHeight = 480;
    /// 1 or 2.
    int screenScale = 1;
    std::string productVersion = "11.0";
    std::string buildVersion = "11A1";
    /// The host version the game was built against.
    int builtAgainstVersion = kNewestHostVersion;
    SysRestrictionValue multiplayer = SysRestrictionValue::Allowed;
    SysRestrictionValue addingFriends = SysRestrictionValue::Allowed;
    SysRestrictionValue installingApps = SysRestrictionValue::Allowed;

    /// The facts as the device folder has them now.
    static SysDeviceFacts current();
    /// The facts of a dictionary in the file's form; wrong kinds count as absent.
    static SysDeviceFacts fromDictionary(const SysDictionary& dictionary);

    SysRestrictionValue restriction(SysRestriction setting) const;
    /// The name of the device's model to show to its user.
    std::string localizedModel() const { return !model.empty() ? model : isTablet ? "Slatea" : "Corvo"; }
    /// Whether the game was built against `version` of the host or a later one.
    bool isLinkedOnOrAfter(int version) const { return builtAgainstVersion >= version; }
};

/// The device's identifier: 36 upper-case hexadecimal digits and dashes, made at
/// random when the device is first asked and kept in its folder. Empty, with the
/// system's error number in `errorNumber`, when it can be neither read nor made.
std::string SysDeviceUUID(int* errorNumber);

} // namespace ludora
