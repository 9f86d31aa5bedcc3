/*
 * Keeps a count of open network activities and switches the status-bar indicator to match it after
 * each change. Begin and end calls are meant to come in pairs; when the manager is disabled, all
 * three operations return before touching the count.
 */
#include "ludora/core/LDNetworkActivityManager.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"

namespace ludora {

Ref<LDNetworkActivityManager> LDNetworkActivityManager::sharedManager() {
    static auto* manager = [] {
        auto bundle = SysApplication::mainBundle();
        // Without a main bundle or without the key there is no flag, and the manager is made
        // disabled for the rest of the process.
        auto flag = bundle ? bundle->objectForInfoDictionaryKey("LDNetworkActivityManagerEnabled") : std::nullopt;
        return new Ref<LDNetworkActivityManager>(make<LDNetworkActivityManager>(flag && flag->boolValue()));
    }();
    return *manager;
}

void LDNetworkActivityManager::beginNetworkActivity() {
    if (!_enabled)
        return;
    std::int32_t now = _count.fetch_add(1) + 1;
    SysApplication::setNetworkActivityIndicatorVisible(now >= 1);
}

void LDNetworkActivityManager::endNetworkActivity() {
    if (!_enabled)
        return;
    // The test and the decrement have to act on the same value, so a plain fetch_sub would not do:
    // a failed exchange reloads `seen` and tests it again. Afterwards `seen` is the count before
    // this call: 2 keeps the indicator on, 1 turns it off.
    std::int32_t seen = _count.load();
    do {
        if (seen <= 0)
            return;
    } while (!_count.compare_exchange_weak(seen, seen - 1));
    SysApplication::setNetworkActivityIndicatorVisible(seen - 1 >= 1);
}

void LDNetworkActivityManager::resetNetworkActivity() {
    if (!_enabled)
        return;
    std::int32_t seen = _count.load();
    while (!_count.compare_exchange_weak(seen, 0)) {
    }
    SysApplication::setNetworkActivityIndicatorVisible(false);
}

} // namespace ludora
