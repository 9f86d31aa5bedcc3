/*
 * Keeps a tiled ground behind a web page in step with its size, scrolling and superview. Those
 * changes all end in one update, which picks the picture for the current shape and then lays the
 * tiles in the superview. The host's setter runs first, so the update reads the new bounds. Tiles
 * are reused between updates and dropped when the superview changes.
 */
#include "ludora/controls/LDWebView.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>

namespace ludora {

namespace {

constexpr int portraitOrientation = 1;
constexpr int landscapeOrientation = 4;

} // namespace

LDWebView::LDWebView(const DwRect& frame)
    : SysWebView(frame) {}

LDWebView::LDWebView(const DwRect& frame, Ref<SysWebEngine> engine)
    : SysWebView(frame, std::move(engine)) {}

void LDWebView::setFrame(const DwRect& frame) {
    SysWebView::setFrame(frame);
    updateBackground();
}

void LDWebView::setBounds(const DwRect& bounds) {
    SysWebView::setBounds(bounds);
    updateBackground();
}

// Records the offset and moves the ground; the page itself isn't scrolled from here.
void LDWebView::setContentOffset(DwPoint offset) {
    _contentOffset = offset;
    updateBackground();
}

void LDWebView::scrollViewDidScroll(DwPoint contentOffset) {
    setContentOffset(contentOffset);
}

void LDWebView::didMoveToSuperview() {
    SysWebView::didMoveToSuperview();
    // Tiles laid in a former superview would stay there, over a ground the page no longer covers.
    if (_tilesSuperview.lock() != superview())
        removeTiles();
    updateBackground();
}

void LDWebView::removeTiles() {
    for (const auto& column : _backgroundTiles)
        for (const Ref<SysImageView>& tile : column)
            tile->removeFromSuperview();
    _backgroundTiles.clear();
    _tilesSuperview.reset();
}

void LDWebView::updateBackgroundImageWithBounds(const DwRect& bounds) {
    // Square bounds count as portrait.
    bool wide = bounds.size.width > bounds.size.height;
    _backgroundImage =
        LDUITheme::sharedTheme()->backgroundImageForOrientation(wide ? landscapeOrientation : portraitOrientation);
}

void LDWebView::layoutTilesWithBounds(const DwRect& bounds, DwPoint offset) {
    if (!_backgroundImage)
        return;
    Ref<SysView> parent = superview();
    if (!parent)
        return;
    DwSize screen = SysScreen::mainScreenBounds().size;
    double longest = std::max(bounds.size.width, bounds.size.height);
    double screenLongest = std::max(screen.width, screen.height);
    // Scrolling adds to the height passed in, and this cap stops the tiled area growing with it:
    // 500 on a screen whose longer side is 480 gives 480. A screen without size sets no cap.
    double side = screenLongest > 0 ? std::min(longest, screenLongest) : longest;
    DwRect area{bounds.origin.x, bounds.origin.y, side, side};
    _backgroundTiles = _ldTileBackgroundImageExistingTilesWithBoundsOffset(parent, _backgroundImage,
                                                                           std::move(_backgroundTiles), area, offset);
    if (!_backgroundTiles.empty())
        _tilesSuperview = parent;
}

void LDWebView::updateBackground() {
    DwRect b = bounds();
    updateBackgroundImageWithBounds(b);
    double scrolled = _contentOffset.y;
    // The area moves down with the scroll while the grid moves up by as much. With tiles 100 high
    // and bounds at 0, the first row lies at -200 for a scroll of 100 and at -230 for 130. At 200
    // it is back at -200, so the same tiles serve a page of whatever length.
    layoutTilesWithBounds({b.origin.x, b.origin.y + scrolled, b.size.width, b.size.height + scrolled}, {0, -scrolled});
}

} // namespace ludora
