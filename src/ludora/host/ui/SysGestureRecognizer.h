#pragma once

#include "ludora/host/ui/SysTargetActions.h"
#include "ludora/host/ui/SysTouch.h"

#include <vector>

namespace ludora {

class SysGestureRecognizer;

enum class SysGestureRecognizerState {
    possible = 0,
    began = 1,
    changed = 2,
    ended = 3, ///< also "recognised", for a gesture that happens at once
    cancelled = 4,
    failed = 5,
};

/// What a recogniser asks of its delegate; every answer has a default.
class SysGestureRecognizerDelegate {
public:
    virtual ~SysGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(SysGestureRecognizer&) { return true; }
    /// Whether both may be recognised from the same touches; either side's yes is enough.
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(SysGestureRecognizer&,
                                                                                     SysGestureRecognizer&) {
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(SysGestureRecognizer&, SysTouch&) { return true; }
};

/// Watches the touches that begin on its view or the view's subviews, beside the views that get
/// them, and sends its actions when it recognises its gesture. Once it has, other recognisers of
/// those touches fail unless simultaneous recognition is allowed, and, with `cancelsTouchesInView`,
/// the view that was touched gets those touches cancelled and no more of them.
/// A view owns its recognisers; a recogniser's targets and delegate are not owned.
class SysGestureRecognizer : public SysResponder {
public:
    SysGestureRecognizerState state() const { return _state; }
    Ref<SysView> view() const { return _view.lock(); }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return _cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { _cancelsTouchesInView = cancels; }
    Ref<SysGestureRecognizerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<SysGestureRecognizerDelegate> delegate) { _delegate = std::move(delegate); }

    /// An action that takes the recogniser, declared as `SysAction<Ref<SysSwipeGestureRecognizer>>`
    /// (or a base class).
    template <class Sender>
    void addTargetAction(const Ref<SysResponder>& target, const SysAction<Ref<Sender>>& action) {
        _targets.add(target, action, 1);
    }
    void addTargetAction(const Ref<SysResponder>& target, const SysAction<>& action) {
        _targets.add(target, action, 1);
    }

    /// Where the gesture is: the centre of its touches, in `view`'s coordinates (the window's for
    /// none). It stays readable after the touches have ended.
    virtual DwPoint locationInView(const Ref<SysView>& view) const;
    /// The same in the recogniser's own view's coordinates.
    DwPoint centroid() const { return locationInView(view()); }
    std::size_t numberOfTouches() const;

    // Used by views and windows.
    void attachToView(const Ref<SysView>& view) { _view = view; }
    /// Hands a touch that just began to the recognisers of its view and of that view's superviews.
    static void touchBegan(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);
    /// Hands a moved, ended or cancelled touch to the recognisers that watch it.
    static void touchChanged(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);

protected:
    // A subclass reads the touches and moves the state.
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    /// Back to the start, once all its touches have ended.
    virtual void reset() {}
    /// Moves to `state`: on to began or ended only when the delegate and the other recognisers let
    /// it (else it fails), and sends the actions on began, changed and ended.
    void setState(SysGestureRecognizerState state);
    /// The touches it watches that are still down.
    SysTouchSet activeTouches() const;

private:
    bool isActive() const {
        return _state == SysGestureRecognizerState::began || _state == SysGestureRecognizerState::changed ||
               _state == SysGestureRecognizerState::ended;
    }
    bool canRecognizeWith(SysGestureRecognizer& other);
    void deliver(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);
    void cancelTouchesInView();
    void noteLocation();

    WeakRef<SysView> _view;
    WeakRef<SysGestureRecognizerDelegate> _delegate;
    SysTargetActions _targets;
    SysGestureRecognizerState _state = SysGestureRecognizerState::possible;
    bool _enabled = true;
    bool _cancelsTouchesInView = true;
    std::vector<WeakRef<SysTouch>> _touches;
    WeakRef<SysWindow> _window;
    DwPoint _windowLocation;
};

} // namespace ludora
