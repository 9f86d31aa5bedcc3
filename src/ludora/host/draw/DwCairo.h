#pragma once

// The Cairo side of a DwContext, for the other host drawing code (text). Not part of the
// public headers: it includes Cairo's.

#include "ludora/host/draw/DwContext.h"

#include <cairo.h>

namespace ludora {

struct DwContext::Impl {
    struct State {
        DwColor fill = DwColor::black();
        DwColor stroke = DwColor::black();
        double lineWidth = 1;
        double alpha = 1;
        DwCompositeOperation operation = DwCompositeOperation::normal;
        DwInterpolationQuality quality = DwInterpolationQuality::medium;
        DwSize shadowOffset;
        double shadowBlur = 0;
        DwColor shadowColor = DwColor::clear();
        std::shared_ptr<cairo_surface_t> mask; // A8, in pixels of the bitmap
    };

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    DwSize size;
    double scale = 1;
    int width = 0, height = 0;
    DwPixelFormat format = DwPixelFormat::premultipliedARGB;
    std::vector<State> states{State{}};

    ~Impl();
    State& state() { return states.back(); }
    const State& state() const { return states.back(); }

    /// A rectangle of the bitmap's pixels.
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// The pixels that a drawing through a layer can change within the clip, with those that cast
    /// a shadow onto them when `shadow` is set.
    PixelBox layerBox(bool shadow) const;

    /// Runs `draw` (which draws with the current user transform) through the state's global
    /// alpha, operation, shadow and mask. `shape` adds the drawing's own outline, to which the
    /// operations that Cairo leaves unbounded are held; null means the whole clip.
    void perform(const std::function<void(cairo_t*)>& draw, const std::function<void(cairo_t*)>& shape);
    void setSource(cairo_t* target, const DwColor& color) const;
};

cairo_filter_t DwCairoFilter(DwInterpolationQuality quality);
/// Adds the rectangle, with coordinates kept within what Cairo's fixed point holds.
void DwAddRectangle(cairo_t* cr, const DwRect& rect);

/// A surface over the image's pixels (grey becomes opaque RGB); the caller destroys it.
cairo_surface_t* DwCreateSurfaceForImage(const DwImage& image);
/// For one drawing call: a surface that reads the image's own pixels where their rows lie as Cairo's
/// would, else a copy as above. The caller finishes it (`cairo_surface_finish`) and destroys it before
/// the call returns, so that nothing Cairo holds on to still reads the image.
cairo_surface_t* DwBorrowSurfaceForImage(const DwImage& image);

} // namespace ludora
