#pragma once

#include "ludora/host/ui/SysControl.h"
#include "ludora/look/brushes/LDGameRatingBrush.h"

namespace ludora {

/// A row of five stars that the player touches or drags across. The stars follow the finger in
/// whole stars from 0 to 5; when the finger lifts, the number under its last place inside the
/// control becomes the `value` and the control sends value-changed, also when the number stayed the
/// same. A cancelled touch commits nothing and the stars show the value again. Setting the value
/// from code redraws but reports nothing.
class LDRatingControl : public SysControl {
public:
    LDRatingControl();

    /// Draws the lit and unlit stars of the shared theme; made on first use.
    const Ref<LDGameRatingBrush>& brush() const;
    void setBrush(Ref<LDGameRatingBrush> brush) { _brush = std::move(brush); }

    /// The committed rating, 0 to 5.
    float value() const { return _value; }
    /// Clamped to 0 ... 5 (not rounded); the stars show it. The same value again changes nothing.
    void setValue(float value);
    /// The stars drawn now: the number under the finger while a touch is tracked, else the value.
    float trackingValue() const { return _trackingValue; }
    /// Stored only; no redraw.
    void setTrackingValue(float value) { _trackingValue = value; }
    /// Where the tracked touch last was inside the control.
    DwPoint lastLocation() const { return _lastLocation; }
    void setLastLocation(DwPoint location) { _lastLocation = location; }

    /// The whole number of stars that a touch at `point` means: none left of the first 4 % of the
    /// stars, five right of them; only x counts.
    float valueForPoint(DwPoint point) const;
    /// Where the stars go in `bounds`: their picture's size, centred on whole points.
    virtual DwRect rectForRatingStarsWithBounds(const DwRect& bounds) const;
    /// Places the subviews in `bounds` (subclasses) and asks for drawing.
    virtual void layoutSubviewsInBounds(const DwRect& bounds);

    /// The stars' size, whatever is offered.
    DwSize sizeThatFits(DwSize size) const override;
    void sizeToFit() override;
    /// Only the bounds count, without the host's slop.
    bool pointInsideWithEvent(DwPoint point, const Ref<SysEvent>& event) const override;
    bool beginTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    bool continueTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    void endTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    void cancelTrackingWithEvent(const Ref<SysEvent>& event) override;
    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;

private:
    DwSize starsSize() const;
    void track(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);

    mutable Ref<LDGameRatingBrush> _brush;
    float _value = 0;
    DwPoint _lastLocation;
    float _trackingValue = 0;
};

} // namespace ludora
