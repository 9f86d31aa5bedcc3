#pragma once

#include "ludora/look/brushes/LDImageBrush.h"

namespace ludora {

/// The small icon of a game row: a drop shadow, the icon clipped to a rounded mask at the top centre, and
/// a shine over it when set. Without an icon it draws the mask's silhouette in the theme's shadow colour.
/// Its size and scale are the mask's.
class LDGameListIconBrush : public LDImageBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDGameListIconBrush>(); }

    DwSize sizeForInput(const SysValue& input) const override;
    double scaleForInput(const SysValue& input) const override;
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    const Ref<SysImage>& maskImage() const { return _maskImage; }
    void setMaskImage(Ref<SysImage> image) { _maskImage = std::move(image); }
    const Ref<SysImage>& shadowImage() const { return _shadowImage; }
    void setShadowImage(Ref<SysImage> image) { _shadowImage = std::move(image); }
    const Ref<SysImage>& shineImage() const { return _shineImage; }
    void setShineImage(Ref<SysImage> image) { _shineImage = std::move(image); }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    Ref<SysImage> _maskImage;
    Ref<SysImage> _shadowImage;
    Ref<SysImage> _shineImage;
};

} // namespace ludora
