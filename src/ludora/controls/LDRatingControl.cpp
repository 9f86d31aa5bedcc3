#include "ludora/controls/LDRatingControl.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>
#include <cmath>

namespace ludora {

LDRatingControl::LDRatingControl() {
    setOpaque(true);
    setBackgroundColor(SysColor::clearColor());
}

const Ref<LDGameRatingBrush>& LDRatingControl::brush() const {
    if (!_brush) {
        auto theme = LDUITheme::sharedTheme();
        _brush = make<LDGameRatingBrush>();
        _brush->setForegroundImage(theme->image(LDThemeImage::interactiveRatingStarsForeground));
        _brush->setBackgroundImage(theme->image(LDThemeImage::interactiveRatingStarsBackground));
    }
    return _brush;
}

DwSize LDRatingControl::starsSize() const {
    const Ref<SysImage>& stars = brush()->foregroundImage();
    return stars ? stars->size() : DwSize{};
}

float LDRatingControl::valueForPoint(DwPoint point) const {
    DwRect stars = rectForRatingStarsWithBounds(bounds());
    float width = float(starsSize().width);
    if (width <= 0)
        return 0;
    float across = (float(point.x) - float(stars.origin.x)) / width;
    if (across <= 0.04f)
        return 0;
    return across > 1.0f ? 5.0f : std::ceil(5.0f * across);
}

DwRect LDRatingControl::rectForRatingStarsWithBounds(const DwRect& bounds) const {
    return bounds.centering(sizeThatFits(bounds.size));
}

DwSize LDRatingControl::sizeThatFits(DwSize) const {
    return starsSize();
}

void LDRatingControl::sizeToFit() {
    DwRect f = frame();
    setFrame({f.origin.x, f.origin.y, starsSize().width, starsSize().height});
}

void LDRatingControl::setValue(float value) {
    if (value == _value)
        return;
    value = std::clamp(value, 0.0f, 5.0f);
    _trackingValue = _value = value;
    setNeedsDisplay();
}

bool LDRatingControl::pointInsideWithEvent(DwPoint point, const Ref<SysEvent>&) const {
    return bounds().contains(point);
}

void LDRatingControl::track(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    DwPoint point = touch->locationInView(self<SysView>());
    if (!pointInsideWithEvent(point, event))
        return;
    _lastLocation = point;
    _trackingValue = valueForPoint(point);
    layoutSubviewsInBounds(bounds());
}

bool LDRatingControl::beginTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    track(touch, event);
    return true;
}

bool LDRatingControl::continueTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    track(touch, event);
    return true;
}

void LDRatingControl::endTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) {
    setValue(valueForPoint(_lastLocation));
    // Sent on every lift-off, also when the number stayed the same.
    sendActionsForControlEvents(SysControlEventValueChanged);
}

void LDRatingControl::cancelTrackingWithEvent(const Ref<SysEvent>&) {
    // Nothing was committed: the stars show the value again.
    _trackingValue = _value;
    setNeedsDisplay();
}

void LDRatingControl::layoutSubviewsInBounds(const DwRect&) {
    setNeedsDisplay();
}

void LDRatingControl::layoutSubviews() {
    layoutSubviewsInBounds(bounds());
}

void LDRatingControl::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    brush()->drawInRectWithContextInput(rectForRatingStarsWithBounds(bounds()), *context, SysValue(_trackingValue));
}

} // namespace ludora
