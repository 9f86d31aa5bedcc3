/*
 * Hosts a tree of views on the screen: it tracks the windows and the key window, composes frames
 * into one buffer and routes input. requestRender() and addDamage() note work and call the
 * handler; render() later lays out, redraws, follows the animations and composes the damaged area,
 * in that order. A touch that a view takes is kept in _touches by its ID from down to up or
 * cancel. Its changes go to the gesture recognisers, then to observing views, then to the view it
 * began on, and an earlier one can keep it from a later one.
 */
#include "ludora/host/ui/SysWindow.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysGestureRecognizer.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIGeometry.h"
#include "ludora/host/ui/SysUndoManager.h"
#include "ludora/host/ui/SysViewAnimator.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysViewRenderer.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// The list is never destroyed, so code running at program exit can still use it. Its references
// are weak: being listed does not keep a window alive.
std::vector<WeakRef<SysWindow>>& allWindows() {
    static auto* windows = new std::vector<WeakRef<SysWindow>>();
    return *windows;
}

WeakRef<SysWindow>& theKeyWindow() {
    static auto* window = new WeakRef<SysWindow>();
    return *window;
}

/// Taps closer than this in time and place count as one multiple tap.
constexpr double multipleTapSeconds = 0.35;
// Measured in window coordinates, from where the last touch went up to where the new one comes
// down.
constexpr double multipleTapDistance = 20;

} // namespace

SysWindow::SysWindow()
    : SysWindow(SysScreen::mainScreenBounds()) {}

SysWindow::SysWindow(const DwRect& frame)
    : SysView(frame) {
    setOpaque(false);
}

SysWindow::~SysWindow() = default;

void SysWindow::registerWindow() {
    auto& windows = allWindows();
    // Dead entries are cleared out here, so the list does not grow as windows come and go.
    // Duplicates are not looked for; makeKeyWindow() checks before it calls.
    std::erase_if(windows, [](const WeakRef<SysWindow>& w) { return w.expired(); });
    windows.push_back(std::static_pointer_cast<SysWindow>(self<SysView>()));
}

std::vector<Ref<SysWindow>> SysWindow::windows() {
    std::vector<Ref<SysWindow>> result;
    for (const WeakRef<SysWindow>& weak : allWindows())
        if (Ref<SysWindow> window = weak.lock())
            result.push_back(window);
    return result;
}

Ref<SysWindow> SysWindow::keyWindow() {
    return theKeyWindow().lock();
}

void SysWindow::makeKeyWindow() {
    Ref<SysWindow> me = std::static_pointer_cast<SysWindow>(self<SysView>());
    auto& windows = allWindows();
    bool known =
        std::any_of(windows.begin(), windows.end(), [&](const WeakRef<SysWindow>& w) { return w.lock() == me; });
    if (!known)
        registerWindow();
    Ref<SysWindow> previous = theKeyWindow().lock();
    if (previous == me)
        return;
    // Changed before either notification, so an observer of the resignation already gets the new
    // window from keyWindow().
    theKeyWindow() = me;
    SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
    if (previous)
        center.post(SysWindowDidResignKeyNotification, previous);
    center.post(SysWindowDidBecomeKeyNotification, me);
}

void SysWindow::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
    requestRender();
}

bool SysWindow::isKeyWindow() const {
    return theKeyWindow().lock().get() == this;
}

Ref<SysUndoManager> SysWindow::undoManager() const {
    if (!_undoManager)
        _undoManager = make<SysUndoManager>();
    return _undoManager;
}

// Drawing

void SysWindow::requestRender() {
    if (_renderRequested)
        return;
    // Set before the handler is called, so a request from inside it returns at once. The handler
    // is not called again until render() has cleared the flag.
    _renderRequested = true;
    if (_needsRenderHandler) {
        auto handler = _needsRenderHandler; // the handler may replace itself
        handler();
    }
}

void SysWindow::addDamage(const DwRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The damage is one rectangle, so distant changes cover what lies between them: 10 by 10 areas
    // at (0, 0) and (90, 90) become 100 by 100.
    _damage = _damage ? SysUnion(*_damage, rect) : rect.standardized();
    requestRender();
}

