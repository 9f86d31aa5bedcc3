/*
 * Turns finger, wheel and key input and calls from code into changes of the bounds' origin, then
 * reports them to a delegate and to two indicator bars. A finger drags the offset directly;
 * letting go, a key or an animated call gives each axis its own motion, which a timer steps until
 * both have ended. Positions come from the time since a motion began, so late steps change
 * smoothness but not the path. Input handlers stop the running motion before they set the offset
 * or start another, since all of them share the motion, timer and indicator state. The wheel moves
 * the offset at once and uses a second timer to notice its end.
 */
#include "ludora/host/ui/SysScrollView.h"

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTouch.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ludora {

namespace {

/// How far a finger moves before it moves the content rather than what it touched.
constexpr double dragThreshold = 10;
/// Content dragged past an end moves this much of the finger's way.
constexpr double rubberBand = 0.5;
/// A glide loses speed as e^(-rate × seconds).
constexpr double glideRate = 2.0;
/// Slower releases do not glide; a glide stops below the resting speed.
constexpr double minimumGlideSpeed = 60;
constexpr double restingSpeed = 10;
/// The stiffness of the critically damped spring that brings the content back from past an end.
constexpr double springRate = 14;
// The wait before the next step, not a time that motions count with: they read the clock, so a
// late step lands where the content should be by then.
constexpr double stepSeconds = 1.0 / 60;
constexpr double animationSeconds = 0.3;
constexpr double keyAnimationSeconds = 0.2;
constexpr double wheelPauseSeconds = 0.15;
// One arrow press moves this far. A page press leaves the same amount of the old page in view.
constexpr double keyLine = 40;
constexpr double indicatorThickness = 5;
constexpr double indicatorMargin = 2;
constexpr double minimumIndicatorLength = 20;

// Negative when `start` lies after `now`.
double secondsSince(SysClock::TimePoint start, SysClock::TimePoint now) {
    return SysDuration(now - start).count();
}

/// The bar that shows where the visible part lies, drawn while the content moves.
class SysScrollIndicator : public SysView {
public:
    // Touches must reach the content under the bar, so it takes none. The high z position draws it
    // over ordinary subviews, which are its siblings in the scroll view.
    SysScrollIndicator() {
        setUserInteractionEnabled(false);
        setOpaque(false);
        layer().setZPosition(10000);
    }
    void drawRect(const DwRect&) override {
        Ref<DwContext> context = DwContext::current();
        // Half the shorter side as radius gives round ends whichever way the bar lies: 5 by 100
        // gets a radius of 2.5.
        DwRect b = bounds();
        DwPath path;
        path.addRoundedRect(b, std::min(b.width(), b.height()) / 2);
        context->setFillColor(DwColor::grey(0, 0.45));
        context->fillPath(path);
    }
};

} // namespace

SysScrollView::SysScrollView()
    : SysScrollView(DwRect{}) {}

SysScrollView::SysScrollView(const DwRect& frame)
    : SysView(frame) {
    // Content is usually larger than the view, and subviews outside the bounds would otherwise be
    // drawn over the neighbours.
    setClipsToBounds(true);
}

SysScrollView::~SysScrollView() {
    _stepTimer.cancel();
    _wheelTimer.cancel();
}

// Offsets

void SysScrollView::setContentOffset(DwPoint offset) {
    // Only the origin changes. The offset is not limited here, so callers that need it within the
    // ends pass it through `clampedOffset` first.
    DwRect b = bounds();
    setBounds({offset.x, offset.y, b.size.width, b.size.height});
}

void SysScrollView::setBounds(const DwRect& bounds) {
    // The old bounds are read before the base call and compared with what it stored, so the
    // delegate hears only of real moves. A change of size alone just places the indicators again.
    DwRect old = this->bounds();
    SysView::setBounds(bounds);
    if (this->bounds().origin != old.origin) {
        setNeedsLayout();
        updateIndicators();
        if (Ref<SysScrollViewDelegate> delegate = lockedDelegate()) {
            // The delegate may drop the last reference to this view during the call; `keep` holds
            // it until the call returns.
            Ref<SysScrollView> keep = self<SysScrollView>();
            delegate->scrollViewDidScroll(keep);
        }
    } else if (this->bounds().size != old.size) {
        updateIndicators();
    }
}

void SysScrollView::setContentOffsetAnimated(DwPoint offset, bool animated) {
    // A motion cut short here never finishes, so its indicators go now or they would stay.
    const bool wasMoving = _motionX.kind != AxisMotion::Kind::none || _motionY.kind != AxisMotion::Kind::none;
    // Has to come after `wasMoving` is read, because it clears both motions.
    stopMotion();
    DwPoint now = contentOffset();
    if (!animated) {
        setContentOffset(offset);
        if (wasMoving)
            hideIndicators();
        return;
    }
    // An axis with less than 0.01 to go gets no motion, so a purely vertical scroll leaves x
    // alone. Two empty motions must not reach `startMotion`, which would report the end of an
    // animation that did not take place.
    AxisMotion x = easeTo(now.x, offset.x, animationSeconds), y = easeTo(now.y, offset.y, animationSeconds);
    if (x.kind == AxisMotion::Kind::none && y.kind == AxisMotion::Kind::none) {
        if (wasMoving)
            hideIndicators();
        return; // already there: nothing moves and nothing ends
    }
    showIndicators();
    startMotion(x, y, MotionEnd::scrollingAnimation);
}

void SysScrollView::setContentSize(DwSize size) {
    // The offset stays where it is, even if the content has become too short for it.
    _contentSize = size;
    updateIndicators();
}

void SysScrollView::setContentInset(const DwEdgeInsets& insets) {
    _contentInset = insets;
    updateIndicators();
}

void SysScrollView::setScrollIndicatorInsets(const DwEdgeInsets& insets) {
    _scrollIndicatorInsets = insets;
    updateIndicators();
}

void SysScrollView::setScrollEnabled(bool enabled) {
    // Checked when a touch begins and when a drag would start, so a drag or glide already under
    // way goes on.
    _scrollEnabled = enabled;
}

DwPoint SysScrollView::minimumContentOffset() const {
    return {-_contentInset.left, -_contentInset.top};
}

DwPoint SysScrollView::maximumContentOffset() const {
    // The lower bound keeps the maximum from falling below the minimum, which `std::clamp`
    // requires. With insets of 20 above and 50 below in a view 400 high, content of 1000 gives
    // 1000 + 50 - 400 = 650; content of 100 would give -250 and gets -20.
    DwPoint low = minimumContentOffset();
    DwSize size = bounds().size;
    return {std::max(low.x, _contentSize.width + _contentInset.right - size.width),
            std::max(low.y, _contentSize.height + _contentInset.bottom - size.height)};
}

DwPoint SysScrollView::clampedOffset(DwPoint offset) const {
    DwPoint low = minimumContentOffset(), high = maximumContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

DwPoint SysScrollView::rubberBandedOffset(DwPoint offset) const {
    // With a maximum of 650, a drag to 690 shows 650 + 40 × 0.5 = 670. Without bouncing it stays
    // at 650.
    DwPoint c = clampedOffset(offset);
    if (!_bounces)
        return c;
    return {c.x + (offset.x - c.x) * rubberBand, c.y + (offset.y - c.y) * rubberBand};
}

bool SysScrollView::canScrollHorizontally() const {
    return _contentSize.width + _contentInset.left + _contentInset.right > bounds().size.width;
}

bool SysScrollView::canScrollVertically() const {
    // A list can always be pulled and springs back, unless it scrolls sideways instead.
    bool taller = _contentSize.height + _contentInset.top + _contentInset.bottom > bounds().size.height;
    // This lets short content be dragged vertically. The wheel and the keys test the height on
    // their own, so they do not move content that fits.
    return taller || (_bounces && !canScrollHorizontally());
}

void SysScrollView::scrollRectToVisible(const DwRect& rect, bool animated) {
    DwRect b = bounds();
    // A rectangle with negative sides is turned round first, so that the minimum passed to `axis`
    // is not above the maximum.
    DwRect r = rect.standardized();
    // Works on one axis. A rectangle longer than the visible part is lined up by its start;
    // otherwise the nearer edge is brought in. In a view of 400 at offset 100 without insets, 550
    // to 600 gives 100 + (600 - 500) = 200, 50 to 80 gives 50, and 200 to 300 leaves 100.
    auto axis = [](double offset, double lowInset, double highInset, double length, double rMin, double rMax) {
        double visibleMin = offset + lowInset, visibleMax = offset + length - highInset;
        if (rMax - rMin > visibleMax - visibleMin || rMin < visibleMin)
            return offset + (rMin - visibleMin);
        if (rMax > visibleMax)
            return offset + (rMax - visibleMax);
        return offset;
    };
    DwPoint target{axis(b.origin.x, _contentInset.left, _contentInset.right, b.size.width, r.minX(), r.maxX()),
                   axis(b.origin.y, _contentInset.top, _contentInset.bottom, b.size.height, r.minY(), r.maxY())};
    setContentOffsetAnimated(clampedOffset(target), animated);
}

// Touches

bool SysScrollView::observeTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>&) {
    // Window coordinates, because the view's own move with the content: measured in those, each
    // scroll would shift the finger's position too.
    DwPoint point = touch->windowLocation();
    SysClock::TimePoint now = SysClock::now();
    Ref<SysTouch> tracked = _touch.lock();
    if (touch->phase() == SysTouchPhase::began) {
        // A second finger is turned away only while the first is still down. A tracked touch that
        // has ended, was cancelled or no longer exists gives way to the new one.
        if (tracked && tracked != touch && tracked->phase() != SysTouchPhase::ended &&
            tracked->phase() != SysTouchPhase::cancelled)
            return false; // one finger moves the content
        _touch.reset();
        _dragging = _caughtGlide = false;
        if (!_scrollEnabled)
            return false;
        _touch = touch;
        _touchStart = point;
        _samples.assign(1, {now, point});
        // Key scrolls count as decelerating too and are caught as well. A scroll animated by code
        // runs on under the finger until a drag begins.
        if (isDecelerating()) {
            // The finger stops the glide; the touch is the content's, not a row's.
            stopMotion();
            _caughtGlide = true;
        }
        _offsetAtTouch = contentOffset();
        return _caughtGlide;
    }
    if (tracked != touch)
        return false;
    _samples.push_back({now, point});
    // Keeps about the last tenth of a second, so the release speed reflects the final flick and
    // not the whole drag. Two samples stay in any case, as a speed needs both.
    while (_samples.size() > 2 && secondsSince(_samples.front().time, now) > 0.1)
        _samples.pop_front();
    if (touch->phase() == SysTouchPhase::ended || touch->phase() == SysTouchPhase::cancelled) {
        // Cleared before `release`, so `isTracking` is already false when the delegate hears that
        // the drag has ended.
        _touch.reset();
        release(touch->phase() == SysTouchPhase::cancelled);
        return false;
    }
    // The event that crosses the threshold also moves the content, since `_dragging` is tested
    // again right after.
    if (!_dragging)
        beginDragIfFar(point);
    if (_dragging)
        dragTo(point);
    return _dragging || _caughtGlide;
}

void SysScrollView::beginDragIfFar(DwPoint point) {
    double dx = std::fabs(point.x - _touchStart.x), dy = std::fabs(point.y - _touchStart.y);
    // Only a direction that can scroll counts: a sideways move of 30 over a purely vertical list
    // starts nothing. The distance must exceed 10; exactly 10 is not enough.
    bool far = (canScrollVertically() && dy > dragThreshold) || (canScrollHorizontally() && dx > dragThreshold);
    if (!far || !_scrollEnabled)
        return;
    // An animated scroll may still be running, and its next step would overwrite the dragged
    // offset. It may also have moved the content since the touch began, so the starting offset is
    // read again below.
    stopMotion();
    _dragging = true;
    _offsetAtTouch = contentOffset();
    showIndicators();
    if (Ref<SysScrollViewDelegate> delegate = lockedDelegate()) {
        Ref<SysScrollView> keep = self<SysScrollView>();
        delegate->scrollViewWillBeginDragging(keep);
    }
}

void SysScrollView::dragTo(DwPoint point) {
    // Reckoned from the start of the touch instead of from the last event, so rubber banding does
    // not build up over events. Touched at y 300 with offset 100, a finger now at 260 gives 100 +
    // 40 = 140.
    DwPoint raw = _offsetAtTouch;
    if (canScrollHorizontally())
        raw.x -= point.x - _touchStart.x;
    if (canScrollVertically())
        raw.y -= point.y - _touchStart.y;
    setContentOffset(rubberBandedOffset(raw));
}

DwPoint SysScrollView::releaseVelocity() const {
    if (_samples.size() < 2)
        return {};
    const Sample &first = _samples.front(), &last = _samples.back();
    double seconds = secondsSince(first.time, last.time);
    // Samples with the same time would divide by zero, and an old last sample says nothing about
    // the speed now.
    if (seconds <= 0 || secondsSince(last.time, SysClock::now()) > 0.1)
        return {};
    // The content moves against the finger.
    return {-(last.point.x - first.point.x) / seconds, -(last.point.y - first.point.y) / seconds};
}

void SysScrollView::release(bool cancelled) {
    // Copied because the flags are cleared before the delegate is called, so `isDragging` is false
    // by then.
    bool wasDragging = _dragging, caught = _caughtGlide;
    _dragging = _caughtGlide = false;
    DwPoint low = minimumContentOffset(), high = maximumContentOffset();
    if (!wasDragging) {
        if (caught) { // the glide was stopped and the finger lifted: rest, or spring back from past an end
            // At zero speed and within the ends both motions are empty, so `startMotion` finishes
            // at once. That is what hides the indicators and tells the delegate that the caught
            // glide is over.
            DwPoint o = contentOffset();
            startMotion(glideOrSpring(o.x, 0, low.x, high.x), glideOrSpring(o.y, 0, low.y, high.y),
                        MotionEnd::decelerating);
        }
        return;
    }
    // A cancelled touch does not glide, but still springs back if it left the content past an end.
    DwPoint velocity = cancelled ? DwPoint{} : releaseVelocity();
    if (!canScrollHorizontally())
        velocity.x = 0;
    if (!canScrollVertically())
        velocity.y = 0;
    DwPoint o = contentOffset();
    // Worked out beforehand only to tell the delegate what will follow; these motions are thrown
    // away. `restingContentOffset` counts too, as a subclass may want to move content that was let
    // go without speed.
    bool decelerate = glideOrSpring(o.x, velocity.x, low.x, high.x).kind != AxisMotion::Kind::none ||
                      glideOrSpring(o.y, velocity.y, low.y, high.y).kind != AxisMotion::Kind::none ||
                      restingContentOffset(o) != o;
    Ref<SysScrollView> keep = self<SysScrollView>();
    if (Ref<SysScrollViewDelegate> delegate = lockedDelegate())
        delegate->scrollViewDidEndDraggingWillDecelerate(keep, decelerate);
    if (!decelerate) {
        hideIndicators();
        return;
    }
    // The delegate may have moved the content, so the offset is read again and the motions are
    // built from it, with a fresh start time.
    o = contentOffset();
    startMotion(glideOrSpring(o.x, velocity.x, low.x, high.x), glideOrSpring(o.y, velocity.y, low.y, high.y),
                MotionEnd::decelerating);
}

// Motion

bool SysScrollView::isDecelerating() const {
    bool moving = _motionX.kind != AxisMotion::Kind::none || _motionY.kind != AxisMotion::Kind::none;
    // `_motionEnd` keeps its last value after a motion is over, so it means something only while
    // an axis moves.
    return moving && _motionEnd == MotionEnd::decelerating;
}

SysScrollView::AxisMotion SysScrollView::glideOrSpring(double position, double velocity, double low,
                                                       double high) const {
    AxisMotion m;
    m.start = SysClock::now();
    m.from = position;
    m.velocity = velocity;
    // Past an end the spring takes over whatever the speed, and carries the release speed with it.
    // The 0.01 keeps rounding errors from starting one.
    if (position < low - 0.01 || position > high + 0.01) {
        m.kind = AxisMotion::Kind::spring;
        m.target = std::clamp(position, low, high);
        return m;
    }
    if (std::fabs(velocity) < minimumGlideSpeed)
        return {};
    m.kind = AxisMotion::Kind::glide;
    double edge = velocity > 0 ? high : low;
    // The glide covers velocity / rate in all; it meets the end when that is farther.
    double remaining = 1 - (edge - position) * glideRate / velocity;
    // `remaining` is the share of the speed left on meeting the end. From 500 at speed 1000
    // towards 650 it is 1 - 150 × 2 / 1000 = 0.7, reached after -ln(0.7) / 2, about 0.18 seconds.
    // At speed 200 the glide covers only 100, the result is -0.5 and no end is met.
    if (remaining > 0) {
        m.edgeTime = -std::log(remaining) / glideRate;
        m.edge = edge;
    }
    return m;
}

SysScrollView::AxisMotion SysScrollView::easeTo(double from, double to, double duration) const {
    if (std::fabs(to - from) < 0.01)
        return {};
    AxisMotion m;
    m.kind = AxisMotion::Kind::ease;
    m.start = SysClock::now();
    m.from = from;
    m.target = to;
    m.duration = duration;
    return m;
}

void SysScrollView::startMotion(AxisMotion x, AxisMotion y, MotionEnd end) {
    _motionX = x;
    _motionY = y;
    _motionEnd = end;
    // With nothing to move the end is reported right here, so the delegate may be called before
    // this returns.
    if (x.kind == AxisMotion::Kind::none && y.kind == AxisMotion::Kind::none) {
        motionDidFinish();
        return;
    }
    scheduleStep();
}

void SysScrollView::stopMotion() {
    // Tells the delegate nothing and leaves the indicators up; the caller sees to those. Clearing
    // `_snapped` lets the next motion settle at its resting offset again.
    _motionX = _motionY = AxisMotion{};
    _snapped = false;
    _stepTimer.cancel();
    _stepTimer = {};
}

void SysScrollView::scheduleStep() {
    // One pending step serves both axes; a second timer would step them twice as often.
    if (_stepTimer.isValid())
        return;
    WeakRef<SysScrollView> weak = weakSelf<SysScrollView>();
    _stepTimer = SysQueue::main()->after(stepSeconds, [weak] {
        if (Ref<SysScrollView> me = weak.lock()) {
            // Cleared before stepping, because `scheduleStep` takes a valid handle for a pending
            // step and would not ask for the next.
            me->_stepTimer = {};
            me->step();
        }
    });
}

void SysScrollView::step() {
    SysClock::TimePoint now = SysClock::now();
    // An eased scroll knows when it ends; a step that comes after that (the clock moved on in one
    // go) finishes it as of then, so that its indicators are not left standing.
    std::optional<SysClock::TimePoint> due;
    // Must run before `advanceAxis`, which clears a motion that has arrived. The later axis
    // decides: an ease of 0.3 seconds first stepped after 1 second was due 0.7 seconds ago. Glides
    // and springs count as ending now.
    for (const AxisMotion* m : {&_motionX, &_motionY}) {
        if (m->kind == AxisMotion::Kind::none)
            continue;
        SysClock::TimePoint end = m->kind == AxisMotion::Kind::ease ? m->start + SysSeconds(m->duration) : now;
        due = due ? std::max(*due, end) : end;
    }
    DwPoint o = contentOffset();
    DwPoint next{advanceAxis(_motionX, o.x, now), advanceAxis(_motionY, o.y, now)};
    if (next != o)
        setContentOffset(next);
    if (_motionX.kind == AxisMotion::Kind::none && _motionY.kind == AxisMotion::Kind::none)
        motionDidFinish(due ? std::max(0.0, secondsSince(*due, now)) : 0);
    else
        scheduleStep();
}

double SysScrollView::advanceAxis(AxisMotion& m, double current, SysClock::TimePoint now) const {
    // `current` is returned only for an axis at rest; the others work from their start, so skipped
    // steps do no harm.
    double t = secondsSince(m.start, now);
    switch (m.kind) {
    case AxisMotion::Kind::none:
        return current;
    case AxisMotion::Kind::glide: {
        if (m.edgeTime >= 0 && t >= m.edgeTime) {
            if (!_bounces) {
                double edge = m.edge;
                m = {};
                return edge;
            }
            // It reaches the end still moving: a spring takes it a little past and back.
            AxisMotion spring;
            // The spring starts at the moment the end was met, not at this step, with the speed
            // left then. A glide of 1000 with 0.7 left enters at 700 and swings about 18 past. The
            // call below then places it for the time already gone by.
            spring.kind = AxisMotion::Kind::spring;
            spring.from = spring.target = m.edge;
            spring.velocity = m.velocity * std::exp(-glideRate * m.edgeTime);
            spring.start = m.start + SysSeconds(m.edgeTime);
            m = spring;
            return advanceAxis(m, current, now);
        }
        double decay = std::exp(-glideRate * t);
        double position = m.from + m.velocity / glideRate * (1 - decay);
        // The curve itself would creep on without arriving, so it is cut off here and rounded to a
        // whole offset. A glide from 0 at speed 400 would cover 200 and stops near 195.
        if (std::fabs(m.velocity * decay) < restingSpeed) {
            m = {};
            return std::round(position);
        }
        return position;
    }
    case AxisMotion::Kind::spring: {
        // `b` is chosen so that the speed at t = 0 equals `m.velocity`, which makes the change
        // from finger or glide to spring smooth.
        double a = m.from - m.target, b = m.velocity + springRate * a;
        double decay = std::exp(-springRate * t);
        double position = m.target + (a + b * t) * decay;
        double velocity = (b - springRate * (a + b * t)) * decay;
        // Being near the target is not enough: a spring entered from a glide starts exactly on it
        // at full speed. The limit of 3 seconds ends it in any case.
        if (t > 3 || (std::fabs(position - m.target) < 0.5 && std::fabs(velocity) < restingSpeed)) {
            double target = m.target;
            m = {};
            return target;
        }
        return position;
    }
    case AxisMotion::Kind::ease: {
        double u = m.duration > 0 ? t / m.duration : 1;
        if (u >= 1) {
            double target = m.target;
            m = {};
            return target;
        }
        // Starts fast and slows to the end: halfway through the time, 1 - 0.125 = 0.875 of the way
        // is done.
        double eased = 1 - (1 - u) * (1 - u) * (1 - u);
        return m.from + (m.target - m.from) * eased;
    }
    }
    return current;
}

void SysScrollView::motionDidFinish(double late) {
    Ref<SysScrollView> keep = self<SysScrollView>();
    DwPoint o = contentOffset();
    if (_motionEnd == MotionEnd::decelerating && !_snapped) {
        DwPoint rest = restingContentOffset(o);
        if (rest != o) {
            // Set before `startMotion`, which calls back into this method at once if the resting
            // offset is less than 0.01 away. It allows one settling move per motion, so a subclass
            // whose answer keeps changing cannot keep the content moving for good.
            _snapped = true;
            startMotion(easeTo(o.x, rest.x, animationSeconds), easeTo(o.y, rest.y, animationSeconds),
                        MotionEnd::decelerating);
            return;
        }
    }
    _snapped = false;
    // Hidden before the delegate is told, since the delegate may start a new scroll that shows
    // them again.
    hideIndicators(late);
    Ref<SysScrollViewDelegate> delegate = lockedDelegate();
    if (!delegate)
        return;
    if (_motionEnd == MotionEnd::decelerating)
        delegate->scrollViewDidEndDecelerating(keep);
    else
        delegate->scrollViewDidEndScrollingAnimation(keep);
}

// Wheel and keys

bool SysScrollView::handleWheel(const SysInputEvent& event) {
    bool wider = canScrollHorizontally();
    bool taller = _contentSize.height + _contentInset.top + _contentInset.bottom > bounds().size.height;
    DwPoint delta{wider ? event.wheelDelta.x : 0, taller ? event.wheelDelta.y : 0};
    // Content that fits hands the wheel on. Scrollable content already at its end still takes it,
    // so an outer scroll view does not start moving.
    if (!_scrollEnabled || _dragging || (delta.x == 0 && delta.y == 0))
        return SysView::handleWheel(event);
    stopMotion();
    Ref<SysScrollView> keep = self<SysScrollView>();
    // A whole run of wheel events is reported as a single drag: one beginning here, one end in
    // `wheelDidPause`.
    if (!_wheeling) {
        _wheeling = true;
        if (Ref<SysScrollViewDelegate> delegate = lockedDelegate())
            delegate->scrollViewWillBeginDragging(keep);
    }
    showIndicators();
    DwPoint o = contentOffset();
    // The wheel stops at the ends and does not stretch the content.
    DwPoint target = clampedOffset({o.x + delta.x, o.y + delta.y});
    if (target != o)
        setContentOffset(target);
    // A wheel sends no "last" event: a short pause ends the scroll.
    _wheelTimer.cancel();
    WeakRef<SysScrollView> weak = weakSelf<SysScrollView>();
    // Each event replaces the timer, so the pause counts from the last one.
    _wheelTimer = SysQueue::main()->after(wheelPauseSeconds, [weak] {
        if (Ref<SysScrollView> me = weak.lock())
            me->wheelDidPause();
    });
    return true;
}

void SysScrollView::wheelDidPause() {
    _wheelTimer = {};
    if (!_wheeling)
        return;
    _wheeling = false;
    hideIndicators();
    if (Ref<SysScrollViewDelegate> delegate = lockedDelegate()) {
        Ref<SysScrollView> keep = self<SysScrollView>();
        // False because no glide follows a wheel scroll.
        delegate->scrollViewDidEndDraggingWillDecelerate(keep, false);
    }
}

bool SysScrollView::handleKeyDown(const SysInputEvent& event) {
    bool taller = _contentSize.height + _contentInset.top + _contentInset.bottom > bounds().size.height;
    if (!_scrollEnabled || _dragging || !taller)
        return SysView::handleKeyDown(event);
    DwPoint o = contentOffset();
    // Keys pressed while a key scroll still runs add to where it goes.
    double from =
        _motionY.kind == AxisMotion::Kind::ease && _motionEnd == MotionEnd::decelerating ? _motionY.target : o.y;
    // A visible height of 400 gives 360, keeping 40 in view. A height of 60 would give 20 and is
    // raised to one line, 40.
    double page = std::max(keyLine, bounds().size.height - _contentInset.top - _contentInset.bottom - keyLine);
    double y;
    switch (event.key) {
    case SysKeyCode::up:
        y = from - keyLine;
        break;
    case SysKeyCode::down:
        y = from + keyLine;
        break;
    case SysKeyCode::pageUp:
        y = from - page;
        break;
    case SysKeyCode::pageDown:
    case SysKeyCode::space:
        y = from + page;
        break;
    case SysKeyCode::home:
        y = minimumContentOffset().y;
        break;
    case SysKeyCode::end:
        y = maximumContentOffset().y;
        break;
    default:
        return SysView::handleKeyDown(event);
    }
    scrollByKeyTo(clampedOffset({o.x, y}));
    return true;
}

void SysScrollView::scrollByKeyTo(DwPoint target) {
    DwPoint o = contentOffset();
    // At the target with nothing decelerating there is nothing to do. A running glide is replaced
    // even then, or it would carry the content away from the target.
    if (std::fabs(target.y - o.y) < 0.01 && !isDecelerating())
        return;
    stopMotion();
    showIndicators();
    // Marked as decelerating so that `handleKeyDown` can add further presses to its target and a
    // finger can catch it. Only y is used; x stays where it is.
    startMotion({}, easeTo(o.y, target.y, keyAnimationSeconds), MotionEnd::decelerating);
}

// Indicators

void SysScrollView::showIndicators() {
    // Both bars are made together on first use, so testing one is enough.
    if (!_verticalIndicator) {
        _verticalIndicator = make<SysScrollIndicator>();
        _horizontalIndicator = make<SysScrollIndicator>();
        addSubview(_verticalIndicator);
        addSubview(_horizontalIndicator);
    }
    // Must be set before `updateIndicators`, which does nothing while it is false. That call also
    // hides the bar of a direction whose content fits.
    _indicatorsShown = true;
    for (const Ref<SysView>& indicator : {_verticalIndicator, _horizontalIndicator}) {
        indicator->setAlpha(1);
        indicator->setHidden(false);
    }
    updateIndicators();
}

void SysScrollView::hideIndicators(double late) {
    if (!_indicatorsShown)
        return;
    _indicatorsShown = false;
    constexpr double wait = 0.2, fade = 0.25;
    if (late >= wait + fade) {
        // By the clock they have faded already.
        performWithoutAnimation([this] {
            for (const Ref<SysView>& indicator : {_verticalIndicator, _horizontalIndicator}) {
                indicator->setAlpha(0);
                indicator->setHidden(true);
            }
        });
        return;
    }
    WeakRef<SysScrollView> weak = weakSelf<SysScrollView>();
    SysViewAnimationOptions options;
    // Lateness uses up the wait first and then the fade: 0.3 seconds late leaves no delay and a
    // fade of 0.15 seconds.
    options.duration = fade - std::max(0.0, late - wait);
    options.delay = std::max(0.0, wait - late);
    animateWithOptions(
        options,
        [this] {
            _verticalIndicator->setAlpha(0);
            _horizontalIndicator->setAlpha(0);
        },
        [weak](bool) {
            Ref<SysScrollView> me = weak.lock();
            // If scrolling resumed during the fade the bars are in use again and must not be
            // hidden.
            if (me && !me->_indicatorsShown) {
                me->_verticalIndicator->setHidden(true);
                me->_horizontalIndicator->setHidden(true);
            }
        });
}

void SysScrollView::updateIndicators() {
    if (!_indicatorsShown || !_verticalIndicator)
        return;
    DwRect b = bounds();
    // The bars are subviews and so lie in content coordinates; the offset is added to their frames
    // to hold them still on screen, which is why each scroll places them anew.
    DwPoint o = b.origin, low = minimumContentOffset(), high = maximumContentOffset();
    const DwEdgeInsets& in = _scrollIndicatorInsets;
    // Gives position and length along one axis. With 400 visible of 1600, at offset 600 of 1200,
    // the bar is 100 long and starts at 300 × 0.5 = 150. Stretched 30 past the end it shrinks to
    // 70 and starts at 330, so it stays against the edge.
    auto place = [](double visible, double content, double viewport, double offset, double lowest, double highest) {
        double length = std::max(minimumIndicatorLength, visible * viewport / std::max(content, viewport));
        double past = offset < lowest ? lowest - offset : offset > highest ? offset - highest : 0;
        length = std::max(indicatorThickness + 2, length - past);
        // Content that cannot scroll has equal ends, and the division would be by zero.
        double progress = highest > lowest ? std::clamp((offset - lowest) / (highest - lowest), 0.0, 1.0) : 0;
        return std::pair{(visible - length) * progress, length};
    };
    // Keeps a surrounding animation from making the bars trail behind the content.
    performWithoutAnimation([&] {
        double contentHeight = _contentSize.height + _contentInset.top + _contentInset.bottom;
        _verticalIndicator->setHidden(contentHeight <= b.size.height);
        double visibleHeight = b.size.height - in.top - in.bottom;
        auto [y, height] = place(visibleHeight, contentHeight, b.size.height, o.y, low.y, high.y);
        _verticalIndicator->setFrame({o.x + b.size.width - in.right - indicatorThickness - indicatorMargin,
                                      o.y + in.top + y, indicatorThickness, height});

        double contentWidth = _contentSize.width + _contentInset.left + _contentInset.right;
        _horizontalIndicator->setHidden(contentWidth <= b.size.width);
        double visibleWidth = b.size.width - in.left - in.right;
        auto [x, width] = place(visibleWidth, contentWidth, b.size.width, o.x, low.x, high.x);
        _horizontalIndicator->setFrame({o.x + in.left + x,
                                        o.y + b.size.height - in.bottom - indicatorThickness - indicatorMargin, width,
                                        indicatorThickness});
    });
}

} // namespace ludora
