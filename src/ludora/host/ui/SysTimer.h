#pragma once

#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysObject.h"
#include "ludora/host/base/SysQueue.h"

#include <functional>

namespace ludora {

/// A one-shot timer on the main queue and `SysClock`. Until it fires or is invalidated it is
/// kept alive by its schedule, and its fire date can be moved, earlier or later.
class SysTimer : public SysObject {
public:
    using Handler = std::function<void(const Ref<SysTimer>& timer)>;

    /// A timer that fires once, `seconds` from now.
    static Ref<SysTimer> scheduledTimerWithTimeInterval(double seconds, Handler handler);

    explicit SysTimer(Handler handler);

    SysClock::TimePoint fireDate() const { return _fireDate; }
    /// Moves the firing to `date`; a date already past fires on the next turn of the main queue.
    void setFireDate(SysClock::TimePoint date);
    /// Calls the firing off for good.
    void invalidate();
    bool isValid() const { return _valid; }

private:
    void schedule();
    void fire();

    Handler _handler;
    SysClock::TimePoint _fireDate;
    SysTimerHandle _timer;
    bool _valid = true;
    /// Held while scheduled; let go when it fires or is invalidated.
    Ref<SysTimer> _scheduled;
};

} // namespace ludora
