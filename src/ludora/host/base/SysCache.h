#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <variant>

namespace ludora {

/// A key of a memory cache: a string, or an object compared by `isEqual` and `hash` (an attributed
/// string, for instance).
using SysCacheKey = std::variant<std::string, Ref<SysObject>>;

/// A thread-safe memory cache of objects. It may let entries go at any time: when a count or cost
/// limit is passed (the least recently used first) and when the application is warned that memory
/// runs low. A limit of 0 is no limit.
class SysCache : public SysObject {
public:
    explicit SysCache(std::string name = {});
    ~SysCache() override;

    std::string name() const;
    void setName(std::string name);
    std::size_t countLimit() const;
    void setCountLimit(std::size_t limit);
    std::size_t totalCostLimit() const;
    void setTotalCostLimit(std::size_t limit);

    Ref<SysObject> objectForKey(const SysCacheKey& key) const;
    template <class T> Ref<T> objectForKey(const SysCacheKey& key) const {
        return std::dynamic_pointer_cast<T>(objectForKey(key));
    }
    /// A null object removes the key.
    void setObjectForKey(Ref<SysObject> object, const SysCacheKey& key, std::size_t cost = 0);
    void removeObjectForKey(const SysCacheKey& key);
    void removeAllObjects();
    std::size_t count() const;

    /// Empties every cache of the process, as a warning that memory runs low does.
    static void evictAllCaches();

    std::string description() const override;

    struct Impl;

private:
    std::shared_ptr<Impl> _impl;
};

} // namespace ludora
