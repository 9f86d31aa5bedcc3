/*
 * Makes cleared bitmap contexts for colour drawing and for grey masks, and wraps one together with
 * the size and scale it was made for. The free functions and the class constructors go through one
 * helper, which settles the scale before it asks for the bitmap.
 */
#include "ludora/look/images/LDImageContext.h"

#include "ludora/host/device/SysScreen.h"

namespace ludora {

namespace {

double resolvedScale(double scale) {
    return scale == 0 ? SysScreen::mainScreenScale() : scale;
}

Ref<DwContext> createContext(double width, double height, double scale, DwPixelFormat format) {
    scale = resolvedScale(scale);
    // Negated so that a scale that is not a number is refused along with zero and negative ones.
    if (!(scale > 0))
        return nullptr;
    return DwContext::createBitmap({width, height}, scale, format);
}

} // namespace

Ref<DwContext> LDCreateImageContextWithOptions(double width, double height, bool opaque, double scale) {
    return createContext(width, height, scale, opaque ? DwPixelFormat::opaqueRGB : DwPixelFormat::premultipliedARGB);
}

Ref<DwContext> LDCreateMaskImageContext(double width, double height, double scale) {
    return createContext(width, height, scale, DwPixelFormat::grey);
}

// The initialiser of _context reads _scale, so _scale must stay declared before it in the class.
LDImageContext::LDImageContext(DwSize size, double scale, DwPixelFormat format)
    : _size(size)
    , _scale(resolvedScale(scale))
    , _context(createContext(size.width, size.height, _scale, format)) {}

LDImageContext::LDImageContext(DwSize size, double scale, bool opaque)
    : LDImageContext(size, scale, opaque ? DwPixelFormat::opaqueRGB : DwPixelFormat::premultipliedARGB) {}

Ref<LDImageContext> LDImageContext::maskContextWithSizeScale(DwSize size, double scale) {
    return make<LDImageContext>(size, scale, DwPixelFormat::grey);
}

Ref<SysImage> LDImageContext::image() const {
    return _context ? SysImage::imageWithDwImage(_context->makeImage()) : nullptr;
}

} // namespace ludora
