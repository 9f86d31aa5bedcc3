#pragma once

#include "ludora/host/base/SysValue.h"

#include <optional>

namespace ludora {

/// Adds this device's connection facts to an invitation body: with connection
/// data, "self-blob" (the data) and "self-nat-ip" (its external address), and
/// "blob-type" 1 when `withBlobType`; without, "self-blob" empty, "self-nat-ip"
/// four zero bytes and "blob-type" 0.
void LDAddConnectionData(SysDictionary& body, const std::optional<SysData>& connectionData, bool withBlobType);

} // namespace ludora
