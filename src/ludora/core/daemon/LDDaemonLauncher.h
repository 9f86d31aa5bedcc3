#pragma once

// How the library finds and starts arenad.

#include "ludora/host/ports/SysPort.h"

#include <filesystem>
#include <optional>

namespace ludora {

/// arenad's name in the bootstrap namespace.
inline constexpr const char* LDDaemonServiceName = "net.ludora.arenad";
/// The name of arenad's notice centre (SysDistributedNotificationCenter).
inline constexpr const char* LDDaemonNotificationCenterName = "net.ludora.arenad.notices";

/// The arenad program: LUDORA_ARENAD, else the installed prefix's libexec/ludora/arenad (see
/// LDInstalledPrefix), else the one built beside this library. None when none exists.
std::optional<std::filesystem::path> LDDaemonProgramPath();
/// Registers how to start arenad (once; later calls do nothing) so that a look-up starts it.
void LDDaemonRegisterLauncher();
/// Registers the launcher and looks up arenad's service port, starting arenad when none runs.
SysKernReturn LDDaemonLookUpServicePort(SysPortName* port);

} // namespace ludora
