#pragma once

#include "ludora/host/ui/SysGestureRecognizer.h"

namespace ludora {

/// The directions a swipe may take, as bits.
enum SysSwipeGestureRecognizerDirection : unsigned {
    SysSwipeGestureRecognizerDirectionRight = 1 << 0,
    SysSwipeGestureRecognizerDirectionLeft = 1 << 1,
    SysSwipeGestureRecognizerDirectionUp = 1 << 2,
    SysSwipeGestureRecognizerDirectionDown = 1 << 3,
};

/// Recognises a quick, straight stroke in one of the permitted directions as soon as it has gone
/// `minimumDistance` points, within `maximumDuration` seconds of the touch going down. A stroke
/// that turns out slower, crooked, or in another direction fails.
class SysSwipeGestureRecognizer : public SysGestureRecognizer {
public:
    /// Right unless set.
    unsigned direction() const { return _direction; }
    void setDirection(unsigned direction) { _direction = direction; }

    static constexpr double minimumDistance = 30;
    static constexpr double maximumDuration = 0.5;

protected:
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;

private:
    unsigned _direction = SysSwipeGestureRecognizerDirectionRight;
    DwPoint _start;
    SysClock::TimePoint _startTime;
};

} // namespace ludora
