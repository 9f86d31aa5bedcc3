#pragma once

// What the device's set-up assistant asks of the daemon when the device is first configured.

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysValue.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// The signed-in player's identifier, asked synchronously; none when nobody is signed in or the daemon
/// cannot be reached.
std::optional<std::string> _ldAuthenticatedPlayerID();

/// Sets up an account on the device with `parameters`; `handler`, when given, gets the answer's error (none on
/// success) on the main queue.
void _ldSetupAccountWithParamatersCompletionHandler(const SysDictionary& parameters,
                                                    std::function<void(const Ref<SysError>& error)> handler);

} // namespace ludora
