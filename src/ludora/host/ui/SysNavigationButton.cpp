/*
 * Sizes a navigation bar's button, styles its title and picks its background. The title given at
 * construction is only stored; didConstruct hands it to the base class. When drawing, the button
 * first looks for a picture, its own and then one from the bar that is its superview, and without
 * one it fills and strokes a shape chosen by its kind. The compact flag sets the height and also
 * the metrics used in that picture search.
 */
#include "ludora/host/ui/SysNavigationButton.h"

#include "ludora/host/draw/DwGradient.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

constexpr double titleFontSize = 12;
// Counted twice in the width, while contentRectForBounds insets only half of it on each side, so
// an unclamped title gets 10 points more than it measures.
constexpr double padding = 10;
/// How far the back button's point reaches into it.
constexpr double pointDepth = 10;

// The back shape runs clockwise from the tip at mid height, and close() adds the last edge, from
// the lower shoulder to the tip. With x from 0.5 to 75.5, the shoulders sit at 10.5 and the
// straight top edge runs from 13.5 to 70.5.
DwPath outline(const DwRect& r, SysNavigationButton::Kind kind) {
    DwPath path;
    double radius = 5;
    if (kind != SysNavigationButton::Kind::back) {
        path.addRoundedRect(r, radius);
        return path;
    }
    double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY(), mid = r.midY();
    path.moveTo({x0, mid});
    path.lineTo({x0 + pointDepth, y0 + 1});
    path.curveTo({x0 + pointDepth + 1, y0}, {x0 + pointDepth + 2, y0}, {x0 + pointDepth + 3, y0});
    path.lineTo({x1 - radius, y0});
    path.curveTo({x1 - radius / 2, y0}, {x1, y0 + radius / 2}, {x1, y0 + radius});
    path.lineTo({x1, y1 - radius});
    path.curveTo({x1, y1 - radius / 2}, {x1 - radius / 2, y1}, {x1 - radius, y1});
    path.lineTo({x0 + pointDepth + 3, y1});
    path.curveTo({x0 + pointDepth + 2, y1}, {x0 + pointDepth + 1, y1}, {x0 + pointDepth, y1 - 1});
    path.close();
    return path;
}

} // namespace

SysNavigationButton::SysNavigationButton(Kind kind, std::string title)
    : SysButton(DwRect{0, 0, 60, 30})
    , _kind(kind)
    , _title(std::move(title)) {}

void SysNavigationButton::didConstruct() {
    SysButton::didConstruct();
    setTitleForState(_title, SysControlStateNormal);
    setTitleColorForState(SysColor::whiteColor(), SysControlStateNormal);
    setTitleColorForState(SysColor::colorWithWhiteAlpha(1, 0.45), SysControlStateDisabled);
    setTitleShadowColorForState(SysColor::colorWithWhiteAlpha(0, 0.5), SysControlStateNormal);
    titleLabel()->setFont(SysFont::boldSystemFontOfSize(titleFontSize));
    titleLabel()->setShadowOffset({0, -1});
    // Matters once sizeThatFits hits its limit of 140: a back title 150 wide is left with 124
    // points, so the font has to shrink from 12 to about 9.9.
    titleLabel()->setAdjustsFontSizeToFitWidth(true);
    titleLabel()->setMinimumFontSize(9);
    setOpaque(false);
    setAdjustsImageWhenHighlighted(false);
}

void SysNavigationButton::setCompact(bool compact) {
    if (compact != _compact)
        setNeedsLayout();
    _compact = compact;
    setNeedsDisplay();
}

// The bar's pictures are found through the superview, so a new parent can mean another background.
void SysNavigationButton::didMoveToSuperview() {
    setNeedsLayout();
    setNeedsDisplay();
}

Ref<SysImage> SysNavigationButton::_backgroundForStateUsesBackgroundForNormalState(unsigned state,
                                                                                   bool* usesBackgroundForNormalState) {
    if (Ref<SysImage> own =
            SysButton::_backgroundForStateUsesBackgroundForNormalState(state, usesBackgroundForNormalState))
        return own;
    auto bar = std::dynamic_pointer_cast<SysNavigationBar>(superview());
    if (!bar)
        return nullptr;
    bool back = _kind == Kind::back;
    SysBarMetrics metrics = _compact ? SysBarMetrics::landscapePhone : SysBarMetrics::defaultMetrics;
    if (Ref<SysImage> image = bar->currentButtonBackgroundImage(back, state, metrics))
        return image;
    // For the normal state the search above was already the last one. The flag is set only when
    // the normal picture stands in for another state.
    Ref<SysImage> normal = state == SysControlStateNormal
                               ? nullptr
                               : bar->currentButtonBackgroundImage(back, SysControlStateNormal, metrics);
    if (normal && usesBackgroundForNormalState)
        *usesBackgroundForNormalState = true;
    return normal;
}

DwSize SysNavigationButton::sizeThatFits(DwSize) const {
    DwSize text = SysStringSizeWithFont(titleForState(SysControlStateNormal), titleLabel()->font());
    double extra = 2 * padding + (_kind == Kind::back ? pointDepth - 4 : 0);
    // A back title 50 wide gives 50 + 20 + 6 = 76; a bordered one 20 wide gives 40 and is raised
    // to 48.
    double width = std::clamp(std::ceil(text.width) + extra, _kind == Kind::plain ? 30.0 : 48.0, 140.0);
    return {width, _compact ? 24.0 : 30.0};
}

DwRect SysNavigationButton::contentRectForBounds(const DwRect& bounds) const {
    DwRect r = bounds.insetBy(padding / 2, 0);
    if (_kind == Kind::back) {
        // Moves the title off the point: in a back button 76 wide it may run from 11 to 71.
        r.origin.x += pointDepth - 4;
        r.size.width -= pointDepth - 4;
    }
    return r;
}

void SysNavigationButton::drawRect(const DwRect&) {
    bool fromNormal = false;
    if (_kind == Kind::plain || _backgroundForStateUsesBackgroundForNormalState(state(), &fromNormal))
        return; // a picture stands for the shape
    Ref<DwContext> c = DwContext::current();
    if (!c)
        return;
    // Half a point in, the 1 point stroke centred on the path stays within the bounds.
    DwRect r = bounds().insetBy(0.5, 0.5);
    DwPath path = outline(r, _kind);
    bool down = isHighlighted();
    // Done buttons are blue; the others take the bar's slate, a shade darker.
    DwColor top = _kind == Kind::done ? DwColor::rgba8(92, 142, 230) : DwColor::rgba8(128, 146, 170);
    DwColor bottom = _kind == Kind::done ? DwColor::rgba8(38, 88, 196) : DwColor::rgba8(74, 94, 122);
    if (down) {
        top = DwColor::rgba(top.red * 0.7, top.green * 0.7, top.blue * 0.7);
        bottom = DwColor::rgba(bottom.red * 0.7, bottom.green * 0.7, bottom.blue * 0.7);
    }
    c->saveState();
    c->clipToPath(path);
    c->drawLinearGradient(DwGradient::withColors({top, bottom}), {0, r.minY()}, {0, r.maxY()});
    // Drops the clip before stroking, which would otherwise cut off the outer half of the border.
    c->restoreState();
    c->setStrokeColor(DwColor::rgba8(36, 48, 66, isEnabled() ? 1 : 0.5));
    c->setLineWidth(1);
    c->strokePath(path);
}

} // namespace ludora
