/*
 * Keeps the scenery around a scrolling table in step with it: the tiled ground, the status area
 * behind the rows, the header view and the screen's top shadow. Scrolling and layout lead to
 * `updateShadowViews`, which derives the shadow and header positions from the content offset.
 * Changes of bounds, frame or background style lead to `updateBackground`, which picks the image
 * before it lays the tiles. In the overrides both run after the host's own method, since they read
 * back the offset and bounds it has stored.
 */
#include "ludora/tables/LDTableView.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDBackgroundView.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

constexpr int portraitOrientation = 1;
constexpr int landscapeOrientation = 4;

// Strictly wider, so a square counts as portrait.
bool isWide(const DwRect& bounds) {
    return bounds.size.width > bounds.size.height;
}

} // namespace

LDTableView::LDTableView(const DwRect& frame, SysTableViewStyle style)
    : SysTableView(frame, style) {}

void LDTableView::didConstruct() {
    SysTableView::didConstruct();
    setBackgroundView(make<LDBackgroundView>(frame()));
    setSectionHeaderHeight(10.0);
    setSectionFooterHeight(0);
    setContentInset({0, 0, 10.0, 0});
    setSectionContentInset({2.0, 0, 2.0, 0});
}

Ref<LDBackgroundView> LDTableView::statusView() const {
    return std::dynamic_pointer_cast<LDBackgroundView>(backgroundView());
}

DwSize LDTableView::sizeThatFits(DwSize) const {
    return contentSize();
}

int LDTableView::defaultColumnCount() const {
    // The negation turns NaN away along with zero and negative widths before the division.
    if (!(_defaultColumnWidth > 0))
        return 1;
    // On a handset 700 wide and less high, (700 - 88) / 300 is 2.04 and the cast gives 2. A table
    // narrower than one column gives 0, which the next line lifts to 1.
    int count = static_cast<int>((frame().size.width - _backgroundInset()) / _defaultColumnWidth);
    return std::max(count, 1);
}

double LDTableView::_backgroundInset() const {
    if (SysScreen::userInterfaceIdiom() != SysUserInterfaceIdiom::phone)
        return SysTableView::_backgroundInset();
    return isWide(bounds()) ? 88.0 : 8.0;
}

DwRect LDTableView::tableHeaderFrame() const {
    const Ref<SysView>& header = tableHeaderView();
    return header && !header->isHidden() ? header->frame() : DwRect{};
}

// Reads the header view itself and not the virtual `tableHeaderFrame`, so an override of that
// moves the shadow but not the tiles or the status area.
double LDTableView::visibleHeaderHeight() const {
    const Ref<SysView>& header = tableHeaderView();
    return header && !header->isHidden() ? header->frame().size.height : 0;
}

void LDTableView::updateShadowViews() {
    double oy = contentOffset().y;
    DwRect headerFrame = tableHeaderFrame();
    double h = headerFrame.size.height;
    const Ref<SysView>& header = tableHeaderView();
    bool headerShows = header && !header->isHidden();

    // The header ends up at `headerTop - base` in content coordinates, while `shadowY` counts from
    // the visible top. The examples below take a header 50 high with the shadow placed below it,
    // so `base` is 50.
    double base = 0, headerTop = 0, shadowY = 0;
    bool placed = false;
    if (_shouldPlaceShadowBelowTableHeader) {
        base = h;
        // A results table has a header frame but no header view: the shadow stays below that frame.
        if (h > 0 && !header) {
            shadowY = h;
            placed = true;
        }
    }
    if (!placed) {
        if (oy >= base) {
            shadowY = 0;
            // At offset 60 the header has scrolled away: it goes to 0 - 50 = -50 and the shadow to
            // the visible top.
            headerTop = 0;
        } else if (oy > 0) {
            // At offset 20 the shadow goes to 50 - 20 = 30, the visible lower edge of a header
            // that rests at 50 - 50 = 0.
            shadowY = base - oy;
            headerTop = base;
        } else if (_shouldPinHeaderToTop) {
            // Pulled down to offset -30, the header lands at 20 - 50 = -30, which is the visible
            // top. With `base` 0 it lands there too.
            headerTop = base + oy;
            shadowY = base;
        } else {
            base = headerTop = shadowY = 0;
        }
    }

    double pinned = _tableHeaderPinnedHeight;
    // Replaces the header position chosen above but keeps `shadowY`. With 20 points pinned and
    // offset 40, the header goes to 20 + 40 - 50 = 10 and ends at 60, so its last 20 points stay
    // in view.
    if (pinned > 0 && oy >= h - pinned) {
        if (header)
            bringSubviewToFront(header);
        base = h;
        headerTop = pinned + oy;
    }

    if (_topShadowView) {
        DwRect frame = _topShadowView->frame();
        frame.origin.y = shadowY;
        // Keeps the shadow from gliding behind the content when the offset changes inside an
        // animation.
        SysView::performWithoutAnimation([&] { _topShadowView->setFrame(frame); });
    }
    if (headerShows) {
        headerFrame.origin.y = headerTop - base;
        header->setFrame(headerFrame);
    }
    if (_shouldAdjustScrollInsetsForTableHeader) {
        DwEdgeInsets insets = scrollIndicatorInsets();
        insets.top = h + 1;
        setScrollIndicatorInsets(insets);
    }
}

