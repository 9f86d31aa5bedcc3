#pragma once

#include "ludora/host/draw/SysImage.h"
#include "ludora/look/brushes/LDThemeBrush.h"

namespace ludora {

/// Draws a picture input; the base of the icon and photo brushes, and the owner of rendering.
class LDImageBrush : public LDThemeBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDImageBrush>(); }

    /// A picture input's own size; zero for any other.
    DwSize sizeForInput(const SysValue& input) const override;
    /// A picture input's own scale; 1.0 for any other and for none.
    double scaleForInput(const SysValue& input) const override;
    /// A picture input scaled into the rectangle of the given context; any other input draws nothing.
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    /// `image` drawn by `brush` into a new transparent picture of the brush's size and scale for it; null
    /// when that size is less than a pixel.
    static Ref<SysImage> renderedImageWithImageBrush(const Ref<SysImage>& image, const Ref<LDBrush>& brush);
};

/// The picture of an input, or null.
inline Ref<SysImage> LDBrushInputImage(const SysValue& input) {
    return input.object<SysImage>();
}

} // namespace ludora
