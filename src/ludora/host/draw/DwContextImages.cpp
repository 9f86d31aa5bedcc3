// The image side of DwContext: pictures drawn, tiled and capped, masks, snapshots.

#include "ludora/host/draw/DwContext.h"

#include "ludora/host/draw/DwCairo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ludora {

// Copies the pixels into a fresh surface, which can therefore outlive the image. Grey has no
// matching use here, so it is widened to opaque RGB24 words. The caller owns the result and
// destroys it.
cairo_surface_t* DwCreateSurfaceForImage(const DwImage& image) {
    int w = image.pixelWidth(), h = image.pixelHeight();
    cairo_format_t format =
        image.format() == DwPixelFormat::premultipliedARGB ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    cairo_surface_t* surface = cairo_image_surface_create(format, w, h);
    // Cairo reports failure through an error surface, not null. It has no pixel memory to write
    // to, so it goes back to the caller as it is.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // The image and Cairo may pad their rows differently, so rows are copied one at a time,
        // each side stepping by its own stride.
        const std::uint8_t* src = image.pixels().data() + std::size_t(y) * image.bytesPerRow();
        unsigned char* dst = data + std::ptrdiff_t(y) * stride;
        if (image.format() != DwPixelFormat::grey) {
            std::memcpy(dst, src, std::size_t(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // Multiplying by 0x010101 repeats the byte in red, green and blue: grey 0x80 becomes
            // 0xFF808080.
            std::uint32_t word = 0xFF000000u | (std::uint32_t(src[x]) * 0x010101u);
            std::memcpy(dst + 4 * x, &word, 4);
        }
    }
    // Cairo has to be told that its memory was written directly, or it may go on using stale
    // cached contents.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Avoids a copy when the image's rows already have Cairo's layout, and otherwise falls back to the
// copying variant. A borrowed surface points into the image, so the image must stay alive until
// the surface is finished.
cairo_surface_t* DwBorrowSurfaceForImage(const DwImage& image) {
    int w = image.pixelWidth(), h = image.pixelHeight();
    if (image.format() != DwPixelFormat::grey) {
        cairo_format_t format =
            image.format() == DwPixelFormat::premultipliedARGB ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
        int stride = cairo_format_stride_for_width(format, w);
        // Cairo gives a stride of -1 for a width it can't handle. A 10 pixel wide image with 40
        // byte rows is borrowed; the same image with 48 byte rows is copied.
        if (stride > 0 && image.bytesPerRow() == std::size_t(stride) &&
            image.pixels().size() >= std::size_t(stride) * std::size_t(h))
            // Cairo only reads a source; the pixels stay the image's own.
            return cairo_image_surface_create_for_data(const_cast<unsigned char*>(image.pixels().data()), format, w, h,
                                                       stride);
    }
    return DwCreateSurfaceForImage(image);
}

// Renders the mask into a coverage surface as large as the context, combines it with the mask
// already in force and stores the result in the current state. A null mask changes nothing.
void DwContext::clipToMask(const DwRect& rect, const Ref<DwImage>& mask) {
    if (!mask)
        return;
    cairo_surface_t* maskSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, _impl->width, _impl->height);
    cairo_t* mc = cairo_create(maskSurface);
    cairo_matrix_t matrix;
    cairo_get_matrix(_impl->cr, &matrix);
    // The mask is drawn under the context's present matrix but kept in device pixels, so later
    // transform changes do not move it.
    cairo_set_matrix(mc, &matrix);
    cairo_translate(mc, rect.origin.x, rect.origin.y);
    cairo_scale(mc, rect.size.width / mask.get()->pixelWidth(), rect.size.height / mask.get()->pixelHeight());
    cairo_surface_t* source;
    // Painting onto an A8 surface keeps just the alpha, so a picture with alpha can serve directly
    // as the source.
    if (mask->hasAlpha()) {
        source = DwCreateSurfaceForImage(*mask);
    } else { // its grey (luminance) becomes the coverage
        source = cairo_image_surface_create(CAIRO_FORMAT_A8, mask->pixelWidth(), mask->pixelHeight());
        unsigned char* data = cairo_image_surface_get_data(source);
        int stride = cairo_image_surface_get_stride(source);
        for (int y = 0; y < mask->pixelHeight(); ++y)
            for (int x = 0; x < mask->pixelWidth(); ++x) {
                DwColor c = mask->pixelAt(x, y);
                // The weights add up to 1, so white gives full coverage, 255, while pure green
                // gives 149.7, rounded to 150.
                data[std::ptrdiff_t(y) * stride + x] =
                    static_cast<unsigned char>(std::lround(255 * (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue)));
            }
        cairo_surface_mark_dirty(source);
    }
    cairo_set_source_surface(mc, source, 0, 0);
    // Padding repeats the edge pixels, so a scaled mask doesn't fade out along its border.
    cairo_pattern_set_extend(cairo_get_source(mc), CAIRO_EXTEND_PAD);
    cairo_rectangle(mc, 0, 0, mask->pixelWidth(), mask->pixelHeight());
    cairo_fill(mc);
    // DEST_IN multiplies the new coverage by the old, so nested masks can only narrow the clip:
    // half over half leaves a quarter. The old mask is already in device pixels, hence the
    // identity matrix.
    if (auto old = _impl->state().mask) {
        cairo_identity_matrix(mc);
        cairo_set_operator(mc, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(mc, old.get(), 0, 0);
        cairo_paint(mc);
    }
    cairo_destroy(mc);
    cairo_surface_destroy(source);
    _impl->state().mask = std::shared_ptr<cairo_surface_t>(maskSurface, cairo_surface_destroy);
}

// Stretches the whole image over the rectangle. A null image or a zero side draws nothing, but a
// negative side passes the test and mirrors the picture, since the scale below turns negative.
void DwContext::drawImage(const Ref<DwImage>& image, const DwRect& rect) {
    if (!image || rect.isEmpty())
        return;
    cairo_filter_t filter = DwCairoFilter(_impl->state().quality);
    auto shape = [&](cairo_t* cr) {
        DwAddRectangle(cr, rect);
    };
    _impl->perform(
        [&](cairo_t* cr) {
            // Drawn once and let go here: the image's pixels need no copy.
            cairo_surface_t* source = DwBorrowSurfaceForImage(*image);
            cairo_save(cr);
            cairo_translate(cr, rect.origin.x, rect.origin.y);
            // From here on one unit is one image pixel: 100 pixels in a rectangle 50 wide give a
            // scale of 0.5. That is why the filled rectangle has the image's pixel size.
            cairo_scale(cr, rect.size.width / image->pixelWidth(), rect.size.height / image->pixelHeight());
            cairo_set_source_surface(cr, source, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), filter);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_new_path(cr);
            cairo_rectangle(cr, 0, 0, image->pixelWidth(), image->pixelHeight());
            cairo_fill(cr);
            cairo_restore(cr);
            // The surface may point into the image's own memory. Restoring first drops it as the
            // source, and finishing then cuts it off from that memory even if a reference is left.
            cairo_surface_finish(source);
            cairo_surface_destroy(source);
        },
        shape);
}

// The all-zero rectangle tells the other overload to cover everything instead of one area.
void DwContext::drawTiledImage(const Ref<DwImage>& image, DwPoint anchor) {
    saveState();
    drawTiledImage(image, anchor, DwRect{});
    restoreState();
}

void DwContext::drawTiledImage(const Ref<DwImage>& image, DwPoint anchor, const DwRect& rect) {
    if (!image)
        return;
    // Just the all-zero rectangle means everything. One such as {5, 0, 0, 10} is empty too, but
    // counts as a real area and fills nothing.
    bool whole = rect.isEmpty() && rect.origin == DwPoint{};
    cairo_filter_t filter = DwCairoFilter(_impl->state().quality);
    auto shape = [&](cairo_t* cr) {
        if (!whole)
            DwAddRectangle(cr, rect);
    };
    _impl->perform(
        [&](cairo_t* cr) {
            // The context can hold on to this pattern as its source after the drawing, so the
            // surface needs pixels of its own rather than borrowed ones.
            cairo_surface_t* source = DwCreateSurfaceForImage(*image);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(pattern, filter);
            cairo_matrix_t m;
            // A pattern matrix maps from user space to image pixels, here (p - anchor) * scale.
            // With scale 2 and the anchor at 10, x = 15 reads pixel 10, and repeating wraps
            // whatever lies beyond the image.
            cairo_matrix_init_scale(&m, image->scale(), image->scale());
            cairo_matrix_translate(&m, -anchor.x, -anchor.y);
            cairo_pattern_set_matrix(pattern, &m);
            cairo_set_source(cr, pattern);
            cairo_new_path(cr);
            if (whole) {
                cairo_paint(cr);
            } else {
                shape(cr);
                cairo_fill(cr);
            }
            cairo_pattern_destroy(pattern);
            cairo_surface_destroy(source);
        },
        whole ? std::function<void(cairo_t*)>() : shape);
}

namespace {

// Each thread has its own stack, so a context pushed on one thread is not current on another.
std::vector<Ref<DwContext>>& currentContexts() {
    thread_local std::vector<Ref<DwContext>> contexts;
    return contexts;
}

} // namespace

Ref<DwContext> DwContext::current() {
    auto& contexts = currentContexts();
    return contexts.empty() ? nullptr : contexts.back();
}

void DwContext::pushCurrent(Ref<DwContext> context) {
    currentContexts().push_back(std::move(context));
}

// A pop on an empty stack is ignored. Otherwise the context pushed before becomes current again.
void DwContext::popCurrent() {
    auto& contexts = currentContexts();
    if (!contexts.empty())
        contexts.pop_back();
}

// Cuts the image into three by three parts. Corners keep their size, edges stretch along one axis,
// and the centre stretches or tiles. With caps of 10, an image 30 points wide drawn 100 wide gets
// columns of 10, 80 and 10.
void DwContext::drawImageWithCaps(const Ref<DwImage>& image, const DwRect& rect, const DwEdgeInsets& caps,
                                  bool tileCentre) {
    if (!image || rect.isEmpty())
        return;
    DwRect target = rect.standardized();
    DwSize size = image->size();
    double s = image->scale();
    // Caps never exceed the image, nor (together) the rectangle.
    double left = std::clamp(caps.left, 0.0, size.width), right = std::clamp(caps.right, 0.0, size.width - left);
    double top = std::clamp(caps.top, 0.0, size.height), bottom = std::clamp(caps.bottom, 0.0, size.height - top);
    // Caps too large for the rectangle shrink in proportion: 30 and 30 in a width of 40 become 20
    // each. With no caps the test fails, so there is no division by zero.
    double fitX = left + right > target.width() ? target.width() / (left + right) : 1;
    double fitY = top + bottom > target.height() ? target.height() / (top + bottom) : 1;
    // The cut lines come in pairs: xs and ys in points of the image, txs and tys in the target.
    // Neighbouring entries bound one column or row.
    double xs[4] = {0, left, size.width - right, size.width};
    double ys[4] = {0, top, size.height - bottom, size.height};
    double txs[4] = {target.minX(), target.minX() + left * fitX, target.maxX() - right * fitX, target.maxX()};
    double tys[4] = {target.minY(), target.minY() + top * fitY, target.maxY() - bottom * fitY, target.maxY()};
    // Shrunk caps meet inside the rectangle, often within a pixel: two half-covered parts would leave
    // that pixel half clear, a seam across the picture. They meet on the nearest whole pixel instead.
    DwTransform t = transform();
    // Snapping makes sense only while the rectangle's sides run along the pixel grid, so rotated
    // or skewed drawing skips it. The tests on a and d also guard the division in snap.
    if (t.b == 0 && t.c == 0 && t.a != 0 && t.d != 0) {
        double pixels = scale();
        // Goes to device pixels, rounds and comes back: at 2 pixels a point with no other
        // transform, 10.3 becomes 20.6, then 21, then 10.5.
        auto snap = [&](double v, double a, double offset) {
            return (std::round((a * v + offset) * pixels) / pixels - offset) / a;
        };
        // Giving both inner lines one value leaves the middle column with no width, and the loop
        // below skips it.
        if (fitX < 1)
            txs[1] = txs[2] = snap(txs[1], t.a, t.tx);
        if (fitY < 1)
            tys[1] = tys[2] = snap(tys[1], t.d, t.ty);
    }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            DwRect from{xs[column] * s, ys[row] * s, (xs[column + 1] - xs[column]) * s, (ys[row + 1] - ys[row]) * s};
            DwRect to{txs[column], tys[row], txs[column + 1] - txs[column], tys[row + 1] - tys[row]};
            if (from.size.width < 0.5 || from.size.height < 0.5 || to.size.width <= 0 || to.size.height <= 0)
                continue;
            // Cropping widens fractional cuts to whole pixels, so with a cut at 10.5 both
            // neighbours include pixel 10.
            Ref<DwImage> part = image->imageByCropping(from);
            if (!part)
                continue;
            // Tiling starts at the centre part's own corner. The clip is undone by the restore
            // before the next part is drawn.
            if (row == 1 && column == 1 && tileCentre) {
                saveState();
                clipToRect(to);
                drawTiledImage(part, to.origin, to);
                restoreState();
            } else {
                drawImage(part, to);
            }
        }
}

