/*
 * Routes touches to gesture recognizers and settles which of them may act on a touch. `touchBegan`
 * gathers the recognizers from the touched view up through its superviews and stores them on the
 * touch; `touchChanged` feeds the same ones until the touch ends. Subclasses report progress
 * through `setState`, which consults the delegates, fails rivals, cancels the touches in their
 * views and sends the actions. Once its last touch is gone, a recognizer returns to possible, so a
 * failed or finished one sits out the rest of its gesture.
 */
#include "ludora/host/ui/SysGestureRecognizer.h"

#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>

namespace ludora {

void SysGestureRecognizer::setEnabled(bool enabled) {
    _enabled = enabled;
    // Written straight to `_state`, so no action is sent. The recognizer stays in this state until
    // its last touch is over.
    if (!enabled && _state != SysGestureRecognizerState::possible)
        _state = isActive() ? SysGestureRecognizerState::cancelled : SysGestureRecognizerState::failed;
}

std::size_t SysGestureRecognizer::numberOfTouches() const {
    return activeTouches().size();
}

SysTouchSet SysGestureRecognizer::activeTouches() const {
    SysTouchSet touches;
    // Touches are held weakly; those already gone are skipped.
    for (const WeakRef<SysTouch>& weak : _touches)
        if (Ref<SysTouch> touch = weak.lock())
            touches.push_back(touch);
    return touches;
}

DwPoint SysGestureRecognizer::locationInView(const Ref<SysView>& view) const {
    Ref<SysWindow> window = _window.lock();
    // Without a view or a living window the point stays in window coordinates.
    if (!view || !window)
        return _windowLocation;
    return window->convertPointToView(_windowLocation, view);
}

void SysGestureRecognizer::noteLocation() {
    SysTouchSet touches = activeTouches();
    // With no touches left the last location is kept, which also avoids dividing by zero below.
    if (touches.empty())
        return;
    DwPoint sum;
    for (const Ref<SysTouch>& touch : touches) {
        sum.x += touch->windowLocation().x;
        sum.y += touch->windowLocation().y;
    }
    // The mean of the touches: (10, 20) and (30, 40) give (20, 30).
    _windowLocation = {sum.x / double(touches.size()), sum.y / double(touches.size())};
}

void SysGestureRecognizer::touchBegan(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    std::vector<Ref<SysGestureRecognizer>> found;
    // Recognizers of the innermost view come first, so they are also the first to get the touch.
    for (Ref<SysView> view = touch->view(); view; view = view->superview())
        for (const Ref<SysGestureRecognizer>& recognizer : view->gestureRecognizers()) {
            if (!recognizer->_enabled)
                continue;
            Ref<SysGestureRecognizerDelegate> delegate = recognizer->delegate();
            // A delegate's refusal lasts for the whole touch, since later changes go only to the
            // recognizers stored here.
            if (delegate && !delegate->gestureRecognizerShouldReceiveTouch(*recognizer, *touch))
                continue;
            found.push_back(recognizer);
        }
    // The list must be on the touch, and the touch on every recognizer, before the first delivery:
    // a recognizer that starts at once looks up its rivals through them.
    touch->setGestureRecognizers(found);
    for (const Ref<SysGestureRecognizer>& recognizer : found) {
        recognizer->_touches.push_back(touch);
        recognizer->_window = touch->window();
    }
    for (const Ref<SysGestureRecognizer>& recognizer : found)
        recognizer->deliver(touch, event);
}

void SysGestureRecognizer::touchChanged(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    std::vector<Ref<SysGestureRecognizer>> recognizers = touch->gestureRecognizers();
    for (const Ref<SysGestureRecognizer>& recognizer : recognizers)
        recognizer->deliver(touch, event);
    if (touch->phase() != SysTouchPhase::ended && touch->phase() != SysTouchPhase::cancelled)
        return;
    // Touches are removed only after delivery, so an ending touch still counts in
    // `numberOfTouches` and in the location while its handler runs.
    for (const Ref<SysGestureRecognizer>& recognizer : recognizers) {
        std::erase_if(recognizer->_touches, [&](const WeakRef<SysTouch>& weak) {
            Ref<SysTouch> t = weak.lock();
            return !t || t == touch;
        });
        // With two fingers down, lifting one leaves the state as it is; only the last one resets
        // it.
        if (recognizer->_touches.empty()) {
            // The gesture is over, whichever way it went: ready for the next.
            recognizer->reset();
            recognizer->_state = SysGestureRecognizerState::possible;
        }
    }
}

void SysGestureRecognizer::deliver(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    // Possible, began and changed are the states in which touches still matter; any other ignores
    // them until the reset.
    bool continuing = _state == SysGestureRecognizerState::began || _state == SysGestureRecognizerState::changed;
    if (!_enabled || (_state != SysGestureRecognizerState::possible && !continuing))
        return;
    Ref<SysResponder> keep = self<SysResponder>();
    // Done before the handler, so that `locationInView` is up to date within it.
    noteLocation();
    SysTouchSet touches{touch};
    switch (touch->phase()) {
    case SysTouchPhase::began:
        touchesBeganWithEvent(touches, event);
        break;
    case SysTouchPhase::moved:
    case SysTouchPhase::stationary:
        touchesMovedWithEvent(touches, event);
        break;
    case SysTouchPhase::ended:
        touchesEndedWithEvent(touches, event);
        break;
    case SysTouchPhase::cancelled:
        touchesCancelledWithEvent(touches, event);
        break;
    }
}

// The defaults take the touches and do nothing with them (no passing up the chain).
void SysGestureRecognizer::touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {}
void SysGestureRecognizer::touchesMovedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {}
void SysGestureRecognizer::touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {}
// A gesture that never began fails and one under way is cancelled; `setState` sends no action for
// either.
void SysGestureRecognizer::touchesCancelledWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {
    if (_state == SysGestureRecognizerState::possible)
        setState(SysGestureRecognizerState::failed);
    else if (_state == SysGestureRecognizerState::began || _state == SysGestureRecognizerState::changed)
        setState(SysGestureRecognizerState::cancelled);
}

// One delegate's consent is enough. With no delegate on either side the two exclude each other.
bool SysGestureRecognizer::canRecognizeWith(SysGestureRecognizer& other) {
    Ref<SysGestureRecognizerDelegate> mine = delegate(), theirs = other.delegate();
    return (mine && mine->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other)) ||
           (theirs && theirs->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this));
}

