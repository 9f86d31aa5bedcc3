#pragma once

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"

namespace ludora {

/// A new bitmap context of ceil(size × scale) pixels, cleared, drawn in points from the top left; a scale
/// of 0 is the main screen's. Opaque contexts have no alpha. Null when a side is below one pixel.
Ref<DwContext> LDCreateImageContextWithOptions(double width, double height, bool opaque, double scale);
/// The same with one grey byte a pixel (starting black), for masks.
Ref<DwContext> LDCreateMaskImageContext(double width, double height, double scale);

/// An off-screen bitmap and the pictures taken of it.
class LDImageContext : public SysObject {
public:
    /// A colour bitmap; scale 0 is the main screen's.
    LDImageContext(DwSize size, double scale, bool opaque);
    /// A bitmap of any format; grey for a mask.
    LDImageContext(DwSize size, double scale, DwPixelFormat format);
    /// A grey bitmap for a mask.
    static Ref<LDImageContext> maskContextWithSizeScale(DwSize size, double scale);

    DwSize size() const { return _size; }
    /// Remembered only: the bitmap keeps its size.
    void setSize(DwSize size) { _size = size; }
    double scale() const { return _scale; }
    /// Null when the bitmap could not be made.
    const Ref<DwContext>& dwContext() const { return _context; }
    /// A copy of what has been drawn so far, upright, at the context's scale; null without a bitmap.
    Ref<SysImage> image() const;

private:
    DwSize _size;
    double _scale;
    Ref<DwContext> _context;
};

} // namespace ludora
