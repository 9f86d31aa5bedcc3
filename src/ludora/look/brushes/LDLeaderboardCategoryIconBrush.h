#pragma once

#include "ludora/look/brushes/LDImageBrush.h"

namespace ludora {

/// A leaderboard's own picture set into a custom token: the token, the picture clipped to the mask within
/// `imageRect`, the token's effects over it. Its size and scale are the token's.
class LDLeaderboardCategoryIconBrush : public LDImageBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDLeaderboardCategoryIconBrush>(); }

    DwSize sizeForInput(const SysValue& input) const override;
    double scaleForInput(const SysValue& input) const override;
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    const Ref<SysImage>& maskImage() const { return _maskImage; }
    void setMaskImage(Ref<SysImage> image) { _maskImage = std::move(image); }
    const Ref<SysImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Ref<SysImage> image) { _backgroundImage = std::move(image); }
    const Ref<SysImage>& overlayImage() const { return _overlayImage; }
    void setOverlayImage(Ref<SysImage> image) { _overlayImage = std::move(image); }
    /// In the brush's y-up space, not moved by the rectangle's origin.
    const DwRect& imageRect() const { return _imageRect; }
    void setImageRect(const DwRect& rect) { _imageRect = rect; }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    Ref<SysImage> _maskImage;
    Ref<SysImage> _backgroundImage;
    Ref<SysImage> _overlayImage;
    DwRect _imageRect;
};

} // namespace ludora
