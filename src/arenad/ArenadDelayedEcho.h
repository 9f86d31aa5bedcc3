#pragma once

// A request that the tests of the library use to hold a request open: arenad
// answers it after the body's "delay" (seconds, at most 30) with the body as
// result, or with error "error-code" of LDErrorDomain when the body names one.

#include "ArenadDispatch.h"

namespace ludora::arenad {

Ref<LDResponse> delayedEcho(const SysDictionary& header, const std::optional<SysValue>& body,
                            const ArenadClient& client);

} // namespace ludora::arenad
