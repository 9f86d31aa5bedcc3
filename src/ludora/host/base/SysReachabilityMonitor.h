#pragma once

#include "ludora/host/base/SysReachability.h"

#include <mutex>
#include <vector>

namespace ludora {

/// Listens to the kernel's notices of changed routes, addresses and links, and
/// has every scheduled reachability target judge itself again. Its one thread
/// is made when the first target is scheduled and waits in the kernel.
class SysReachabilityMonitor {
public:
    static SysReachabilityMonitor& shared();

    /// False when the kernel's notices cannot be listened to.
    bool add(const Ref<SysReachability>& target);
    void remove(const SysReachability* target);
    void recheckAll();

private:
    bool startListening();
    void listen(int socket);

    std::mutex _lock;
    std::vector<std::pair<const SysReachability*, WeakRef<SysReachability>>> _targets;
    bool _listening = false;
};

} // namespace ludora
