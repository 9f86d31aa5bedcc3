#pragma once

#include "ludora/host/base/SysValue.h"
#include "ludora/peer/LDSAddress.h"
#include "ludora/peer/LDSKeys.h"

#include <optional>
#include <vector>

namespace ludora {

/// What one end of a match gives the other to reach it: its public key, its address as the service's probe
/// saw it and the address-translation type that the probe found (0 when unknown), and its local addresses.
///
///     "LC" 1 type | public key (32) | external IPv4 (4) port (2) | count (1) | count × (IPv4 (4) port (2))
struct LDSConnectionData {
    LDSPublicKey key{};
    LDSAddress external;
    std::vector<LDSAddress> addresses;
    std::uint8_t natType = 0;

    /// The encoded form, with as many addresses as fit in `maximumBytes`; none when not even one fits.
    std::optional<SysData> encode(std::size_t maximumBytes) const;
    static std::optional<LDSConnectionData> decode(const SysData& data);
    /// The external address of encoded data as four bytes; four zero bytes when it has none or is malformed.
    static SysData externalAddress(const std::optional<SysData>& data);
    /// The address-translation type of encoded data; 0 when it has none or is malformed.
    static int natTypeOf(const std::optional<SysData>& data);
};

} // namespace ludora
