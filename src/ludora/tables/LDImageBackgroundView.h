#pragma once

#include "ludora/controls/LDViewAdditions.h"
#include "ludora/tables/LDBackgroundView.h"

namespace ludora {

/// The status view laid over a whole screen: the status texts of `LDBackgroundView` over the tiled
/// background picture, the owner's or else the theme's for the orientation of the bounds.
class LDImageBackgroundView : public LDBackgroundView {
public:
    using LDBackgroundView::LDBackgroundView;

    /// None means the theme's picture. A new picture throws the old tiles away; the next layout tiles anew.
    const Ref<SysImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Ref<SysImage> image);
    /// The owner's picture, else the theme's landscape picture when the bounds are wider than high, else its
    /// portrait one.
    Ref<SysImage> backgroundImageForCurrentWidth() const;

    void layoutSubviews() override;

    const LDBackgroundTiles& backgroundTiles() const { return _backgroundTiles; }
    void setBackgroundTiles(LDBackgroundTiles tiles) { _backgroundTiles = std::move(tiles); }

private:
    LDBackgroundTiles _backgroundTiles;
    Ref<SysImage> _backgroundImage;
};

} // namespace ludora
