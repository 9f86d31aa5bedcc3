#pragma once

#include "ludora/host/base/SysValue.h"

#include <string_view>

namespace ludora {

/// The registry of applications installed on the device: "installed.json" in
/// the store folder, a dictionary from bundle identifier to the application's
/// attributes ({"org.example.game": {"name": "Game", "version": "1.0"}}).
class SysInstalledApplications {
public:
    /// The installed applications of any type with `bundleIdentifier`, under
    /// their bundle identifiers, without attributes: empty when none is installed.
    static SysDictionary applicationsWithBundleIdentifier(std::string_view bundleIdentifier);
};

} // namespace ludora
