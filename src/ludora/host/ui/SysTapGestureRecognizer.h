#pragma once

#include "ludora/host/ui/SysGestureRecognizer.h"

namespace ludora {

/// Recognises a tap (or several in quick succession) when the finger lifts, unless it moved more
/// than `allowableMovement` points on the way. Its location (`centroid`) is where the finger lifted,
/// in the recogniser's view's coordinates.
class SysTapGestureRecognizer : public SysGestureRecognizer {
public:
    int numberOfTapsRequired() const { return _taps; }
    void setNumberOfTapsRequired(int taps) { _taps = std::max(1, taps); }
    static constexpr double allowableMovement = 10;

protected:
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;

private:
    int _taps = 1;
    DwPoint _start;
};

} // namespace ludora
