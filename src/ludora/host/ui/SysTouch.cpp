#include "ludora/host/ui/SysTouch.h"

#include "ludora/host/ui/SysWindow.h"

namespace ludora {

SysTouch::SysTouch(Ref<SysWindow> window, Ref<SysView> view, DwPoint location)
    : _window(window)
    , _view(std::move(view))
    , _location(location)
    , _previous(location)
    , _timestamp(SysClock::now()) {}

void SysTouch::moveTo(DwPoint location, SysTouchPhase phase) {
    _previous = _location;
    _location = location;
    _phase = phase;
    _timestamp = SysClock::now();
}

DwPoint SysTouch::convertFromWindow(DwPoint point, const Ref<SysView>& view) const {
    if (!view)
        return point;
    Ref<SysWindow> window = _window.lock();
    if (!window)
        return point;
    return window->convertPointToView(point, view);
}

DwPoint SysTouch::locationInView(const Ref<SysView>& view) const {
    return convertFromWindow(_location, view);
}

DwPoint SysTouch::previousLocationInView(const Ref<SysView>& view) const {
    return convertFromWindow(_previous, view);
}

} // namespace ludora
