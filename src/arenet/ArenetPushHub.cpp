/*
 * Passes notices to the open connections of an account, held in a multimap because one account can
 * have several. Both ways of posting end in send, which encodes the notice once, picks the live
 * targets under the lock and hands them the bytes after releasing it. Connections are held weakly,
 * so being listed here does not keep one alive.
 */
#include "ArenetPushHub.h"

#include "ludora/host/base/SysPropertyList.h"

#include <vector>

namespace ludora::arenet {

void ArenetPushHub::add(std::int64_t account, const std::shared_ptr<ArenetPushTarget>& target, std::string device) {
    std::lock_guard guard(_lock);
    _targets.emplace(account, Target{target, std::move(device)});
}

void ArenetPushHub::remove(std::int64_t account, const ArenetPushTarget* target) {
    std::lock_guard guard(_lock);
    auto [first, last] = _targets.equal_range(account);
    for (auto it = first; it != last;) {
        // A target calling from its own destructor can no longer be locked, so its entry goes as
        // an expired one. Other dead entries of the account are swept out on the way.
        auto held = it->second.target.lock();
        it = !held || held.get() == target ? _targets.erase(it) : std::next(it);
    }
}

void ArenetPushHub::post(std::int64_t account, const std::string& name, const SysDictionary& userInfo) {
    send(account, nullptr, name, userInfo);
}

void ArenetPushHub::postToDevice(std::int64_t account, const std::string& device, const std::string& name,
                                 const SysDictionary& userInfo) {
    send(account, &device, name, userInfo);
}

void ArenetPushHub::send(std::int64_t account, const std::string* device, const std::string& name,
                         const SysDictionary& userInfo) {
    auto bytes = SysPropertyList::dataFromValue(SysDictionary{{"name", name}, {"userInfo", userInfo}},
                                                SysPropertyList::Format::Binary);
    // A notice that cannot be encoded is dropped without a word to the caller.
    if (!bytes)
        return;
    auto message = std::make_shared<const SysData>(std::move(*bytes));
    // Outlives the locked block on purpose: releasing the last pointer may destroy a session,
    // whose destructor calls remove and needs _lock.
    std::vector<std::shared_ptr<ArenetPushTarget>> targets;
    {
        std::lock_guard guard(_lock);
        auto [first, last] = _targets.equal_range(account);
        for (auto it = first; it != last; ++it)
            if (!device || it->second.device == *device)
                if (auto target = it->second.target.lock())
                    targets.push_back(std::move(target));
    }
    for (const auto& target : targets)
        target->sendMessage(message);
}

std::size_t ArenetPushHub::connectionCount(std::int64_t account) {
    std::lock_guard guard(_lock);
    std::size_t count = 0;
    auto [first, last] = _targets.equal_range(account);
    // Entries whose connection is gone but not yet swept out are not counted.
    for (auto it = first; it != last; ++it)
        if (!it->second.target.expired())
            ++count;
    return count;
}

} // namespace ludora::arenet
