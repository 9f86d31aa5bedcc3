#pragma once

#include "ludora/look/brushes/LDImageBrush.h"

namespace ludora {

/// An achievement's picture set into a round token: the token, the picture clipped to the token's mask
/// and inset by `maskInsets`, the token's effects over it. Its size and scale are the mask's.
class LDAchievementIconBrush : public LDImageBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDAchievementIconBrush>(); }

    DwSize sizeForInput(const SysValue& input) const override;
    double scaleForInput(const SysValue& input) const override;
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    const Ref<SysImage>& maskImage() const { return _maskImage; }
    void setMaskImage(Ref<SysImage> image) { _maskImage = std::move(image); }
    const Ref<SysImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Ref<SysImage> image) { _backgroundImage = std::move(image); }
    const Ref<SysImage>& overlayImage() const { return _overlayImage; }
    void setOverlayImage(Ref<SysImage> image) { _overlayImage = std::move(image); }
    /// In the brush's y-up space: the top inset is the margin at the bottom edge as seen.
    const DwEdgeInsets& maskInsets() const { return _maskInsets; }
    void setMaskInsets(const DwEdgeInsets& insets) { _maskInsets = insets; }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    Ref<SysImage> _maskImage;
    Ref<SysImage> _backgroundImage;
    Ref<SysImage> _overlayImage;
    DwEdgeInsets _maskInsets;
};

} // namespace ludora
