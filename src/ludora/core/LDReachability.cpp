#include "ludora/core/LDReachability.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysReachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace ludora {

namespace {

Ref<LDReachability> watcherForAddress(std::uint32_t hostOrderAddress) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(hostOrderAddress);
    return LDReachability::reachabilityWithAddress(&address);
}

// The host calls this with the watcher as its context, which it does not own.
void reachabilityCallback(const WeakRef<LDReachability>& context, std::uint32_t flags) {
    auto watcher = context.lock();
    if (!watcher) {
        LD_LOG(LDLogBitError, "info was NULL in ReachabilityCallback");
        return;
    }
    // Also for a local-link watcher: its notices follow the general rule.
    auto status = static_cast<std::int64_t>(LDReachability::networkStatusForFlags(flags));
    SysNotificationCenter::defaultCenter().post(LDNetworkReachabilityChangedNotification, watcher,
                                                SysDictionary{{LDNetworkStatusKey, SysValue(status)}});
}

} // namespace

LDReachability::LDReachability(Ref<SysReachability> target)
    : _reachabilityRef(std::move(target)) {}

LDReachability::~LDReachability() {
    stopNotifier();
}

Ref<LDReachability> LDReachability::reachabilityWithHostName(const std::string& hostName) {
    auto target = SysReachability::withHostName(hostName);
    return target ? make<LDReachability>(std::move(target)) : nullptr;
}

Ref<LDReachability> LDReachability::reachabilityWithAddress(const sockaddr_in* address) {
    auto target = SysReachability::withAddress(reinterpret_cast<const sockaddr*>(address), sizeof(sockaddr_in));
    return target ? make<LDReachability>(std::move(target)) : nullptr;
}

Ref<LDReachability> LDReachability::reachabilityForInternetConnection() {
    return watcherForAddress(INADDR_ANY);
}

Ref<LDReachability> LDReachability::reachabilityForLocalWiFi() {
    auto watcher = watcherForAddress(0xA9FE0000u); // 169.254.0.0
    if (watcher)
        watcher->_localWiFiRef = true;
    return watcher;
}

bool LDReachability::startNotifier(Ref<SysQueue> queue) {
    if (!_reachabilityRef)
        return false;
    if (!queue)
        queue = SysQueue::isMainThread() ? SysQueue::main() : SysQueue::global();
    WeakRef<LDReachability> context = std::static_pointer_cast<LDReachability>(shared_from_this());
    _reachabilityRef->setCallback([context](std::uint32_t flags) { reachabilityCallback(context, flags); });
    return _reachabilityRef->schedule(std::move(queue));
}

void LDReachability::stopNotifier() {
    if (_reachabilityRef)
        _reachabilityRef->unschedule();
}

LDNetworkStatus LDReachability::currentReachabilityStatus() const {
    auto flags = _reachabilityRef ? _reachabilityRef->flags() : std::nullopt;
    if (!flags)
        return LDNetworkStatus::NotReachable;
    return _localWiFiRef ? localWiFiStatusForFlags(*flags) : networkStatusForFlags(*flags);
}

bool LDReachability::connectionRequired() const {
    auto flags = _reachabilityRef ? _reachabilityRef->flags() : std::nullopt;
    return flags && (*flags & SysReachabilityConnectionRequired);
}

LDNetworkStatus LDReachability::networkStatusForFlags(std::uint32_t flags) {
    if (!(flags & SysReachabilityReachable))
        return LDNetworkStatus::NotReachable;
    if (flags & SysReachabilityIsCellular)
        return LDNetworkStatus::ReachableViaCellular;
    if (!(flags & SysReachabilityConnectionRequired))
        return LDNetworkStatus::ReachableViaWiFi;
    bool automatic = flags & (SysReachabilityConnectionOnDemand | SysReachabilityConnectionOnTraffic);
    bool unattended = !(flags & SysReachabilityInterventionRequired);
    return automatic && unattended ? LDNetworkStatus::ReachableViaWiFi : LDNetworkStatus::NotReachable;
}

LDNetworkStatus LDReachability::localWiFiStatusForFlags(std::uint32_t flags) {
    constexpr std::uint32_t both = SysReachabilityReachable | SysReachabilityIsDirect;
    return (flags & both) == both ? LDNetworkStatus::ReachableViaWiFi : LDNetworkStatus::NotReachable;
}

Ref<LDHostReachability> LDHostReachability::reachabilityWithHostName(const std::string& hostName) {
    auto target = SysReachability::withHostName(hostName);
    if (!target)
        return nullptr;
    auto watcher = make<LDHostReachability>(std::move(target));
    watcher->setHostName(hostName);
    return watcher;
}

} // namespace ludora