// Takes a copy of the pixels, so later drawing doesn't alter the returned image. A grey context is
// held as 32-bit words and reduced to one byte a pixel here.
Ref<DwImage> DwContext::makeImage() const {
    // Pending drawing must reach memory before the bytes are read directly.
    cairo_surface_flush(_impl->surface);
    int w = _impl->width, h = _impl->height;
    int stride = cairo_image_surface_get_stride(_impl->surface);
    const unsigned char* data = cairo_image_surface_get_data(_impl->surface);
    if (_impl->format == DwPixelFormat::grey) {
        std::vector<std::uint8_t> grey(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint32_t word;
                std::memcpy(&word, data + std::ptrdiff_t(y) * stride + 4 * x, 4);
                double luma = 0.299 * ((word >> 16) & 0xFF) + 0.587 * ((word >> 8) & 0xFF) + 0.114 * (word & 0xFF);
                grey[std::size_t(y) * w + x] = static_cast<std::uint8_t>(std::lround(luma));
            }
        return make<DwImage>(w, h, DwPixelFormat::grey, std::move(grey), std::size_t(w), _impl->scale);
    }
    std::vector<std::uint8_t> pixels(data, data + std::size_t(stride) * h);
    return make<DwImage>(w, h, _impl->format, std::move(pixels), std::size_t(stride), _impl->scale);
}

