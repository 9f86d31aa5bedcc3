/*
 * Keeps the background tiles in step with the picture and the bounds: setting a picture only drops
 * the tiles and asks for layout, and the layout pass then picks the picture and tiles it.
 */
#include "ludora/tables/LDImageBackgroundView.h"

#include "ludora/host/ui/SysImageView.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

namespace {
constexpr int portraitOrientation = 1;
constexpr int landscapeOrientation = 4;
} // namespace

void LDImageBackgroundView::setBackgroundImage(Ref<SysImage> image) {
    if (image == _backgroundImage)
        return;
    _backgroundImage = std::move(image);
    // A superview keeps its subviews, so clearing the list alone would leave the old tiles on
    // screen.
    for (const auto& row : _backgroundTiles)
        for (const auto& tile : row)
            tile->removeFromSuperview();
    _backgroundTiles.clear();
    setNeedsLayout();
}

Ref<SysImage> LDImageBackgroundView::backgroundImageForCurrentWidth() const {
    if (_backgroundImage)
        return _backgroundImage;
    Ref<LDUITheme> theme = this->theme();
    if (!theme)
        return nullptr;
    DwRect b = bounds();
    // Square bounds count as portrait: 300 by 300 is not wider than high.
    return theme->backgroundImageForOrientation(b.size.width > b.size.height ? landscapeOrientation
                                                                             : portraitOrientation);
}

void LDImageBackgroundView::layoutSubviews() {
    LDBackgroundView::layoutSubviews();
    // The list is moved into the call, so the returned tiles must be stored back for the next
    // layout to find them.
    _backgroundTiles = _ldTileBackgroundImageExistingTilesWithBoundsOffset(
        self<SysView>(), backgroundImageForCurrentWidth(), std::move(_backgroundTiles), bounds(), {0, 0});
}

} // namespace ludora
