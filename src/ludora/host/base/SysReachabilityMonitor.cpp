#include "ludora/host/base/SysReachabilityMonitor.h"

#include <algorithm>
#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ludora {

SysReachabilityMonitor& SysReachabilityMonitor::shared() {
    static auto* monitor = new SysReachabilityMonitor();
    return *monitor;
}

bool SysReachabilityMonitor::add(const Ref<SysReachability>& target) {
    std::lock_guard guard(_lock);
    if (!_listening && !startListening())
        return false;
    auto same = [&](const auto& entry) {
        return entry.first == target.get();
    };
    if (std::none_of(_targets.begin(), _targets.end(), same))
        _targets.emplace_back(target.get(), target);
    return true;
}

void SysReachabilityMonitor::remove(const SysReachability* target) {
    std::lock_guard guard(_lock);
    std::erase_if(_targets, [&](const auto& entry) { return entry.first == target; });
}

void SysReachabilityMonitor::recheckAll() {
    std::vector<WeakRef<SysReachability>> targets;
    {
        std::lock_guard guard(_lock);
        for (const auto& entry : _targets)
            targets.push_back(entry.second);
    }
    // Without the lock: a target may be released here, and its end removes it.
    for (const auto& weak : targets)
        if (auto target = weak.lock())
            target->recheck();
}

bool SysReachabilityMonitor::startListening() {
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // The thread lives as long as the process; it only ever waits in recv.
    std::thread([this, fd] { listen(fd); }).detach();
    _listening = true;
    return true;
}

void SysReachabilityMonitor::listen(int socket) {
    char buffer[16384];
    for (;;) {
        ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count < 0 && errno != EINTR && errno != ENOBUFS)
            return;
        // A burst of notices (an interface coming up) asks once per read; an
        // overflowed socket (ENOBUFS) lost notices, so judge again all the same.
        recheckAll();
    }
}

} // namespace ludora
