#include "ludora/host/ui/SysTimer.h"

namespace ludora {

SysTimer::SysTimer(Handler handler)
    : _handler(std::move(handler))
    , _fireDate(SysClock::now()) {}

Ref<SysTimer> SysTimer::scheduledTimerWithTimeInterval(double seconds, Handler handler) {
    auto timer = make<SysTimer>(std::move(handler));
    timer->setFireDate(SysClock::now() + SysSeconds(std::max(0.0, seconds)));
    return timer;
}

void SysTimer::setFireDate(SysClock::TimePoint date) {
    if (!_valid)
        return;
    _fireDate = date;
    schedule();
}

void SysTimer::schedule() {
    _timer.cancel();
    _scheduled = self<SysTimer>();
    SysClock::TimePoint now = SysClock::now();
    SysClock::Duration delay = _fireDate > now ? _fireDate - now : SysClock::Duration::zero();
    WeakRef<SysTimer> weak = _scheduled;
    _timer = SysQueue::main()->after(delay, [weak] {
        if (Ref<SysTimer> timer = weak.lock())
            timer->fire();
    });
}

void SysTimer::fire() {
    if (!_valid)
        return;
    Ref<SysTimer> keep = self<SysTimer>();
    _valid = false;
    _scheduled = nullptr;
    Handler handler = std::move(_handler);
    _handler = nullptr;
    if (handler)
        handler(keep);
}

void SysTimer::invalidate() {
    if (!_valid)
        return;
    _valid = false;
    _timer.cancel();
    _handler = nullptr;
    Ref<SysTimer> keep = std::move(_scheduled); // may be the last reference
}

} // namespace ludora
