#pragma once

#include "ludora/host/base/SysQueue.h"

#include <cstdint>
#include <string>

struct sockaddr_in;

namespace ludora {

class SysError;
class SysReachability;

/// How a target can be reached.
enum class LDNetworkStatus : std::int64_t { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaCellular = 2 };

/// Posted at each change of a started watcher, with the watcher as object and
/// {LDNetworkStatusKey: status number} as user information.
inline constexpr const char* LDNetworkReachabilityChangedNotification = "LDNetworkReachabilityChangedNotification";
inline constexpr const char* LDNetworkStatusKey = "LDNetworkStatusKey";

/// Watches whether a network target can be reached, and how.
class LDReachability : public SysObject {
public:
    static Ref<LDReachability> reachabilityWithHostName(const std::string& hostName);
    /// None unless `address` is an IPv4 socket address.
    static Ref<LDReachability> reachabilityWithAddress(const sockaddr_in* address);
    /// The default route (0.0.0.0).
    static Ref<LDReachability> reachabilityForInternetConnection();
    /// The link-local network (169.254.0.0), judged by the local-network rule.
    static Ref<LDReachability> reachabilityForLocalWiFi();

    explicit LDReachability(Ref<SysReachability> target);
    ~LDReachability() override;

    /// Posts the change notice at each change, on `queue`; with none, on the main
    /// queue when called on the main thread and on the default global queue otherwise.
    bool startNotifier(Ref<SysQueue> queue = nullptr);
    void stopNotifier();

    LDNetworkStatus currentReachabilityStatus() const;
    /// Whether the current flags can be read and ask for a connection first.
    bool connectionRequired() const;

    static LDNetworkStatus networkStatusForFlags(std::uint32_t flags);
    static LDNetworkStatus localWiFiStatusForFlags(std::uint32_t flags);

    bool isLocalWiFi() const { return _localWiFiRef; }

protected:
    bool _localWiFiRef = false;
    Ref<SysReachability> _reachabilityRef;
};

/// The watcher of one host name, which remembers the name.
class LDHostReachability : public LDReachability {
public:
    using LDReachability::LDReachability;
    static Ref<LDHostReachability> reachabilityWithHostName(const std::string& hostName);

    const std::string& hostName() const { return _hostName; }
    void setHostName(std::string hostName) { _hostName = std::move(hostName); }
    Ref<SysError> error() const { return _error; }
    void setError(Ref<SysError> error) { _error = std::move(error); }

private:
    std::string _hostName;
    Ref<SysError> _error;
};

} // namespace ludora
