#pragma once

// What the device's command-line tool asks arenad about the device.

#include "ArenadDispatch.h"

namespace ludora::arenad {

/// The tool's key: who is signed in and which service the device uses.
inline constexpr const char* ArenadStatusKey = "ArenactlStatusRequest";

/// Result: {"service": base address, "signedIn": boolean, "listeners": the process identifiers that hear notices,
/// and when signed in "playerID", "alias", "accountName"}.
/// The token is never part of it.
Ref<LDResponse> deviceStatus(const SysDictionary& header, const std::optional<SysValue>& body,
                             const ArenadClient& client);

} // namespace ludora::arenad