void SysWindow::animationStarted(const Ref<SysView>& view) {
    for (const WeakRef<SysView>& weak : _animating)
        if (weak.lock() == view)
            return;
    // The area before the first frame is noted, so render() can also repaint the place the view
    // moves away from.
    if (view->_animator)
        view->_animator->lastArea = view->screenArea(true);
    _animating.push_back(view);
    requestRender();
}

SysWindow::RenderResult SysWindow::render() {
    if (!_renderRequested && !_damage)
        return {};
    Ref<SysView> keep = self<SysView>();
    _renderRequested = false;
    // Layout may ask for layout again. Four rounds bound a view that does so each time; what
    // remains is carried to the next frame by _renderRequested.
    for (int round = 0; round < 4 && (_needsLayout || _descendantNeedsLayout); ++round)
        layoutIfNeeded();

    double scale = SysScreen::mainScreenScale();
    DwSize screen = SysScreen::mainScreenBounds().size;
    if (!_buffer || _buffer->size() != screen || _buffer->scale() != scale) {
        _buffer = DwContext::createBitmap(screen, scale);
        // A new buffer holds nothing of the last frame, so the whole screen has to be composed.
        _damage = DwRect{0, 0, screen.width, screen.height};
    }
    SysViewRenderer::display(*this, scale);

    bool stillAnimating = false;
    SysClock::TimePoint now = SysClock::now();
    std::vector<WeakRef<SysView>> animating;
    for (const WeakRef<SysView>& weak : _animating) {
        Ref<SysView> view = weak.lock();
        // A view that is gone, has lost its animator or now sits in another window drops out of
        // the list.
        if (!view || !view->_animator || view->window().get() != this)
            continue;
        DwRect area = view->screenArea(true);
        // Old and new places are both repainted: a view 50 wide that moves from x 0 to x 10
        // damages 0 to 60.
        addDamage(SysUnion(area, view->_animator->lastArea));
        view->_animator->lastArea = area;
        if (view->_animator->isActive(now)) {
            animating.push_back(view);
            stillAnimating = true;
        } else {
            // The ended animation has had its area damaged just above, so this frame still paints
            // its last state before the view leaves the list.
            view->_animator->prune(now);
        }
    }
    _animating = std::move(animating);

    RenderResult result;
    if (_damage && _buffer) {
        DwRect area = _damage->intersection({0, 0, screen.width, screen.height}).integral();
        if (area.width() > 0 && area.height() > 0) {
            _buffer->saveState();
            _buffer->clipToRect(area);
            // Cleared first because the window is not opaque: translucent contents would otherwise
            // build up over the last frame's.
            _buffer->clearRect(area);
            SysViewRenderer::compose(*_buffer, *this, area);
            _buffer->restoreState();
            result = {true, area};
        }
    }
    _damage.reset();
    // Drawing may have asked for more; an animation needs the next frame anyway.
    _renderRequested = stillAnimating || _needsLayout || _descendantNeedsLayout || _descendantNeedsDisplay;
    return result;
}

// Input

DwPoint SysWindow::windowPointForScreenPoint(DwPoint point) const {
    // The inverse of the way to the screen: in an untransformed window placed at x 100, screen x
    // 130 is 30.
    return SysInvert(transformToSuperview(false)).apply(point);
}

DwPoint SysWindow::screenPointForWindowPoint(DwPoint point) const {
    return transformToSuperview(false).apply(point);
}

bool SysWindow::sendInputEvent(const SysInputEvent& event) {
    // Handlers may close the window; this reference keeps it until the event is done.
    Ref<SysView> keep = self<SysView>();
    if (event.isTouch())
        return sendTouchEvent(event);
    switch (event.kind) {
    case SysInputEvent::Kind::wheel: {
        // The wheel goes to the view under the pointer, while keys and text go to the first
        // responder wherever the pointer is.
        Ref<SysView> hit = hitTestWithEvent(windowPointForScreenPoint(event.location), nullptr);
        return hit && hit->handleWheel(event);
    }
    case SysInputEvent::Kind::keyDown:
    case SysInputEvent::Kind::keyUp:
    case SysInputEvent::Kind::text:
    case SysInputEvent::Kind::markedText: {
        Ref<SysResponder> first = firstResponder();
        if (!first)
            return false;
        if (event.kind == SysInputEvent::Kind::text)
            return first->handleText(event.text);
        if (event.kind == SysInputEvent::Kind::markedText)
            return first->handleMarkedText(event.text);
        return event.kind == SysInputEvent::Kind::keyDown ? first->handleKeyDown(event) : first->handleKeyUp(event);
    }
    default:
        return false;
    }
}

