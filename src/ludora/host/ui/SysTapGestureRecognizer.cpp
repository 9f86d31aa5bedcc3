/*
 * Notes where the finger went down, fails the gesture for a second finger or too much movement,
 * and ends it on lifting if the tap count is high enough.
 */
#include "ludora/host/ui/SysTapGestureRecognizer.h"

#include <cmath>

namespace ludora {

void SysTapGestureRecognizer::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    if (numberOfTouches() > 1) {
        setState(SysGestureRecognizerState::failed);
        return;
    }
    _start = touches.front()->windowLocation();
}

void SysTapGestureRecognizer::touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    DwPoint p = touches.front()->windowLocation();
    // Straight-line distance from the start, not the path travelled: an offset of (6, 8) gives
    // exactly 10 and does not fail.
    if (std::hypot(p.x - _start.x, p.y - _start.y) > allowableMovement)
        setState(SysGestureRecognizerState::failed);
}

void SysTapGestureRecognizer::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    // Taps before the last are counted by the window; the last one decides.
    if (touches.front()->tapCount() >= _taps)
        setState(SysGestureRecognizerState::ended);
}

} // namespace ludora