void LDTableView::setTopShadowView(Ref<SysView> view) {
    if (view == _topShadowView)
        return;
    _topShadowView = std::move(view);
    updateShadowViews();
}

void LDTableView::updateBackgroundImageWithBounds(const DwRect& bounds) {
    switch (_backgroundStyle) {
    case LDTableBackgroundStyle::none:
        _backgroundImage = nullptr;
        break;
    case LDTableBackgroundStyle::darkTiled:
        _backgroundImage = LDUITheme::sharedTheme()->image(LDThemeImage::darkBackgroundImageTiled);
        break;
    default:
        _backgroundImage = LDUITheme::sharedTheme()->backgroundImageForOrientation(
            isWide(bounds) ? landscapeOrientation : portraitOrientation);
        break;
    }
}

void LDTableView::layoutTilesWithBounds(const DwRect& bounds, DwPoint offset) {
    if (_backgroundStyle == LDTableBackgroundStyle::none) {
        for (const auto& column : _backgroundTiles)
            for (const Ref<SysImageView>& tile : column)
                tile->removeFromSuperview();
        _backgroundTiles.clear();
        return;
    }
    // Without an image the tiles laid earlier stay as they are.
    if (!_backgroundImage)
        return;
    // A square, so that turning the device finds the ground already laid; never beyond the screen.
    DwSize screen = SysScreen::mainScreenBounds().size;
    // A table of 320 by 2000 on a screen of 320 by 480 gets a square with sides of 480.
    double side = std::min(std::max(bounds.size.width, bounds.size.height), std::max(screen.width, screen.height));
    DwRect area{bounds.origin.x, bounds.origin.y, side, side};
    _backgroundTiles = _ldTileBackgroundImageExistingTilesWithBoundsOffset(self<SysView>(), _backgroundImage,
                                                                           std::move(_backgroundTiles), area, offset);
}

void LDTableView::updateBackground() {
    DwRect b = bounds();
    updateBackgroundImageWithBounds(b);
    double h = visibleHeaderHeight();
    layoutTilesWithBounds(b, {0, h});
    if (Ref<LDBackgroundView> status = statusView()) {
        // The status area is centred in the visible part, so one offset's worth moves it back down.
        status->setContentInsets({h - 2 * b.origin.y - _statusOffsetShift.height, 0, 0, 0});
    }
}

void LDTableView::setContentOffset(DwPoint offset) {
    SysTableView::setContentOffset(offset);
    updateShadowViews();
    _updateBackgroundViewPosition();
}

void LDTableView::layoutSubviews() {
    SysTableView::layoutSubviews();
    updateShadowViews();
}

void LDTableView::setBounds(const DwRect& bounds) {
    SysTableView::setBounds(bounds);
    updateBackground();
}

void LDTableView::didMoveToWindow() {
    // Sets the same bounds again for the sake of `updateBackground`, which `setBounds` runs.
    setBounds(bounds());
    SysTableView::didMoveToWindow();
}

void LDTableView::setFrame(const DwRect& frame) {
    // Read before the host resizes, because the resize may move the offset.
    DwPoint offset = contentOffset();
    SysTableView::setFrame(frame);
    updateBackground();
    const Ref<SysView>& header = tableHeaderView();
    double headerBottom = header ? header->frame().maxY() : 0;
    if (offset.y >= headerBottom)
        setContentOffset(offset);
}

void LDTableView::setBackgroundStyle(LDTableBackgroundStyle style) {
    if (style == _backgroundStyle)
        return;
    _backgroundStyle = style;
    updateBackground();
}

bool LDTableView::usesVariableMargins() const {
    return _shouldOverrideTableFooterGroupPadding ? false : SysTableView::usesVariableMargins();
}

void LDTableView::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    if (touches.size() == 1)
        _lastTouchStartedAt = touches.front()->locationInView(self<SysView>());
    SysTableView::touchesBeganWithEvent(touches, event);
}

void LDTableView::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    // Holds the table through the host's handling, which may run code that lets go of it; members
    // are still read afterwards.
    Ref<LDTableView> keep = self<LDTableView>();
    SysTableView::touchesEndedWithEvent(touches, event);
    if (_becomeFirstResponderOnTouch)
        becomeFirstResponder();
}

void LDTableView::reloadData() {
    // Raised before the host reloads, so code called during the reload already sees the new
    // number.
    ++_loadingSequenceNumber;
    SysTableView::reloadData();
}

} // namespace ludora
