#pragma once

// A diagnostic request: arenad answers it after a while with its own body, or
// with the error it names. Tests use it to see a request that takes time, or
// fails, without the service. Only a daemon started with
// LUDORA_ARENAD_DIAGNOSTICS=1 in its environment serves it.

#include "ArenadDispatch.h"

namespace ludora::arenad {

/// The longest wait the echo accepts, in seconds.
inline constexpr double ArenadEchoLongestDelay = 60;

/// Body: "delay" in seconds (0 to ArenadEchoLongestDelay) and, optionally, "error-code" of LDErrorDomain.
Ref<LDResponse> delayedEcho(const SysDictionary& header, const std::optional<SysValue>& body,
                            const ArenadClient& client);

} // namespace ludora::arenad
