#pragma once

#include "ludora/host/base/SysValue.h"
#include "ludora/peer/LDSAddress.h"

#include <cstddef>
#include <vector>

namespace ludora {

// Keys of `setServerAddresses`.
inline constexpr const char* LDSNatProbeServerMain0Address = "LDSNatProbeServerMain0Address";
inline constexpr const char* LDSNatProbeServerMain1Address = "LDSNatProbeServerMain1Address";
inline constexpr const char* LDSNatProbeServerCohortAddress = "LDSNatProbeServerCohortAddress";
inline constexpr const char* LDSRVXServerAddress = "LDSRVXServerAddress";
// Keys of `setClientOptions`.
inline constexpr const char* LDSICETimeout = "LDSICETimeout";
inline constexpr const char* LDSNATCheckTimeout = "LDSNATCheckTimeout";
inline constexpr const char* LDSConnectionBlobMaxBytes = "LDSConnectionBlobMaxBytes";

/// Process-wide settings of peer links. The matchmaker sets the server addresses and client options again
/// before every search and invitation; links that are up are not disturbed by a change.
class LDSConnectivitySettings {
public:
    static void setServerAddresses(const SysDictionary& addresses);
    static void setClientOptions(const SysDictionary& options);
    static SysDictionary serverAddresses();
    static SysDictionary clientOptions();

    /// Seconds that a direct attempt runs before a relay is asked for (`LDSICETimeout`; 8 by default).
    static double iceTimeout();
    /// Seconds after which an attempt that neither a direct link nor a relay completed fails:
    /// three times the ICE time-out.
    static double connectTimeout();
    /// Seconds that the address probe may take before connection data is given without it (`LDSNATCheckTimeout`;
    /// 3 by default).
    static double natCheckTimeout();
    /// The two main probe servers, as far as the server addresses name them as IPv4 "address:port".
    static std::vector<LDSAddress> probeServers();
    /// The most bytes that connection data may take (`LDSConnectionBlobMaxBytes`; 1024 by default).
    static std::size_t connectionBlobMaxBytes();

    /// Keeps links and nearby discovery on the loopback interface: for tests and local play on one machine.
    /// On when the environment sets LUDORA_PEER_LOOPBACK to 1, unless set here.
    static bool loopbackOnly();
    static void setLoopbackOnly(bool loopbackOnly);

    /// Refuses every direct link, so that the relay path can be tried on one machine. On when the environment
    /// sets LUDORA_PEER_NO_DIRECT to 1, unless set here.
    static bool directLinksBlocked();
    static void setDirectLinksBlocked(bool blocked);
};

} // namespace ludora
