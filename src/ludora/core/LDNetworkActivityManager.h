#pragma once

#include "ludora/host/base/SysObject.h"

#include <atomic>
#include <cstdint>

namespace ludora {

/// Counts the network activities under way for the game and shows the status-bar indicator while there
/// are any. Off unless the game's information dictionary sets "LDNetworkActivityManagerEnabled".
/// Every operation may be called from any thread.
class LDNetworkActivityManager : public SysObject {
public:
    /// `enabled` is read once, by the shared object, from the main bundle.
    explicit LDNetworkActivityManager(bool enabled)
        : _enabled(enabled) {}

    static Ref<LDNetworkActivityManager> sharedManager();

    void beginNetworkActivity();
    /// Does nothing when no activity is open, so the count never falls below 0.
    void endNetworkActivity();
    /// Forgets every open activity and hides the indicator.
    void resetNetworkActivity();

    bool isEnabled() const { return _enabled; }
    std::int32_t count() const { return _count.load(); }

private:
    const bool _enabled;
    std::atomic<std::int32_t> _count{0};
};

} // namespace ludora
