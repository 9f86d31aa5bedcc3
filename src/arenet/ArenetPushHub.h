#pragma once

// The open push connections, by account and device. A notice for an account goes
// to every connection of that account, one for a device only to that device's;
// a connection that has closed is skipped.

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ludora::arenet {

/// One push connection as the hub sees it: something that can be handed bytes to send.
class ArenetPushTarget {
public:
    virtual ~ArenetPushTarget() = default;
    /// Queues one binary message; called from any thread.
    virtual void sendMessage(std::shared_ptr<const SysData> message) = 0;
};

class ArenetPushHub {
public:
    /// `device` is the identifier the device gave when it connected; empty when it gave none.
    void add(std::int64_t account, const std::shared_ptr<ArenetPushTarget>& target, std::string device = {});
    void remove(std::int64_t account, const ArenetPushTarget* target);
    /// Sends {"name": name, "userInfo": userInfo} to every connection of the account.
    void post(std::int64_t account, const std::string& name, const SysDictionary& userInfo);
    /// Sends the notice only to the connections of one device of the account.
    void postToDevice(std::int64_t account, const std::string& device, const std::string& name,
                      const SysDictionary& userInfo);
    std::size_t connectionCount(std::int64_t account);

private:
    struct Target {
        std::weak_ptr<ArenetPushTarget> target;
        std::string device;
    };
    void send(std::int64_t account, const std::string* device, const std::string& name, const SysDictionary& userInfo);

    std::mutex _lock;
    std::multimap<std::int64_t, Target> _targets;
};

} // namespace ludora::arenet
