#pragma once

// The store bag: the values that the library asks arenad for by key, above
// all the service's URLs.

#include "ArenadDispatch.h"

namespace ludora::arenad {

/// The store bag's entries: the service URLs, on loopback unless LUDORA_SERVICE names the service.
SysDictionary storeBag();
/// Answers "header-store-bag-keys" with those of the asked keys that the bag holds.
Ref<LDResponse> storeBagValues(const SysDictionary& header, const std::optional<SysValue>& body,
                               const ArenadClient& client);

} // namespace ludora::arenad
