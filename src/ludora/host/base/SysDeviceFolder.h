#pragma once

#include <filesystem>

namespace ludora {

/// The folder that is this device: preferences, caches, device facts and the
/// daemon's socket live in it. LUDORA_HOME names it; otherwise it is "ludora"
/// in the user's data folder ($XDG_DATA_HOME, else ~/.local/share). Made, with
/// its parents, on first use; read from the environment on each call so that a
/// test may point it elsewhere.
std::filesystem::path SysDeviceFolder();

} // namespace ludora
