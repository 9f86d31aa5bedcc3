#pragma once

#include "ludora/host/base/SysQueue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>

namespace ludora {

/// What the host knows of the way to a target.
enum SysReachabilityFlag : std::uint32_t {
    SysReachabilityReachable = 0x2,
    SysReachabilityConnectionRequired = 0x4,
    SysReachabilityConnectionOnTraffic = 0x8,
    SysReachabilityInterventionRequired = 0x10,
    SysReachabilityConnectionOnDemand = 0x20,
    SysReachabilityIsLocalAddress = 0x10000,
    SysReachabilityIsDirect = 0x20000,
    SysReachabilityIsCellular = 0x40000,
};

/// A network target (an IPv4 address or a host name) whose reachability the
/// host judges from the kernel's routes and interfaces. 0.0.0.0 stands for the
/// default route. Without a default route, the default route still counts as
/// reachable (locally) while the service this device talks to is on loopback,
/// since everything the library needs is then at hand.
///
/// Changes are learnt from the kernel's routing notices (netlink); no thread
/// polls. A scheduled target calls its callback on its queue when its flags change.
class SysReachability : public SysObject {
public:
    using Callback = std::function<void(std::uint32_t flags)>;

    /// None for an address that is not IPv4 or a length other than that of an IPv4 address.
    static Ref<SysReachability> withAddress(const sockaddr* address, socklen_t length);
    /// None for an empty name or one that no host could carry.
    static Ref<SysReachability> withHostName(std::string name);
    ~SysReachability() override;

    /// The flags now; none when the kernel's tables cannot be read.
    std::optional<std::uint32_t> flags() const;

    void setCallback(Callback callback);
    /// Starts calling the callback on `queue` at each change. False without a callback.
    bool schedule(Ref<SysQueue> queue);
    void unschedule();

    /// For tests: reads routes from `file` (the kernel's text form) instead of the
    /// kernel's, or again from the kernel's when empty; then re-judges every target
    /// as a routing notice would.
    static void setRouteTableForTesting(const std::filesystem::path& file);

    SysReachability(std::optional<in_addr> address, std::string name);

private:
    friend class SysReachabilityMonitor;
    void recheck();

    std::optional<in_addr> _address;
    std::string _name;
    mutable std::mutex _lock;
    Callback _callback;
    Ref<SysQueue> _queue;
    std::optional<std::uint32_t> _lastFlags;
};

/// Whether the service this device talks to is on loopback: LUDORA_SERVICE names
/// none (arenad then runs the service itself on loopback) or names a loopback host.
bool SysServiceIsOnLoopback();

} // namespace ludora
