#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

enum class SysActivityIndicatorViewStyle {
    whiteLarge = 0, ///< 37 points, white
    white = 1,      ///< 20 points, white
    gray = 2,       ///< 20 points, grey
};

/// The spinner: twelve spokes whose brightness turns round while it animates. It moves on the
/// clock only while it animates in a window; stopped, it wakes nothing. By default it is hidden
/// whenever it is stopped, from the start.
class SysActivityIndicatorView : public SysView {
public:
    explicit SysActivityIndicatorView(SysActivityIndicatorViewStyle style = SysActivityIndicatorViewStyle::white);
    /// A white spinner in `frame`.
    explicit SysActivityIndicatorView(const DwRect& frame);
    ~SysActivityIndicatorView() override;

    SysActivityIndicatorViewStyle activityIndicatorViewStyle() const { return _style; }
    void setActivityIndicatorViewStyle(SysActivityIndicatorViewStyle style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _animating; }
    bool hidesWhenStopped() const { return _hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    /// Which spoke is brightest now, 0 to 11; it moves on every step.
    int step() const { return _step; }

    /// The style's size, whatever is offered.
    DwSize sizeThatFits(DwSize size) const override;
    static DwSize sizeForStyle(SysActivityIndicatorViewStyle style);
    void drawRect(const DwRect& rect) override;
    void didMoveToWindow() override;

    static constexpr int spokes = 12;
    /// Seconds from one step to the next: a turn a second.
    static constexpr double stepSeconds = 1.0 / spokes;

private:
    void schedule();
    void unschedule();
    void advance();

    SysActivityIndicatorViewStyle _style;
    bool _animating = false;
    bool _hidesWhenStopped = true;
    int _step = 0;
    SysTimerHandle _timer;
};

} // namespace ludora