void SysGestureRecognizer::setState(SysGestureRecognizerState state) {
    Ref<SysResponder> keep = self<SysResponder>();
    // Going from possible straight to ended covers gestures that are recognized in one step, and
    // they pass the same checks as those that begin.
    bool starting = _state == SysGestureRecognizerState::possible &&
                    (state == SysGestureRecognizerState::began || state == SysGestureRecognizerState::ended);
    std::vector<Ref<SysGestureRecognizer>> others;
    if (starting) {
        for (const Ref<SysTouch>& touch : activeTouches())
            for (const Ref<SysGestureRecognizer>& other : touch->gestureRecognizers())
                if (other.get() != this && std::find(others.begin(), others.end(), other) == others.end())
                    others.push_back(other);
        Ref<SysGestureRecognizerDelegate> mine = delegate();
        bool refused = mine && !mine->gestureRecognizerShouldBegin(*this);
        // A rival already active wins unless the two may run together.
        for (const Ref<SysGestureRecognizer>& other : others)
            refused = refused || (other->isActive() && !canRecognizeWith(*other));
        if (refused) {
            // A refused start ends here: no action is sent, and the rivals and the views' touches
            // are left alone.
            _state = SysGestureRecognizerState::failed;
            return;
        }
    }
    // Set before rivals fail and views are told, so that code called from there finds this
    // recognizer already started.
    _state = state;
    if (starting) {
        for (const Ref<SysGestureRecognizer>& other : others)
            if (other->_state == SysGestureRecognizerState::possible && !canRecognizeWith(*other))
                other->_state = SysGestureRecognizerState::failed;
        if (_cancelsTouchesInView)
            cancelTouchesInView();
    }
    // All three states send the same event bits; a handler tells them apart by reading the state.
    if (state == SysGestureRecognizerState::began || state == SysGestureRecognizerState::changed ||
        state == SysGestureRecognizerState::ended)
        _targets.send(keep, 1);
}

void SysGestureRecognizer::cancelTouchesInView() {
    for (const Ref<SysTouch>& touch : activeTouches()) {
        if (!touch->isDeliveredToView())
            continue;
        // Cleared before the call, so each touch is cancelled in its view only once. A control
        // under the finger then drops its highlight and sends touch cancel instead of touch up
        // inside.
        touch->setDeliveredToView(false);
        if (Ref<SysView> view = touch->view())
            view->touchesCancelledWithEvent({touch}, make<SysEvent>(SysTouchSet{touch}, SysClock::now()));
    }
}

} // namespace ludora
