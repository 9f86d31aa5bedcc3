#pragma once

// One data request sent to arenad as the library sends it, in raw messages, for the tests that drive a real
// arenad without the library's request classes.

#include "ludora/core/records/LDResponse.h"
#include "ludora/host/base/SysValue.h"
#include "ludora/host/ports/SysPort.h"

#include <chrono>
#include <optional>
#include <string>

namespace ludora {

/// Sends the request `key` on `requestPort` with `header` (which gets the key) and, where there is one, `body`;
/// waits at most `within` for the reply and answers the record that arenad archived in it, or null when no
/// reply came or it could not be read.
Ref<LDResponse> LDAskArenad(SysPortName requestPort, const std::string& key, const std::optional<SysValue>& body = {},
                            SysDictionary header = {}, std::chrono::seconds within = std::chrono::seconds(30));

} // namespace ludora
