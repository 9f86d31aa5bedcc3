#pragma once

#include "ludora/controls/LDViewAdditions.h"
#include "ludora/host/web/SysWebView.h"

namespace ludora {

class SysImage;

/// A web view over the theme's ground: the page draws with a clear background, and tiles of the
/// theme's background picture lie behind the view in its superview, moving against the page's scroll
/// offset so that the ground scrolls with the page. The tiled region is a square as large as the
/// screen allows, so that turning the device needs no new tiles.
class LDWebView : public SysWebView {
public:
    explicit LDWebView(const DwRect& frame);
    /// A view over another engine (tests script one).
    LDWebView(const DwRect& frame, Ref<SysWebEngine> engine);

    const LDBackgroundTiles& backgroundTiles() const { return _backgroundTiles; }
    void setBackgroundTiles(LDBackgroundTiles tiles) { _backgroundTiles = std::move(tiles); }
    const Ref<SysImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Ref<SysImage> image) { _backgroundImage = std::move(image); }
    /// The page's scroll offset as last reported.
    DwPoint contentOffset() const { return _contentOffset; }
    void setContentOffset(DwPoint offset);

    /// The theme's ground for the orientation that the bounds' shape suggests.
    void updateBackgroundImageWithBounds(const DwRect& bounds);
    /// Lays the tiles over a square from the bounds' origin, `offset` moving the grid.
    void layoutTilesWithBounds(const DwRect& bounds, DwPoint offset);
    void updateBackground();

    void setFrame(const DwRect& frame) override;
    void setBounds(const DwRect& bounds) override;
    void scrollViewDidScroll(DwPoint contentOffset) override;
    void didMoveToSuperview() override;

private:
    void removeTiles();

    LDBackgroundTiles _backgroundTiles;
    Ref<SysImage> _backgroundImage;
    DwPoint _contentOffset;
    /// Where the tiles lie: they are the superview's subviews.
    WeakRef<SysView> _tilesSuperview;
};

} // namespace ludora
