#pragma once

#include "ludora/look/brushes/LDImageBrush.h"

namespace ludora {

/// A player's photo inside a picture frame, turned by `rotation` when set; the frame is never turned. Its
/// size and scale are the frame's, or the photo's own without a frame.
class LDPhotoBrush : public LDImageBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDPhotoBrush>(); }

    DwSize sizeForInput(const SysValue& input) const override;
    double scaleForInput(const SysValue& input) const override;
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    const Ref<SysImage>& overlayImage() const { return _overlayImage; }
    void setOverlayImage(Ref<SysImage> image) { _overlayImage = std::move(image); }
    /// The photo's inset within its base rectangle, in the brush's y-up space.
    const DwEdgeInsets& edgeInsets() const { return _edgeInsets; }
    void setEdgeInsets(const DwEdgeInsets& insets) { _edgeInsets = insets; }
    /// The photo's base rectangle within the drawing rectangle when both its sides are non-zero; else the
    /// drawing rectangle itself.
    const DwRect& contentRect() const { return _contentRect; }
    void setContentRect(const DwRect& rect) { _contentRect = rect; }
    /// Radians, counter-clockwise as seen; 0 for none.
    double rotation() const { return _rotation; }
    void setRotation(double rotation) { _rotation = rotation; }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    Ref<SysImage> _overlayImage;
    DwEdgeInsets _edgeInsets;
    DwRect _contentRect;
    double _rotation = 0;
};

} // namespace ludora
