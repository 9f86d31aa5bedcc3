#include "ludora/host/ui/SysSwipeGestureRecognizer.h"

#include <cmath>

namespace ludora {

void SysSwipeGestureRecognizer::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    if (numberOfTouches() > 1) {
        setState(SysGestureRecognizerState::failed);
        return;
    }
    _start = touches.front()->windowLocation();
    _startTime = SysClock::now();
}

void SysSwipeGestureRecognizer::touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    DwPoint p = touches.front()->windowLocation();
    double dx = p.x - _start.x, dy = p.y - _start.y;
    if (SysDuration(SysClock::now() - _startTime).count() > maximumDuration) {
        setState(SysGestureRecognizerState::failed);
        return;
    }
    double along = std::max(std::fabs(dx), std::fabs(dy));
    if (along < minimumDistance)
        return;
    bool horizontal = std::fabs(dx) >= std::fabs(dy);
    double across = horizontal ? std::fabs(dy) : std::fabs(dx);
    unsigned way = horizontal
                       ? (dx > 0 ? SysSwipeGestureRecognizerDirectionRight : SysSwipeGestureRecognizerDirectionLeft)
                       : (dy > 0 ? SysSwipeGestureRecognizerDirectionDown : SysSwipeGestureRecognizerDirectionUp);
    // Straight enough: no more than about 27 degrees off the axis.
    if ((_direction & way) && across <= along * 0.5)
        setState(SysGestureRecognizerState::ended);
    else
        setState(SysGestureRecognizerState::failed);
}

void SysSwipeGestureRecognizer::touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {
    if (state() == SysGestureRecognizerState::possible)
        setState(SysGestureRecognizerState::failed);
}

} // namespace ludora
