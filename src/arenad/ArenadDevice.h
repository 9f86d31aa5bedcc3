#pragma once

// What arenad holds for the whole device: the link to the service, the
// account, the notice centre towards the device's processes and the push
// connection from the service.

#include "ArenadAccount.h"
#include "ArenadForwarding.h"
#include "ArenadLink.h"

#include "ludora/host/ports/SysDistributedNotificationServer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace ludora::arenad {

struct ArenadClient;

class ArenadDevice {
public:
    /// The daemon's device: the service of the environment and the device folder's account.
    static ArenadDevice& shared();
    ArenadDevice(ArenadServiceAddress address, ArenadAccount& account);

    ArenadLink& link() { return _link; }
    ArenadAccount& account() { return _account; }
    const std::string& deviceIdentifier() const { return _deviceIdentifier; }

    /// Who asks, as the service must learn it: the client's game, this device and the held token.
    ArenadCaller callerFor(const ArenadClient& client) const;

    /// Where notices go (set by the daemon while it serves; none: they are dropped).
    void setNotices(SysDistributedNotificationServer* notices);
    /// Posts a notice to the device's processes. Answers how many received it.
    std::size_t post(std::string_view name, const SysDictionary& userInfo,
                     const SysDistributedNotificationServer::Audience& audience = {});

    /// The processes that listen for notices now.
    std::vector<pid_t> listeners();

    /// Called after the held account changed (signed in, out, new token); the push connection follows it.
    void setAccountObserver(std::function<void()> observer);
    void accountChanged();

private:
    ArenadLink _link;
    ArenadAccount& _account;
    std::string _deviceIdentifier;
    std::mutex _lock;
    SysDistributedNotificationServer* _notices = nullptr;
    std::function<void()> _accountObserver;
};

} // namespace ludora::arenad