// The destination stands for the requested rectangle, with (x, y) at its first byte. Parts outside
// the context are left unwritten, and a grey context or null destination writes nothing.
void DwContext::copyPixels(int x, int y, int width, int height, void* destination, std::size_t stride,
                           bool straightAlpha) const {
    if (_impl->format == DwPixelFormat::grey || !destination)
        return;
    int left = std::max(0, x), top = std::max(0, y);
    int right = std::min(_impl->width, x + width), bottom = std::min(_impl->height, y + height);
    if (left >= right || top >= bottom)
        return;
    cairo_surface_flush(_impl->surface);
    int sourceStride = cairo_image_surface_get_stride(_impl->surface);
    const unsigned char* data = cairo_image_surface_get_data(_impl->surface);
    auto* out = static_cast<unsigned char*>(destination);
    for (int row = top; row < bottom; ++row) {
        const unsigned char* from = data + std::ptrdiff_t(row) * sourceStride + 4 * left;
        // Offsets count from the requested corner, not the clipped one: with x = -5, copying
        // starts at context column 0 and lands in destination column 5.
        unsigned char* to = out + std::ptrdiff_t(row - y) * std::ptrdiff_t(stride) + 4 * (left - x);
        if (!straightAlpha) {
            std::memcpy(to, from, std::size_t(right - left) * 4);
            continue;
        }
        for (int column = left; column < right; ++column, from += 4, to += 4) {
            std::uint32_t word;
            std::memcpy(&word, from, 4);
            std::uint32_t alpha = word >> 24;
            // Alpha 0 would divide by zero, and at 255 the colour is already straight, so both
            // pass unchanged.
            if (alpha != 0 && alpha != 255) {
                auto unpremultiply = [alpha](std::uint32_t c) {
                    // Adding half of alpha rounds to nearest: 64 under alpha 128 gives (16320 +
                    // 64) / 128 = 128. The cap keeps a colour larger than its alpha from spilling
                    // into the next channel.
                    return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha);
                };
                word = (alpha << 24) | (unpremultiply((word >> 16) & 0xFF) << 16) |
                       (unpremultiply((word >> 8) & 0xFF) << 8) | unpremultiply(word & 0xFF);
            }
            std::memcpy(to, &word, 4);
        }
    }
}

} // namespace ludora
