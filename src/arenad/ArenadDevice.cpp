/*
 * Joins the service link, the account and the notice centre for the daemon's threads. _lock guards
 * only the notice pointer and the observer; the link and the account are used without it. After a
 * change of the held account the caller must call accountChanged(), which has the link close what
 * is idle and then runs the observer.
 */
#include "ArenadDevice.h"

#include "ArenadDispatch.h"

#include "ludora/host/device/SysDeviceFacts.h"

namespace ludora::arenad {

ArenadDevice& ArenadDevice::shared() {
    static auto* device = new ArenadDevice(ArenadServiceAddress::fromEnvironment(), ArenadAccount::shared());
    return *device;
}

ArenadDevice::ArenadDevice(ArenadServiceAddress address, ArenadAccount& account)
    : _link(std::move(address))
    , _account(account) {
    int ignored = 0;
    _deviceIdentifier = SysDeviceUUID(&ignored);
}

ArenadCaller ArenadDevice::callerFor(const ArenadClient& client) const {
    ArenadCaller caller{client.identity, _deviceIdentifier};
    if (auto held = _account.held())
        caller.token = held->token;
    return caller;
}

void ArenadDevice::setNotices(SysDistributedNotificationServer* notices) {
    std::lock_guard guard(_lock);
    _notices = notices;
}

std::size_t ArenadDevice::post(std::string_view name, const SysDictionary& userInfo,
                               const SysDistributedNotificationServer::Audience& audience) {
    // Held during the post, so setNotices(nullptr) waits for it and its caller may then destroy
    // the server.
    std::lock_guard guard(_lock);
    return _notices ? _notices->post(name, userInfo, audience) : 0;
}

std::vector<pid_t> ArenadDevice::listeners() {
    std::lock_guard guard(_lock);
    return _notices ? _notices->listeners() : std::vector<pid_t>();
}

void ArenadDevice::setAccountObserver(std::function<void()> observer) {
    std::lock_guard guard(_lock);
    _accountObserver = std::move(observer);
}

void ArenadDevice::accountChanged() {
    _link.closeIdle();
    std::function<void()> observer;
    {
        std::lock_guard guard(_lock);
        // Copied out so that the observer runs unlocked and may call back into the device, whose
        // mutex is not recursive.
        observer = _accountObserver;
    }
    if (observer)
        observer();
}

} // namespace ludora::arenad
