#pragma once

// The open push connections, by account. A notice for an account goes to every
// connection of that account; a connection that has closed is skipped.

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
    void add(std::int64_t account, const std::shared_ptr<ArenetPushTarget>& target);
    void remove(std::int64_t account, const ArenetPushTarget* target);
    /// Sends {"name": name, "userInfo": userInfo} to every connection of the account.
    void post(std::int64_t account, const std::string& name, const SysDictionary& userInfo);
    std::size_t connectionCount(std::int64_t account);

private:
    std::mutex _lock;
    std::multimap<std::int64_t, std::weak_ptr<ArenetPushTarget>> _targets;
};

} // namespace ludora::arenet
