/*
 * Delivers named notices to registered handlers, at once or on the queue an observer chose. The
 * center and the subscription handle share an entry; removal marks it, takes it off the list and
 * then waits for a running handler. Posting copies the matching entries under the center's lock
 * and calls them without it. That lock guards the list, the entry's own lock covers a handler run,
 * and the center's is not held while an entry's is taken.
 */
#include "ludora/host/base/SysNotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace ludora {

struct SysSubscription::Entry {
    std::string name;
    // Compared by address only, never used to reach the object.
    const SysObject* object;
    SysNotificationCenter::Handler handler;
    Ref<SysQueue> queue;
    const void* owner;
    // A plain pointer that cancel follows, so a center must outlive the subscriptions it handed
    // out.
    SysNotificationCenter* center;
    std::atomic<bool> removed{false};
    // Held while the handler runs, so that a removal from another thread waits
    // for a delivery under way rather than racing it.
    std::recursive_mutex delivering;
};

SysSubscription& SysSubscription::operator=(SysSubscription&& other) noexcept {
    // Without this test, assigning a handle to itself would cancel its registration.
    if (this != &other) {
        cancel();
        _entry = std::move(other._entry);
    }
    return *this;
}

bool SysSubscription::isActive() const {
    return _entry && !_entry->removed.load();
}

void SysSubscription::cancel() {
    if (!_entry)
        return;
    // Taking the entry out of the handle makes a second cancel do nothing, and the local copy
    // keeps the mutex alive until the wait is over.
    auto entry = std::move(_entry);
    entry->removed.store(true);
    SysNotificationCenter* center = entry->center;
    {
        std::lock_guard lock(center->_lock);
        std::erase(center->_entries, entry);
    }
    // Waits for a delivery on another thread; the same thread may remove itself.
    std::lock_guard wait(entry->delivering);
}

SysNotificationCenter& SysNotificationCenter::defaultCenter() {
    static auto* center = new SysNotificationCenter();
    return *center;
}

SysSubscription SysNotificationCenter::addObserver(std::string name, const SysObject* object, Handler handler,
                                                   Ref<SysQueue> queue, const void* owner) {
    auto entry = std::make_shared<SysSubscription::Entry>();
    entry->name = std::move(name);
    entry->object = object;
    entry->handler = std::move(handler);
    entry->queue = std::move(queue);
    entry->owner = owner;
    entry->center = this;
    std::lock_guard lock(_lock);
    _entries.push_back(entry);
    return SysSubscription(entry);
}

void SysNotificationCenter::removeObserver(const void* owner) {
    std::vector<std::shared_ptr<SysSubscription::Entry>> removed;
    {
        std::lock_guard lock(_lock);
        for (auto& entry : _entries)
            if (entry->owner == owner) {
                entry->removed.store(true);
                removed.push_back(entry);
            }
        std::erase_if(_entries, [owner](auto& entry) { return entry->owner == owner; });
    }
    // Waits only after the lock is released: a running handler may itself need that lock, to post
    // or add an observer, and neither thread would get on.
    for (auto& entry : removed)
        std::lock_guard wait(entry->delivering);
}

void SysNotificationCenter::post(const SysNotification& notification) {
    std::vector<std::shared_ptr<SysSubscription::Entry>> matching;
    {
        std::lock_guard lock(_lock);
        for (auto& entry : _entries)
            if ((entry->name.empty() || entry->name == notification.name) &&
                (!entry->object || entry->object == notification.object.get()))
                matching.push_back(entry);
    }
    // Handlers run without the center's lock, so they may post, add or remove; observers added
    // meanwhile miss this notice.
    for (auto& entry : matching) {
        if (entry->queue) {
            // The block holds its own copies of entry and notice and tests the removed flag when
            // it runs, so a removal after posting still stops it.
            entry->queue->async([entry, notification] {
                std::lock_guard delivering(entry->delivering);
                if (!entry->removed.load())
                    entry->handler(notification);
            });
            continue;
        }
        std::lock_guard delivering(entry->delivering);
        if (!entry->removed.load())
            entry->handler(notification);
    }
}

} // namespace ludora