bool SysWindow::passesTouchesThrough(const Ref<SysView>& hit) const {
    // The window, and a root controller's view, without a colour of their own are clear glass
    // over the game.
    bool clear = !hit->backgroundColor() || hit->backgroundColor()->alpha() <= 0;
    if (!clear)
        return false;
    // isViewLoaded() is asked first, since view() would load the view just to compare it.
    return hit.get() == this ||
           (_rootViewController && _rootViewController->isViewLoaded() && hit == _rootViewController->view());
}

bool SysWindow::sendTouchEvent(const SysInputEvent& event) {
    // A touch that began while touches were ignored is swallowed to its end, by nobody.
    if (_ignoredTouches.count(event.touchID)) {
        // Anything but a move frees the ID. An up or cancel is still swallowed below, while a new
        // down goes on as a fresh touch.
        if (event.kind != SysInputEvent::Kind::touchMove)
            _ignoredTouches.erase(event.touchID);
        if (event.kind != SysInputEvent::Kind::touchDown)
            return true;
    }
    // Only a new down is tested, so touches already under way still get their moves and their end.
    if (event.kind == SysInputEvent::Kind::touchDown && SysApplication::isIgnoringInteractionEvents() &&
        !_touches.count(event.touchID)) {
        _ignoredTouches.insert(event.touchID);
        return true;
    }
    DwPoint point = windowPointForScreenPoint(event.location);
    auto found = _touches.find(event.touchID);
    if (event.kind == SysInputEvent::Kind::touchDown) {
        if (found != _touches.end()) { // a down without its up: the old touch is over
            SysInputEvent cancel = event;
            cancel.kind = SysInputEvent::Kind::touchCancel;
            // This erases the entry, so `found` is no longer valid and is not used again for a
            // down.
            sendTouchEvent(cancel);
        }
        Ref<SysView> hit = hitTestWithEvent(point, make<SysEvent>(SysTouchSet{}, SysClock::now()));
        // Nothing is stored for such a touch, so its moves and its up return false as well.
        if (!hit || passesTouchesThrough(hit))
            return false;
        if (blockedByExclusiveTouch(hit)) {
            // Remembered as ignored, so the rest of the touch is swallowed too and not reported as
            // unhandled.
            _ignoredTouches.insert(event.touchID);
            return true;
        }
        auto touch = make<SysTouch>(std::static_pointer_cast<SysWindow>(self<SysView>()), hit, point);
        // After a single tap that ended at (100, 100), a down 0.2 seconds later at (110, 105) is
        // about 11 away and gets a count of 2. Too late or too far, the touch keeps the count it
        // was made with.
        if (_lastTap && SysDuration(SysClock::now() - _lastTap->time).count() < multipleTapSeconds &&
            std::hypot(point.x - _lastTap->location.x, point.y - _lastTap->location.y) < multipleTapDistance)
            touch->setTapCount(_lastTap->count + 1);
        // Stored before anyone is told, so a handler that calls cancelAllTouches() finds this
        // touch.
        _touches[event.touchID] = touch;
        auto began = make<SysEvent>(SysTouchSet{touch}, SysClock::now());
        SysGestureRecognizer::touchBegan(touch, began);
        if (!offerTouchToObservers(touch, began) && touch->isDeliveredToView())
            hit->touchesBeganWithEvent({touch}, began);
        return true;
    }
    if (found == _touches.end())
        return false; // a pointer moving with no button down, or an up of a touch no view took
    Ref<SysTouch> touch = found->second;
    Ref<SysView> view = touch->view();
    auto ev = make<SysEvent>(SysTouchSet{touch}, SysClock::now());
    // Recognisers see each change first: one may cancel the touch in its view.
    switch (event.kind) {
    case SysInputEvent::Kind::touchMove:
        touch->moveTo(point, SysTouchPhase::moved);
        SysGestureRecognizer::touchChanged(touch, ev);
        if (!offerTouchToObservers(touch, ev) && touch->isDeliveredToView())
            view->touchesMovedWithEvent({touch}, ev);
        break;
    case SysInputEvent::Kind::touchUp:
        touch->moveTo(point, SysTouchPhase::ended);
        // Taken out before delivery, so a handler that cancels all touches does not end this one
        // twice. `touch` keeps the object alive.
        _touches.erase(found);
        _lastTap = LastTap{point, touch->timestamp(), touch->tapCount()};
        SysGestureRecognizer::touchChanged(touch, ev);
        if (!offerTouchToObservers(touch, ev) && touch->isDeliveredToView())
            view->touchesEndedWithEvent({touch}, ev);
        break;
    default:
        // A cancelled touch leaves _lastTap alone, so it does not count as a tap.
        touch->moveTo(point, SysTouchPhase::cancelled);
        _touches.erase(found);
        SysGestureRecognizer::touchChanged(touch, ev);
        if (!offerTouchToObservers(touch, ev) && touch->isDeliveredToView())
            view->touchesCancelledWithEvent({touch}, ev);
        break;
    }
    return true;
}

