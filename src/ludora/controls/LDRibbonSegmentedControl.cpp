#include "ludora/controls/LDRibbonSegmentedControl.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysTapGestureRecognizer.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

const SysAction<Ref<SysGestureRecognizer>> ribbonTapped{"_tap:"};

/// Room at each end of the ribbon, outside the segments.
constexpr double kEndWidth = 16;
constexpr double kSmallestFontSize = 9;

/// The three segments' rectangles within `bounds`: the outer two of equal whole widths, the middle one
/// between them with a little room on each side.
std::array<DwRect, 3> segmentRects(const DwRect& bounds) {
    DwRect inner{bounds.minX() + kEndWidth, bounds.minY(), bounds.width() - 2 * kEndWidth, bounds.height()};
    double side = std::floor(inner.width() / 3);
    DwRect first{inner.minX(), inner.minY(), side, inner.height()};
    DwRect last{inner.maxX() - side, inner.minY(), side, inner.height()};
    DwRect middle{first.maxX() + 2, inner.minY(), last.minX() - first.maxX() - 4, inner.height()};
    return {first, middle, last};
}

DwRect textArea(const DwRect& segment) {
    return segment.insetBy(5, 0);
}

} // namespace

LDRibbonSegmentedControl::LDRibbonSegmentedControl(const DwRect& frame)
    : SysControl(frame) {
    setBackgroundColor(SysColor::clearColor());
    setOpaque(false);
    // Its section header gives it the table's width again when the table turns: the ribbon and its
    // labels are drawn for the new width rather than stretched.
    setContentMode(SysViewContentMode::redraw);
}

void LDRibbonSegmentedControl::didConstruct() {
    SysControl::didConstruct();
    WeakRef<LDRibbonSegmentedControl> weak = std::static_pointer_cast<LDRibbonSegmentedControl>(self<SysView>());
    handleAction(ribbonTapped, std::function<void(Ref<SysGestureRecognizer>)>([weak](Ref<SysGestureRecognizer> tap) {
                     if (Ref<LDRibbonSegmentedControl> me = weak.lock())
                         me->_tap(tap);
                 }));
    auto recognizer = make<SysTapGestureRecognizer>();
    recognizer->addTargetAction(self<SysResponder>(), ribbonTapped);
    addGestureRecognizer(recognizer);
}

std::array<std::string, 3> LDRibbonSegmentedControl::labels() {
    return {LDLocalizedString("TIME_SCOPE_TODAY_UPPERCASE"), LDLocalizedString("TIME_SCOPE_THIS_WEEK_UPPERCASE"),
            LDLocalizedString("TIME_SCOPE_ALL_TIME_UPPERCASE")};
}

void LDRibbonSegmentedControl::setSelectedSegmentIndex(unsigned index) {
    _selectedSegmentIndex = index;
    setNeedsDisplay();
}

void LDRibbonSegmentedControl::_tap(const Ref<SysGestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    double x = recognizer->centroid().x;
    // The split of a tap is not rounded, unlike the segments drawn.
    double third = (bounds().width() - 2 * kEndWidth) / 3;
    if (x < kEndWidth + third)
        _selectedSegmentIndex = LDRibbonSegmentToday;
    else if (x < kEndWidth + 2 * third)
        _selectedSegmentIndex = LDRibbonSegmentThisWeek;
    else
        _selectedSegmentIndex = LDRibbonSegmentAllTime;
    setNeedsDisplay();
    Ref<LDRibbonSegmentedControl> me = std::static_pointer_cast<LDRibbonSegmentedControl>(self<SysView>());
    if (Ref<LDRibbonSegmentedControlDelegate> delegate = _delegate.lock())
        delegate->ribbonSegmentedControlChanged(me);
}

double LDRibbonSegmentedControl::defaultHeight() const {
    Ref<SysImage> ribbon = LDUITheme::sharedTheme()->image(LDThemeImage::segmentedControlRibbonBackground);
    return ribbon ? ribbon->size().height : 0;
}

double LDRibbonSegmentedControl::minimumWidth() const {
    Ref<SysFont> font = LDUITheme::sharedTheme()->font(LDThemeFont::ribbonSegmentedControlFont);
    double widest = 0;
    for (const std::string& label : labels())
        widest = std::max(widest, SysStringSizeWithFont(label, font).width);
    return 3 * (widest + 20) + 2 * kEndWidth;
}

void LDRibbonSegmentedControl::drawRect(const DwRect&) {
    if (!DwContext::current())
        return;
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    DwRect b = bounds().integral();
    if (Ref<SysImage> ribbon = theme->image(LDThemeImage::segmentedControlRibbonBackground))
        ribbon->drawInRect({0, 0, b.width(), ribbon->size().height});

    std::array<DwRect, 3> segments = segmentRects(b);
    if (Ref<SysImage> divider = theme->image(LDThemeImage::segmentedControlRibbonDivider)) {
        divider->drawAtPoint({segments[1].minX() - 3, 0});
        divider->drawAtPoint({segments[2].minX() - 3, 0});
    }
    if (_selectedSegmentIndex < segments.size()) {
        const DwRect& s = segments[_selectedSegmentIndex];
        if (Ref<SysImage> selection = theme->image(LDThemeImage::segmentedControlRibbonBackgroundSelected))
            selection->drawInRect({s.minX() + 2, s.minY() + 5, s.width() - 3, s.height() - 10});
    }

    // One size for all three labels: the smallest at which each fits its area.
    std::array<std::string, 3> texts = labels();
    Ref<SysFont> font = theme->font(LDThemeFont::ribbonSegmentedControlFont);
    double size = font ? font->pointSize() : 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        double fitted = size;
        SysStringSizeWithFontMinFontSize(texts[i], font, kSmallestFontSize, &fitted, textArea(segments[i]).width(),
                                         TyLineBreakMode::truncateTail);
        size = std::min(size, fitted);
    }
    Ref<SysFont> common = font ? font->fontWithSize(std::floor(size)) : nullptr;

    Ref<SysColor> selectedColor = theme->color(LDThemeColor::ribbonSegmentedControlSelectedTextColor);
    Ref<SysColor> white = SysColor::whiteColor();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        DwSize textSize =
            SysStringSizeWithFontForWidth(texts[i], common, textArea(segments[i]).width(), TyLineBreakMode::clip);
        DwRect at = segments[i].centering(textSize);
        if (const Ref<SysColor>& color = i == _selectedSegmentIndex && selectedColor ? selectedColor : white)
            color->set();
        SysStringDrawInRect(texts[i], at, common, TyLineBreakMode::truncateTail, SysTextAlignment::center);
    }
}

} // namespace ludora
