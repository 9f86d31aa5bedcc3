#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysScrollViewDelegate.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysView.h"

#include <deque>

namespace ludora {

/// A view that shows a part of a larger content and moves it under the finger, the wheel and the
/// arrow and page keys. The content offset is the bounds' origin: subviews are placed in content
/// coordinates and the offset decides what shows. After a flick the content glides on and slows
/// down; past an end it stretches while dragged and springs back when let go. All motion runs on
/// `SysClock` and stops at rest.
///
/// Every change of the offset, the toolkit's own included, goes through the virtual
/// `setContentOffset` and from there through `setBounds`, so a subclass sees each one.
class SysScrollView : public SysView {
public:
    SysScrollView();
    explicit SysScrollView(const DwRect& frame);
    ~SysScrollView() override;

    DwPoint contentOffset() const { return bounds().origin; }
    /// Moves the content at once, without limits; tells the delegate when it moved.
    virtual void setContentOffset(DwPoint offset);
    /// Stops any glide and moves there; animated, it slides there and ends with
    /// `scrollViewDidEndScrollingAnimation`.
    void setContentOffsetAnimated(DwPoint offset, bool animated);

    DwSize contentSize() const { return _contentSize; }
    void setContentSize(DwSize size);
    /// Room around the content: the offset can go from (-left, -top) to the content's far edge plus
    /// right and bottom.
    const DwEdgeInsets& contentInset() const { return _contentInset; }
    void setContentInset(const DwEdgeInsets& insets);
    /// How far the scroll indicators keep from the edges.
    const DwEdgeInsets& scrollIndicatorInsets() const { return _scrollIndicatorInsets; }
    void setScrollIndicatorInsets(const DwEdgeInsets& insets);

    /// Off, the finger, the wheel and the keys move nothing; code still can.
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled);
    /// Whether the content stretches past its ends and springs back; off, it stops at them.
    bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }

    /// A finger is on the content (possibly not yet moving it).
    bool isTracking() const { return !_touch.expired(); }
    /// A finger moves the content.
    bool isDragging() const { return _dragging; }
    /// The content glides on or springs back after a drag.
    bool isDecelerating() const;

    /// Scrolls as little as needed to show `rect` (content coordinates) within the insets.
    void scrollRectToVisible(const DwRect& rect, bool animated);

    /// The smallest and largest offsets at rest.
    DwPoint minimumContentOffset() const;
    DwPoint maximumContentOffset() const;

    /// Not owned.
    Ref<SysScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<SysScrollViewDelegate>& delegate) { _delegate = delegate; }

    void setBounds(const DwRect& bounds) override;
    bool observeTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    bool handleWheel(const SysInputEvent& event) override;
    bool handleKeyDown(const SysInputEvent& event) override;

protected:
    /// Where the content comes to rest after it was let go at `offset`; the default keeps it.
    virtual DwPoint restingContentOffset(DwPoint offset) const { return offset; }
    /// The scroll view's delegate, locked for one call.
    Ref<SysScrollViewDelegate> lockedDelegate() const { return _delegate.lock(); }

private:
    /// How the content moves along one axis after it was let go or sent somewhere.
    struct AxisMotion {
        enum class Kind { none, glide, spring, ease } kind = Kind::none;
        double from = 0, velocity = 0, target = 0, duration = 0;
        SysClock::TimePoint start;
        /// For a glide: when it reaches an end and turns into a spring; negative when it does not.
        double edgeTime = -1;
        double edge = 0;
    };
    /// What ends a motion: a glide after a drag, or an animated scroll asked by code.
    enum class MotionEnd { decelerating, scrollingAnimation };

    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    DwPoint clampedOffset(DwPoint offset) const;
    DwPoint rubberBandedOffset(DwPoint offset) const;

    void beginDragIfFar(DwPoint windowPoint);
    void dragTo(DwPoint windowPoint);
    void release(bool cancelled);
    DwPoint releaseVelocity() const;

    AxisMotion glideOrSpring(double position, double velocity, double low, double high) const;
    AxisMotion easeTo(double from, double to, double duration) const;
    void startMotion(AxisMotion x, AxisMotion y, MotionEnd end);
    void stopMotion();
    void scheduleStep();
    void step();
    /// The position along an axis now; clears the motion when it has arrived.
    double advanceAxis(AxisMotion& motion, double current, SysClock::TimePoint now) const;
    /// `late`: how long ago an animated scroll was due to end, when the clock has moved on in one step.
    void motionDidFinish(double late = 0);
    void scrollByKeyTo(DwPoint target);
    void wheelDidPause();

    void showIndicators();
    void hideIndicators(double late = 0);
    void updateIndicators();

    DwSize _contentSize;
    DwEdgeInsets _contentInset;
    DwEdgeInsets _scrollIndicatorInsets;
    bool _scrollEnabled = true;
    bool _bounces = true;
    WeakRef<SysScrollViewDelegate> _delegate;

    // The finger that is on the content.
    WeakRef<SysTouch> _touch;
    DwPoint _touchStart;
    DwPoint _offsetAtTouch;
    bool _dragging = false;
    /// The touch stopped a glide: it moves or ends the content, never a row.
    bool _caughtGlide = false;
    struct Sample {
        SysClock::TimePoint time;
        DwPoint point;
    };
    std::deque<Sample> _samples;

    AxisMotion _motionX, _motionY;
    MotionEnd _motionEnd = MotionEnd::decelerating;
    bool _snapped = false;
    SysTimerHandle _stepTimer;

    bool _wheeling = false;
    SysTimerHandle _wheelTimer;

    Ref<SysView> _verticalIndicator, _horizontalIndicator;
    bool _indicatorsShown = false;
};

} // namespace ludora