bool SysWindow::blockedByExclusiveTouch(const Ref<SysView>& hit) const {
    // While a view that wants its touch alone is touched, other views get no new touch; nor does
    // such a view while others are touched.
    if (_touches.empty())
        return false;
    // Some touch is under way here, so a view that wants its touch alone gets no further one, even
    // if the first is its own.
    if (hit->isExclusiveTouch())
        return true;
    return std::any_of(_touches.begin(), _touches.end(), [](const auto& entry) {
        Ref<SysView> view = entry.second->view();
        return view && view->isExclusiveTouch();
    });
}

// True means an observer has the touch and the caller must not pass it to the view. Once an
// observer takes a touch, later changes go straight to it, whatever it then answers.
bool SysWindow::offerTouchToObservers(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    bool over = touch->phase() == SysTouchPhase::ended || touch->phase() == SysTouchPhase::cancelled;
    if (auto captor = _touchCaptors.find(touch.get()); captor != _touchCaptors.end()) {
        Ref<SysView> view = captor->second;
        // The map is keyed by the touch's address, so the entry must go with the touch's last
        // event; `view` holds the observer for that final call.
        if (over)
            _touchCaptors.erase(captor);
        view->observeTouchWithEvent(touch, event);
        return true;
    }
    std::vector<Ref<SysView>> chain;
    // Gathered before anyone is called, since an observer may change the superviews. The order is
    // innermost first, and the window itself is left out.
    for (Ref<SysView> v = touch->view(); v && v.get() != this; v = v->superview())
        chain.push_back(v);
    for (const Ref<SysView>& observer : chain) {
        bool takes = observer->observeTouchWithEvent(touch, event);
        // A touch that is over cannot be captured, as no later event would come to release it.
        if (!takes || over)
            continue;
        _touchCaptors[touch.get()] = observer;
        // The view it began on hears no more of it, once (a recogniser may have told it already).
        if (touch->phase() != SysTouchPhase::began && touch->isDeliveredToView()) {
            // A touch taken at its start needs no cancel: returning true keeps its beginning from
            // the view.
            touch->setDeliveredToView(false);
            touch->view()->touchesCancelledWithEvent({touch}, event);
        }
        return true;
    }
    return false;
}

void SysWindow::cancelAllTouches() {
    // The IDs are copied, because handlers may change _touches during the loop; each is looked up
    // again and skipped if gone. Touches in _ignoredTouches are left as they are.
    std::vector<int> ids;
    for (const auto& [id, touch] : _touches)
        ids.push_back(id);
    for (int id : ids) {
        SysInputEvent cancel;
        cancel.kind = SysInputEvent::Kind::touchCancel;
        cancel.touchID = id;
        if (auto found = _touches.find(id); found != _touches.end()) {
            Ref<SysTouch> touch = found->second;
            // No new place came with the cancel, so the touch ends where it last was.
            touch->moveTo(touch->windowLocation(), SysTouchPhase::cancelled);
            _touches.erase(found);
            auto ev = make<SysEvent>(SysTouchSet{touch}, SysClock::now());
            SysGestureRecognizer::touchChanged(touch, ev);
            if (!offerTouchToObservers(touch, ev) && touch->isDeliveredToView())
                touch->view()->touchesCancelledWithEvent({touch}, ev);
        }
    }
}

} // namespace ludora
