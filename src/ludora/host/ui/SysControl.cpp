/*
 * Turns the life of one touch into highlight changes, tracking hooks and control events. A touch
 * is adopted on its way down and held weakly; moves, the end and cancellation are then heeded for
 * that touch alone. Each handler brings the control's own fields up to date before it calls a hook
 * or sends actions, so the code called can read them. Changes of the enabled, selected and
 * highlighted flags all pass through `stateDidChange`, where a subclass can refresh its look.
 */
#include "ludora/host/ui/SysControl.h"

#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTouch.h"

namespace ludora {

void SysControl::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // A control disabled under a finger must not stay lit. `_enabled` is already false here, so an
    // override of `setHighlighted` sees the new state.
    if (!enabled && _highlighted)
        setHighlighted(false);
    stateDidChange();
}

void SysControl::setSelected(bool selected) {
    if (selected == _selected)
        return;
    _selected = selected;
    stateDidChange();
}

void SysControl::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    stateDidChange();
}

// A highlighted and selected control that is enabled answers 1 | 4 = 5.
unsigned SysControl::state() const {
    unsigned s = SysControlStateNormal;
    if (_highlighted)
        s |= SysControlStateHighlighted;
    if (!_enabled)
        s |= SysControlStateDisabled;
    if (_selected)
        s |= SysControlStateSelected;
    return s;
}

void SysControl::setContentHorizontalAlignment(SysControlContentHorizontalAlignment alignment) {
    _horizontalAlignment = alignment;
    setNeedsLayout();
}

void SysControl::setContentVerticalAlignment(SysControlContentVerticalAlignment alignment) {
    _verticalAlignment = alignment;
    setNeedsLayout();
}

void SysControl::sendActionsForControlEvents(unsigned events) {
    // The strong reference is both the sender handed to the actions and what keeps the control
    // alive if a handler drops the last other one.
    Ref<SysResponder> keep = self<SysResponder>();
    _targets.send(keep, events);
}

bool SysControl::beginTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) {
    // True by default, so that a subclass overriding only the continue or end hook still has it
    // called.
    return true;
}

bool SysControl::continueTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) {
    return true;
}

void SysControl::endTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) {}

void SysControl::cancelTrackingWithEvent(const Ref<SysEvent>&) {}

bool SysControl::isPointInsideForTracking(DwPoint point) const {
    // The negative inset widens the bounds on every side: with bounds 100 wide from 0, x = 110 and
    // x = -15 are inside, x = 125 is not.
    return bounds().standardized().insetBy(-touchSlop, -touchSlop).contains(point);
}

Ref<SysTouch> SysControl::trackedTouchIn(const SysTouchSet& touches) const {
    Ref<SysTouch> tracked = _trackedTouch.lock();
    for (const Ref<SysTouch>& touch : touches)
        if (touch == tracked)
            return touch;
    return nullptr;
}

void SysControl::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    // A second finger is ignored while the first is still tracked.
    if (touches.empty() || !_enabled || _trackedTouch.lock())
        return;
    Ref<SysView> keep = self<SysView>();
    Ref<SysTouch> touch = touches.front();
    _trackedTouch = touch;
    _touchInside = true;
    setHighlighted(true);
    // The answer governs only the later hooks; touch events go on being sent even after false.
    _tracking = beginTrackingWithTouchWithEvent(touch, event);
    unsigned events = SysControlEventTouchDown;
    if (touch->tapCount() > 1)
        events |= SysControlEventTouchDownRepeat;
    // A second quick tap sends both bits at once, 1 | 2 = 3.
    sendActionsForControlEvents(events);
}

void SysControl::touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    Ref<SysTouch> touch = trackedTouchIn(touches);
    if (!touch)
        return;
    Ref<SysView> keep = self<SysView>();
    bool inside = isPointInsideForTracking(touch->locationInView(keep));
    unsigned events;
    // A crossing sends enter or exit in place of the inside or outside event. With bounds 100 wide
    // from 0, moves to x = 110, 125, 130 and 115 send drag inside, exit, outside and enter.
    if (inside != _touchInside) {
        _touchInside = inside;
        setHighlighted(inside);
        events = inside ? SysControlEventTouchDragEnter : SysControlEventTouchDragExit;
    } else {
        events = inside ? SysControlEventTouchDragInside : SysControlEventTouchDragOutside;
    }
    if (_tracking)
        _tracking = continueTrackingWithTouchWithEvent(touch, event);
    sendActionsForControlEvents(events);
}

void SysControl::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    Ref<SysTouch> touch = trackedTouchIn(touches);
    if (!touch)
        return;
    Ref<SysView> keep = self<SysView>();
    // Tested afresh, since the touch may end somewhere other than its last move.
    bool inside = isPointInsideForTracking(touch->locationInView(keep));
    // Let go before the hook and the actions run, so that the control can already take another
    // touch.
    _trackedTouch.reset();
    _touchInside = inside;
    if (_tracking) {
        _tracking = false;
        endTrackingWithTouchWithEvent(touch, event);
    }
    setHighlighted(false);
    sendActionsForControlEvents(inside ? SysControlEventTouchUpInside : SysControlEventTouchUpOutside);
    // Cleared only after the send, so that a handler asking `isTouchInside` learns where the touch
    // ended.
    _touchInside = false;
}

void SysControl::touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    Ref<SysTouch> touch = trackedTouchIn(touches);
    if (!touch)
        return;
    Ref<SysView> keep = self<SysView>();
    _trackedTouch.reset();
    _touchInside = false;
    if (_tracking) {
        _tracking = false;
        cancelTrackingWithEvent(event);
    }
    setHighlighted(false);
    // Cancellation sends neither up event, so an action registered for touch up inside does not
    // fire.
    sendActionsForControlEvents(SysControlEventTouchCancel);
}

Ref<SysView> SysControl::hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) {
    // The subviews are not asked either: disabling a control takes everything within it out of hit
    // testing.
    if (!_enabled)
        return nullptr;
    return SysView::hitTestWithEvent(point, event);
}

unsigned SysControl::accessibilityTraits() const {
    unsigned traits = SysView::accessibilityTraits();
    if (_selected)
        traits |= SysAccessibilityTraitSelected;
    return traits;
}

} // namespace ludora
