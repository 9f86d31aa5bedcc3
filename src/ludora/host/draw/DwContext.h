#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwColor.h"
#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/draw/DwGradient.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/DwPath.h"

#include <functional>
#include <memory>

namespace ludora {

/// How a drawing is combined with what is already there.
enum class DwCompositeOperation {
    normal = 0,        ///< source over
    sourceIn = 1,      ///< only where the destination is, within the drawing's own shape
    sourceAtop = 2,    ///< over, but only where the destination is
    destinationIn = 3, ///< keeps the destination where the drawing is, within its shape
    overlay = 4,       ///< the overlay blend
    copy = 5,          ///< replaces, within the drawing's shape
    plus = 6,          ///< adds to the destination, as a cross-fade of two pictures does
};

enum class DwInterpolationQuality { none = 0, low = 1, medium = 2, high = 3 };

/// A 2-D drawing context over a bitmap. Measured in points, with the origin at the top
/// left and y growing downwards, always: images, text and gradients are drawn upright in
/// that space, and transforms apply on top of it. State (transform, colours, clip, alpha,
/// operation, shadow) is saved and restored as a stack. One thread at a time.
class DwContext : public SysObject {
public:
    struct Impl;

    /// A bitmap of ceil(size × scale) pixels, cleared (transparent; black for grey).
    /// Null when a side is below one pixel or the bitmap would be too large.
    static Ref<DwContext> createBitmap(DwSize size, double scale,
                                       DwPixelFormat format = DwPixelFormat::premultipliedARGB);

    explicit DwContext(std::unique_ptr<Impl> impl);
    ~DwContext() override;

    DwSize size() const;
    double scale() const;
    int pixelWidth() const;
    int pixelHeight() const;
    DwPixelFormat format() const;

    void saveState();
    void restoreState();

    void translate(double x, double y);
    void scaleBy(double sx, double sy);
    /// Radians; positive turns clockwise on screen.
    void rotate(double angle);
    void concatTransform(const DwTransform& transform);
    /// From the current user space to points of the bitmap.
    DwTransform transform() const;

    void setFillColor(const DwColor& color);
    void setStrokeColor(const DwColor& color);
    /// Both at once.
    void setColor(const DwColor& color);
    DwColor fillColor() const;
    DwColor strokeColor() const;
    void setLineWidth(double width);
    void setGlobalAlpha(double alpha);
    double globalAlpha() const;
    void setCompositeOperation(DwCompositeOperation operation);
    DwCompositeOperation compositeOperation() const;
    void setInterpolationQuality(DwInterpolationQuality quality);
    DwInterpolationQuality interpolationQuality() const;
    /// A shadow under everything drawn next: `offset` in points of the bitmap (not moved by
    /// transforms; positive height is downwards), `blur` in points. A clear colour removes it.
    void setShadow(DwSize offset, double blur, const DwColor& color);
    void clearShadow();

    void fillRect(const DwRect& rect);
    void strokeRect(const DwRect& rect);
    /// Makes the rectangle transparent (black for grey bitmaps), whatever the operation.
    void clearRect(const DwRect& rect);
    void fillPath(const DwPath& path, bool evenOdd = false);
    void strokePath(const DwPath& path);

    void clipToRect(const DwRect& rect);
    void clipToPath(const DwPath& path, bool evenOdd = false);
    /// Clips to a mask stretched over `rect`: its alpha, or its grey when it has none.
    /// Nothing shows outside the rectangle.
    void clipToMask(const DwRect& rect, const Ref<DwImage>& mask);

    /// Fills the clip with a gradient from `start` (location 0) to `end`, extended beyond both.
    void drawLinearGradient(const DwGradient& gradient, DwPoint start, DwPoint end);
    void drawRadialGradient(const DwGradient& gradient, DwPoint startCentre, double startRadius, DwPoint endCentre,
                            double endRadius);

    /// The image scaled into the rectangle, upright (its top row at the rectangle's top).
    void drawImage(const Ref<DwImage>& image, const DwRect& rect);
    /// The image repeated at its size in points over the clip, one tile with its top left at `anchor`.
    void drawTiledImage(const Ref<DwImage>& image, DwPoint anchor);
    /// The same, limited to `rect`.
    void drawTiledImage(const Ref<DwImage>& image, DwPoint anchor, const DwRect& rect);

    /// The image in nine parts: the corners at their size, the edges stretched along, the
    /// centre stretched (or tiled, with `tileCentre`). `caps` are in points of the image. When
    /// the rectangle is smaller than two caps, both shrink in proportion.
    void drawImageWithCaps(const Ref<DwImage>& image, const DwRect& rect, const DwEdgeInsets& caps,
                           bool tileCentre = false);

    /// This thread's current context, set by `pushCurrent`; null when none.
    static Ref<DwContext> current();
    static void pushCurrent(Ref<DwContext> context);
    /// Pops the last pushed context; nothing when none.
    static void popCurrent();

    /// A copy of the pixels as they are now, at the context's scale.
    Ref<DwImage> makeImage() const;
    /// Copies the colour pixels of `x`, `y`, `width`, `height` (in pixels, cut to the bitmap) as 32-bit words
    /// 0xAARRGGBB, `stride` bytes a row apart into `destination`, whose first row is the region's top.
    /// Straight alpha when `straightAlpha`, else premultiplied as stored. Nothing for a grey bitmap.
    void copyPixels(int x, int y, int width, int height, void* destination, std::size_t stride,
                    bool straightAlpha) const;

    Impl& impl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace ludora
