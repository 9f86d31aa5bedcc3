#pragma once

#include "art/ArtMask.h"

#include "ludora/host/draw/DwImage.h"

#include <functional>
#include <vector>

namespace ludora::art {

/// A colour with straight components from 0 to 1.
struct ArtColor {
    double r = 0, g = 0, b = 0, a = 1;

    static ArtColor rgb8(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    ArtColor mixed(const ArtColor& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    /// Lighter for a positive amount (towards white), darker for a negative one.
    ArtColor lit(double amount) const;
    ArtColor withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

/// What a surface looks like at a point (x, y in points from the top left).
using ArtMaterial = std::function<ArtColor(double x, double y)>;

/// A picture being painted: premultiplied pixels in floating point, painted through masks
/// with materials, lights and shadows, then turned into an image.
class ArtCanvas {
public:
    ArtCanvas(DwSize size, double scale);

    int width() const { return _width; }
    int height() const { return _height; }
    double scale() const { return _scale; }
    DwSize size() const { return _size; }

    /// An empty mask of this canvas's size.
    ArtMask emptyMask(float fill = 0) const { return ArtMask(_width, _height, _scale, fill); }
    ArtMask mask(const DwPath& path, bool evenOdd = false) const;
    ArtMask mask(const std::function<void(DwContext&)>& draw) const;
    ArtMask rect(const DwRect& rect) const;
    ArtMask roundedRect(const DwRect& rect, double radius, unsigned corners = DwCornerAll) const;
    ArtMask ellipse(const DwRect& rect) const;

    /// The material over what is there, through the mask.
    void paint(const ArtMask& mask, const ArtMaterial& material, double opacity = 1);
    void paint(const ArtMask& mask, const ArtColor& color);
    /// A soft shadow of the shape, offset by (dx, dy) points, under nothing: call it first.
    void shadow(const ArtMask& shape, double dx, double dy, double blur, double alpha,
                const ArtColor& color = {0, 0, 0, 1});
    /// Light and shade of a raised shape lit from the top left: the rims facing the light get
    /// lighter, the others darker. `radius` is how wide the rounded rim is, in points.
    void bevel(const ArtMask& shape, double radius, double strength);
    /// A shadow cast inside the shape by its own rim (a shape sunk into the surface).
    void innerShadow(const ArtMask& shape, double dx, double dy, double blur, double alpha);
    /// Lighter (positive) or darker (negative) by `amount(x, y)` where the mask is.
    void shade(const ArtMask& mask, const std::function<double(double, double)>& amount);
    /// Multiplies the alpha by (1 - mask): cuts the shape out.
    void erase(const ArtMask& mask);
    /// Keeps only what lies within the mask.
    void clip(const ArtMask& mask);
    /// The alpha of everything painted so far.
    ArtMask coverage() const;
    /// Draws with the drawing layer and lays the result over the canvas.
    void draw(const std::function<void(DwContext&)>& drawing);

    Ref<DwImage> image() const;

private:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;
    };
    Pixel& at(int x, int y) { return _pixels[std::size_t(y) * _width + x]; }
    void over(Pixel& pixel, const ArtColor& color, double coverage);

    DwSize _size;
    double _scale;
    int _width, _height;
    std::vector<Pixel> _pixels;
};

} // namespace ludora::art
