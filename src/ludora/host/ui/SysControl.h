#pragma once

#include "ludora/host/ui/SysControlState.h"
#include "ludora/host/ui/SysTargetActions.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

/// What happens to a control, as bits; actions are registered for a set of them.
enum SysControlEvents : unsigned {
    SysControlEventTouchDown = 1 << 0,
    /// A touch down that is a second (or later) tap in quick succession.
    SysControlEventTouchDownRepeat = 1 << 1,
    SysControlEventTouchDragInside = 1 << 2,
    SysControlEventTouchDragOutside = 1 << 3,
    SysControlEventTouchDragEnter = 1 << 4,
    SysControlEventTouchDragExit = 1 << 5,
    SysControlEventTouchUpInside = 1 << 6,
    SysControlEventTouchUpOutside = 1 << 7,
    SysControlEventTouchCancel = 1 << 8,
    SysControlEventValueChanged = 1 << 12,
    SysControlEventEditingDidBegin = 1 << 16,
    SysControlEventEditingChanged = 1 << 17,
    SysControlEventEditingDidEnd = 1 << 18,
    SysControlEventEditingDidEndOnExit = 1 << 19,
    SysControlEventAllTouchEvents = 0x0FFF,
    SysControlEventAllEditingEvents = 0xF0000,
    SysControlEventAllEvents = 0xFFFFFFFF,
};

/// How a control's content sits in its bounds.
enum class SysControlContentHorizontalAlignment { center = 0, left = 1, right = 2, fill = 3 };
enum class SysControlContentVerticalAlignment { center = 0, top = 1, bottom = 2, fill = 3 };

/// A view that turns touches into actions: it tracks one touch from down to up, is highlighted
/// while the touch is inside, and sends the actions registered for each event with itself as the
/// sender. Bare, it draws nothing and serves as a clear overlay that catches taps.
///
/// A touch counts as inside while it is within `touchSlop` points of the bounds, so a finger that
/// strays a little, or a touch that a superview's hit test hands over from just outside, still ends
/// inside. A disabled control takes no touches: they reach what lies beneath.
class SysControl : public SysView {
public:
    using SysView::SysView;

    static constexpr double touchSlop = 20;

    // State.
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    /// Called as a tracked touch enters and leaves the control, and when it ends.
    virtual void setHighlighted(bool highlighted);
    /// The state bits: highlighted, disabled and selected over normal (0).
    unsigned state() const;
    bool isTracking() const { return _tracking; }
    /// Whether the tracked touch is inside now.
    bool isTouchInside() const { return _touchInside; }

    SysControlContentHorizontalAlignment contentHorizontalAlignment() const { return _horizontalAlignment; }
    void setContentHorizontalAlignment(SysControlContentHorizontalAlignment alignment);
    SysControlContentVerticalAlignment contentVerticalAlignment() const { return _verticalAlignment; }
    void setContentVerticalAlignment(SysControlContentVerticalAlignment alignment);

    // Targets and actions. Targets are not owned.
    /// An action that takes the sender: declare it as `SysAction<Ref<SysButton>>` (or any base of
    /// the control's class) and register its handler on the target with `handleAction`.
    template <class Sender>
    void addTargetActionForControlEvents(const Ref<SysResponder>& target, const SysAction<Ref<Sender>>& action,
                                         unsigned events) {
        _targets.add(target, action, events);
    }
    void addTargetActionForControlEvents(const Ref<SysResponder>& target, const SysAction<>& action, unsigned events) {
        _targets.add(target, action, events);
    }
    /// A null target removes from every target, a null action every action of the target.
    void removeTargetActionForControlEvents(const SysResponder* target, const SysActionKey* action,
                                            unsigned events = SysControlEventAllEvents) {
        _targets.remove(target, action, events);
    }
    std::vector<Ref<SysResponder>> allTargets() const { return _targets.allTargets(); }
    unsigned allControlEvents() const { return _targets.allEvents(); }
    /// Sends the actions registered for any of `events`; the control stays alive meanwhile.
    void sendActionsForControlEvents(unsigned events);

    // Tracking, for subclasses. Begin comes once; continue any number of times; then end or cancel.
    /// False stops the tracking (the touch still ends the control's events).
    virtual bool beginTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);
    /// False stops the tracking.
    virtual bool continueTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);
    virtual void endTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);
    virtual void cancelTrackingWithEvent(const Ref<SysEvent>& event);

    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    Ref<SysView> hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) override;

    unsigned accessibilityTraits() const override;

protected:
    /// Whether a point of the control's coordinates counts as inside for a tracked touch.
    bool isPointInsideForTracking(DwPoint point) const;
    /// Called after the state bits changed; the default asks for drawing.
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    Ref<SysTouch> trackedTouchIn(const SysTouchSet& touches) const;

    SysTargetActions _targets;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _tracking = false;
    bool _touchInside = false;
    WeakRef<SysTouch> _trackedTouch;
    SysControlContentHorizontalAlignment _horizontalAlignment = SysControlContentHorizontalAlignment::center;
    SysControlContentVerticalAlignment _verticalAlignment = SysControlContentVerticalAlignment::center;
};

} // namespace ludora
