#pragma once

#include "ludora/look/brushes/LDImageBrush.h"

namespace ludora {

/// A game icon tilted inside a frame: clipped by a mask, turned about the centre, covered by an overlay.
/// Its size and scale are the mask's. Its identifier names the tilt, so that renderings with another tilt
/// are filed apart.
class LDRotatedGameIconBrush : public LDImageBrush, public LDBrushIdentification {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDRotatedGameIconBrush>(); }

    DwSize sizeForInput(const SysValue& input) const override;
    double scaleForInput(const SysValue& input) const override;
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;
    /// "<class>-<tilt>" with four significant digits, "Neg" before a negative tilt's size.
    std::string renderedImageIdentifier() const override;

    /// Radians; positive turns the icon counter-clockwise as seen.
    double inputRotation() const { return _inputRotation; }
    void setInputRotation(double rotation) { _inputRotation = rotation; }
    /// Origin: the icon's centre from the rectangle's centre, x right and y up; size: the icon's size.
    const DwRect& inputRect() const { return _inputRect; }
    void setInputRect(const DwRect& rect) { _inputRect = rect; }
    const Ref<SysImage>& maskImage() const { return _maskImage; }
    void setMaskImage(Ref<SysImage> image) { _maskImage = std::move(image); }
    const Ref<SysImage>& overlayImage() const { return _overlayImage; }
    void setOverlayImage(Ref<SysImage> image) { _overlayImage = std::move(image); }
    /// Mirrors the framing (mask, offset, tilt, overlay) left to right; the icon still reads normally.
    bool horizontalFlip() const { return _horizontalFlip; }
    void setHorizontalFlip(bool flip) { _horizontalFlip = flip; }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    double _inputRotation = 0;
    DwRect _inputRect{0, 1, 72, 72};
    Ref<SysImage> _maskImage;
    Ref<SysImage> _overlayImage;
    bool _horizontalFlip = false;
};

/// The rotated brush preset for the large icon of a game's detail header, for this device.
class LDRotatedGameDetailIconBrush : public LDRotatedGameIconBrush {
public:
    LDRotatedGameDetailIconBrush();
    Ref<LDBrush> copy() const override { return copyAs<LDRotatedGameDetailIconBrush>(); }

    /// Sets a rotated brush up as the detail icon of this device is drawn.
    static void applyDetailPreset(LDRotatedGameIconBrush& brush);
};

} // namespace ludora
