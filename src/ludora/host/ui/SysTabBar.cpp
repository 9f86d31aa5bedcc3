#include "ludora/host/ui/SysTabBar.h"

#include "ludora/host/base/SysString.h"
#include "ludora/host/draw/DwGradient.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysAppearance.h"
#include "ludora/host/ui/SysControlState.h"
#include "ludora/host/ui/SysTouch.h"

#include <algorithm>
#include <cmath>

namespace ludora {

SysTabBar::SysTabBar(const DwRect& frame)
    : SysView(frame) {
    setOpaque(false);
    setContentMode(SysViewContentMode::redraw);
}

void SysTabBar::setItemTitles(std::vector<std::string> titles) {
    _titles = std::move(titles);
    if (_selected != npos && _selected >= _titles.size())
        _selected = npos;
    setNeedsDisplay();
}

void SysTabBar::setSelectedIndex(std::size_t index) {
    _selected = index < _titles.size() ? index : npos;
    setNeedsDisplay();
}

void SysTabBar::setBackgroundImage(Ref<SysImage> image) {
    _background = std::move(image);
    setNeedsDisplay();
}

void SysTabBar::setSelectionIndicatorImage(Ref<SysImage> image) {
    _indicator = std::move(image);
    setNeedsDisplay();
}

Ref<SysImage> SysTabBar::currentBackgroundImage() const {
    return _background ? _background : SysAppearance::tabBarBackgroundImage();
}

Ref<SysImage> SysTabBar::currentSelectionIndicatorImage() const {
    return _indicator ? _indicator : SysAppearance::tabBarSelectionIndicatorImage();
}

DwRect SysTabBar::rectForItemAtIndex(std::size_t index) const {
    DwRect b = bounds();
    if (index >= _titles.size())
        return {};
    double width = b.width() / double(_titles.size());
    double x0 = std::round(b.minX() + width * double(index));
    double x1 = std::round(b.minX() + width * double(index + 1));
    return {x0, b.minY(), x1 - x0, b.height()};
}

void SysTabBar::drawRect(const DwRect&) {
    Ref<DwContext> c = DwContext::current();
    if (!c)
        return;
    DwRect b = bounds();
    if (Ref<SysImage> background = currentBackgroundImage()) {
        background->drawInRect(b);
    } else {
        c->drawLinearGradient(DwGradient::withColors({DwColor::grey(0.22), DwColor::grey(0.06)}), {0, b.minY()},
                              {0, b.maxY()});
        c->setFillColor(DwColor::grey(0.35));
        c->fillRect({b.minX(), b.minY(), b.width(), 1});
    }

    SysTextAttributes normal{SysFont::boldSystemFontOfSize(12), SysColor::colorWithWhiteAlpha(0.62, 1), nullptr,
                             DwSize{0, 0}};
    normal = normal.overlaidWith(SysAppearance::tabBarItemTitleTextAttributesForState(SysControlStateNormal));
    SysTextAttributes selected = normal;
    selected.textColor = SysColor::whiteColor();
    selected = selected.overlaidWith(SysAppearance::tabBarItemTitleTextAttributesForState(SysControlStateSelected));

    for (std::size_t i = 0; i < _titles.size(); ++i) {
        DwRect item = rectForItemAtIndex(i);
        bool on = i == _selected;
        if (on) {
            if (Ref<SysImage> indicator = currentSelectionIndicatorImage()) {
                DwSize size = indicator->size();
                double width = std::min(size.width, item.width()), height = std::min(size.height, b.height());
                indicator->drawInRect(
                    {std::round(item.midX() - width / 2), std::round(item.midY() - height / 2), width, height});
            } else {
                DwPath path;
                path.addRoundedRect(item.insetBy(3, 3), 4);
                c->setFillColor(DwColor::grey(1, 0.14));
                c->fillPath(path);
            }
        }
        const SysTextAttributes& text = on ? selected : normal;
        DwRect area = item.insetBy(4, 0);
        DwSize size = SysStringSizeWithFontForWidth(_titles[i], text.font, area.width(), TyLineBreakMode::truncateTail);
        DwPoint at{std::round(area.midX() - size.width / 2), std::round(area.midY() - size.height / 2)};
        auto draw = [&](const Ref<SysColor>& color, DwPoint point) {
            color->setFill();
            SysStringDrawAtPointForWidth(_titles[i], point, area.width(), text.font, text.font->pointSize(), nullptr,
                                         TyLineBreakMode::truncateTail, SysBaselineAdjustment::alignBaselines);
        };
        if (text.textShadowColor) {
            DwSize offset = text.textShadowOffset.value_or(DwSize{0, -1});
            draw(text.textShadowColor, {at.x + offset.width, at.y + offset.height});
        }
        draw(text.textColor, at);
    }
}

void SysTabBar::touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {
    // Taken here, so that a touch on the bar does not reach what lies beneath.
}

void SysTabBar::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    if (touches.empty())
        return;
    Ref<SysView> keep = self<SysView>();
    DwPoint p = touches.front()->locationInView(keep);
    if (!bounds().contains(p))
        return;
    for (std::size_t i = 0; i < _titles.size(); ++i) {
        DwRect r = rectForItemAtIndex(i);
        if (p.x >= r.minX() && p.x < r.maxX()) {
            if (auto handler = _handler)
                handler(i);
            return;
        }
    }
}

std::string SysTabBar::accessibilityLabel() const {
    std::string own = SysView::accessibilityLabel();
    if (!own.empty())
        return own;
    return SysStringJoin(_titles, ", ");
}

} // namespace ludora
