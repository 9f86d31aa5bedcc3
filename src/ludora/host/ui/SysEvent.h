#pragma once

#include "ludora/host/base/SysClock.h"
#include "ludora/host/ui/SysResponder.h"

namespace ludora {

/// The touches that changed together, as responders get them.
class SysEvent : public SysObject {
public:
    SysEvent(SysTouchSet touches, SysClock::TimePoint timestamp)
        : _touches(std::move(touches))
        , _timestamp(timestamp) {}

    const SysTouchSet& allTouches() const { return _touches; }
    /// Those whose view is `view`.
    SysTouchSet touchesForView(const SysView* view) const;
    SysClock::TimePoint timestamp() const { return _timestamp; }

private:
    SysTouchSet _touches;
    SysClock::TimePoint _timestamp;
};

} // namespace ludora
