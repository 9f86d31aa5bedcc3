/*
 * Keeps objects in a list ordered by use, with a hash map from key to list node, so that lookup,
 * reordering and eviction need no walk through the list. One mutex per cache guards the list, the
 * map and the cost sum, which have to change together. Objects taken out are held in locals
 * declared before the lock guard, so they are released after unlocking and their destructors may
 * call the cache again. Each cache is also listed in a process-wide registry, through which
 * evictAllCaches() reaches it.
 */
#include "ludora/host/base/SysCache.h"

#include "ludora/host/base/SysFormat.h"

#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ludora {

namespace {

// Needs hash() to agree with isEqual() and to stay the same while the object is a key; otherwise
// its entry cannot be found again. A null object hashes to 0.
struct KeyHash {
    std::size_t operator()(const SysCacheKey& key) const {
        if (auto* text = std::get_if<std::string>(&key))
            return std::hash<std::string>()(*text);
        const auto& object = std::get<Ref<SysObject>>(key);
        return object ? object->hash() : 0;
    }
};

struct KeyEqual {
    bool operator()(const SysCacheKey& a, const SysCacheKey& b) const {
        // A string key never equals an object key, and the std::get calls below rely on both sides
        // holding the same alternative.
        if (a.index() != b.index())
            return false;
        if (auto* text = std::get_if<std::string>(&a))
            return *text == std::get<std::string>(b);
        const auto& x = std::get<Ref<SysObject>>(a);
        const auto& y = std::get<Ref<SysObject>>(b);
        // Two null keys are equal; a null and an object are not.
        return x == y || (x && y && x->isEqual(*y));
    }
};

// Every live cache, so that a memory warning can reach them all. Weak, so that emptying a cache
// (which may end objects that own caches) happens outside the registry's lock.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<SysCache::Impl>> caches;
};

// The registry is never destroyed, so code that runs during static destruction can still reach it.
Registry& registry() {
    static auto* shared = new Registry;
    return *shared;
}

} // namespace

struct SysCache::Impl {
    struct Entry {
        SysCacheKey key;
        Ref<SysObject> object;
        std::size_t cost;
    };
    mutable std::mutex mutex;
    std::string name;
    std::size_t countLimit = 0, costLimit = 0, totalCost = 0;
    std::list<Entry> order; // most recently used first
    // The stored iterators stay valid while other nodes come and go, because std::list never
    // relocates a node.
    std::unordered_map<SysCacheKey, std::list<Entry>::iterator, KeyHash, KeyEqual> entries;

    // Takes the entry out; its object is handed back so that it dies outside the lock.
    Ref<SysObject> erase(std::list<Entry>::iterator it) {
        Ref<SysObject> object = std::move(it->object);
        totalCost -= it->cost;
        // The key is read from the list node, so the map entry has to go before the node does.
        entries.erase(it->key);
        order.erase(it);
        return object;
    }

    void removeAll() {
        std::list<Entry> dropped;
        std::lock_guard lock(mutex);
        entries.clear();
        dropped.swap(order);
        totalCost = 0;
    }

    // The caller holds the mutex. With a cost limit of 10 and costs 4, 5 and 6, oldest first, the
    // sum 15 falls to 11 and then to 6, so two entries go. An entry that alone costs more than the
    // limit is dropped too, even if just added.
    void trim(std::vector<Ref<SysObject>>& dropped) {
        while (!order.empty() && ((countLimit && order.size() > countLimit) || (costLimit && totalCost > costLimit)))
            dropped.push_back(erase(std::prev(order.end())));
    }
};

SysCache::SysCache(std::string name)
    : _impl(std::make_shared<Impl>()) {
    _impl->name = std::move(name);
    std::lock_guard lock(registry().mutex);
    auto& caches = registry().caches;
    // Ended caches leave the registry only here, when the next cache is made.
    std::erase_if(caches, [](const std::weak_ptr<Impl>& cache) { return cache.expired(); });
    caches.push_back(_impl);
}

SysCache::~SysCache() = default;

std::string SysCache::name() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->name;
}

void SysCache::setName(std::string name) {
    std::lock_guard lock(_impl->mutex);
    _impl->name = std::move(name);
}

std::size_t SysCache::countLimit() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->countLimit;
}

void SysCache::setCountLimit(std::size_t limit) {
    std::vector<Ref<SysObject>> dropped;
    std::lock_guard lock(_impl->mutex);
    _impl->countLimit = limit;
    _impl->trim(dropped);
}

std::size_t SysCache::totalCostLimit() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->costLimit;
}

void SysCache::setTotalCostLimit(std::size_t limit) {
    std::vector<Ref<SysObject>> dropped;
    std::lock_guard lock(_impl->mutex);
    _impl->costLimit = limit;
    _impl->trim(dropped);
}

Ref<SysObject> SysCache::objectForKey(const SysCacheKey& key) const {
    std::lock_guard lock(_impl->mutex);
    auto found = _impl->entries.find(key);
    if (found == _impl->entries.end())
        return nullptr;
    // A lookup counts as use. The splice relinks the node without copying it, so the iterator in
    // the map still holds.
    _impl->order.splice(_impl->order.begin(), _impl->order, found->second);
    return found->second->object;
}

void SysCache::setObjectForKey(Ref<SysObject> object, const SysCacheKey& key, std::size_t cost) {
    if (!object) {
        // This call takes the mutex itself, so it has to come before the lock below.
        removeObjectForKey(key);
        return;
    }
    std::vector<Ref<SysObject>> dropped; // declared first, so released after the lock
    std::lock_guard lock(_impl->mutex);
    // The old entry has to go first: its cost must leave the sum, and emplace() would not replace
    // an existing key.
    if (auto found = _impl->entries.find(key); found != _impl->entries.end())
        dropped.push_back(_impl->erase(found->second));
    _impl->order.push_front({key, std::move(object), cost});
    _impl->entries.emplace(key, _impl->order.begin());
    _impl->totalCost += cost;
    _impl->trim(dropped);
}

void SysCache::removeObjectForKey(const SysCacheKey& key) {
    Ref<SysObject> dropped;
    std::lock_guard lock(_impl->mutex);
    if (auto found = _impl->entries.find(key); found != _impl->entries.end())
        dropped = _impl->erase(found->second);
}

void SysCache::removeAllObjects() {
    _impl->removeAll();
}

std::size_t SysCache::count() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->order.size();
}

void SysCache::evictAllCaches() {
    std::vector<std::weak_ptr<Impl>> caches;
    {
        std::lock_guard lock(registry().mutex);
        caches = registry().caches;
    }
    // The strong reference keeps the contents alive while they are emptied, even if the owning
    // cache ends meanwhile. The registry is unlocked by now, so destructors may create caches.
    for (const auto& weak : caches)
        if (auto cache = weak.lock())
            cache->removeAll();
}

std::string SysCache::description() const {
    return SysFormat("<SysCache %@: %d objects>", name(), static_cast<long long>(count()));
}

} // namespace ludora
