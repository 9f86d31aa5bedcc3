#pragma once

// What the device's own components (the home screen, the settings screens, the handler of the service's
// notices) ask of arenad; games never call these.

#include "ludora/host/base/SysValue.h"
#include "ludora/host/ports/SysPort.h"

#include <cstdint>
#include <optional>

namespace ludora {

/// The notification switches as bits.
inline constexpr std::uint32_t LDNotificationBadges = 1;
inline constexpr std::uint32_t LDNotificationSounds = 2;
inline constexpr std::uint32_t LDNotificationAlerts = 4;

/// The notification switches that are on (an untouched device has all three).
std::uint32_t LDGetEnabledNotifications();
/// Sets each switch of `mask` to whether `flags` holds it, leaves the others, then tells arenad to read them
/// again. Answers the send's result; the switches stay written when arenad cannot be reached.
SysKernReturn LDSetNotificationsEnabled(std::uint32_t flags, std::uint32_t mask);
bool LDGetNotificationCenterEnabled();
/// Sets the notification centre's switch, then tells arenad to read the switches again.
SysKernReturn LDSetNotificationCenterEnabled(bool enabled);
/// Asks arenad to stop, on its service port.
SysKernReturn LDTerminateDaemon();
/// Hands arenad the user's answer to a service notice. Nothing is sent, and nothing answered, for no answer
/// or for one that structured values cannot carry.
std::optional<SysKernReturn> LDBulletinResponse(const std::optional<SysDictionary>& response);

} // namespace ludora
