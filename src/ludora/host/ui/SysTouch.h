#pragma once

#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

#include <vector>

namespace ludora {

class SysGestureRecognizer;
class SysView;
class SysWindow;

enum class SysTouchPhase { began = 0, moved = 1, stationary = 2, ended = 3, cancelled = 4 };

/// One finger (or the mouse button) from the moment it goes down until it lifts. It stays with
/// the view it first hit, and keeps that view alive, even when the finger leaves it.
class SysTouch : public SysObject {
public:
    SysTouch(Ref<SysWindow> window, Ref<SysView> view, DwPoint location);

    SysTouchPhase phase() const { return _phase; }
    const Ref<SysView>& view() const { return _view; }
    Ref<SysWindow> window() const { return _window.lock(); }
    /// Taps in quick succession at about the same place: 1, 2...
    int tapCount() const { return _tapCount; }
    SysClock::TimePoint timestamp() const { return _timestamp; }

    /// The location in the view's coordinates; in the window's for none.
    DwPoint locationInView(const Ref<SysView>& view) const;
    DwPoint previousLocationInView(const Ref<SysView>& view) const;

    // Used by the window as the finger moves.
    void moveTo(DwPoint location, SysTouchPhase phase);
    void setTapCount(int count) { _tapCount = count; }
    /// In the window's coordinates.
    DwPoint windowLocation() const { return _location; }

    /// The recognisers that watch this touch, found when it began.
    const std::vector<Ref<SysGestureRecognizer>>& gestureRecognizers() const { return _recognizers; }
    void setGestureRecognizers(std::vector<Ref<SysGestureRecognizer>> recognizers) {
        _recognizers = std::move(recognizers);
    }
    /// False once a recogniser has cancelled the touch in its view: the view gets no more of it.
    bool isDeliveredToView() const { return _deliveredToView; }
    void setDeliveredToView(bool delivered) { _deliveredToView = delivered; }

private:
    DwPoint convertFromWindow(DwPoint point, const Ref<SysView>& view) const;

    WeakRef<SysWindow> _window;
    Ref<SysView> _view;
    DwPoint _location, _previous;
    SysTouchPhase _phase = SysTouchPhase::began;
    int _tapCount = 1;
    SysClock::TimePoint _timestamp;
    std::vector<Ref<SysGestureRecognizer>> _recognizers;
    bool _deliveredToView = true;
};

} // namespace ludora
