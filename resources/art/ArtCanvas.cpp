/*
 * Paints by changing premultiplied floating-point pixels in place, one operation after another,
 * and packs them into bytes at the end. Shapes arrive as masks of the canvas's pixel size. paint()
 * lays colour through them by way of over(), while bevel(), innerShadow(), shade() and erase()
 * just alter what is already there, so fills must come before them. Loops run over pixels, but
 * materials and shading functions get points, taken at pixel centres.
 */
#include "art/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ludora::art {

// Alpha stays as it is. For a component of 0.6, an amount of 0.25 gives 0.7 and -0.25 gives 0.45;
// amounts beyond 1 or -1 stop at white or black.
ArtColor ArtColor::lit(double amount) const {
    if (amount >= 0)
        return mixed({1, 1, 1, a}, std::min(amount, 1.0));
    double k = std::max(0.0, 1 + amount);
    return {r * k, g * k, b * k, a};
}

// The small subtraction keeps rounding noise from adding a pixel: 30.0000000001 gives 30 columns,
// 30.2 still gives 31. The pixel buffer is sized from _width and _height, so these must stay
// declared before it.
ArtCanvas::ArtCanvas(DwSize size, double scale)
    : _size(size)
    , _scale(scale)
    , _width(int(std::ceil(size.width * scale - 1e-9)))
    , _height(int(std::ceil(size.height * scale - 1e-9)))
    , _pixels(std::size_t(_width) * _height) {}

ArtMask ArtCanvas::mask(const DwPath& path, bool evenOdd) const {
    return ArtMask::fromPath(_width, _height, _scale, path, evenOdd);
}

ArtMask ArtCanvas::mask(const std::function<void(DwContext&)>& draw) const {
    return ArtMask::fromDrawing(_width, _height, _scale, draw);
}

ArtMask ArtCanvas::rect(const DwRect& r) const {
    DwPath path;
    path.addRect(r);
    return mask(path);
}

ArtMask ArtCanvas::roundedRect(const DwRect& r, double radius, unsigned corners) const {
    DwPath path;
    path.addRoundedRect(r, radius, corners);
    return mask(path);
}

ArtMask ArtCanvas::ellipse(const DwRect& r) const {
    DwPath path;
    path.addEllipse(r);
    return mask(path);
}

// The colour is straight and the pixel premultiplied, so the colour is multiplied by its effective
// alpha here. White at half coverage on an empty pixel leaves 0.5 in all four components.
void ArtCanvas::over(Pixel& p, const ArtColor& c, double coverage) {
    double a = std::clamp(c.a * coverage, 0.0, 1.0);
    if (a <= 0)
        return;
    p.r = float(c.r * a + p.r * (1 - a));
    p.g = float(c.g * a + p.g * (1 - a));
    p.b = float(c.b * a + p.b * (1 - a));
    p.a = float(a + p.a * (1 - a));
}

void ArtCanvas::paint(const ArtMask& mask, const ArtMaterial& material, double opacity) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            if (float m = mask.at(x, y); m > 0)
                over(at(x, y), material((x + 0.5) / _scale, (y + 0.5) / _scale), m * opacity);
}

void ArtCanvas::paint(const ArtMask& mask, const ArtColor& color) {
    paint(mask, [&](double, double) { return color; });
}

void ArtCanvas::shadow(const ArtMask& shape, double dx, double dy, double blur, double alpha, const ArtColor& color) {
    // The shadow is also painted beneath the shape itself, so a translucent fill laid on top lets
    // it show through.
    paint(shape.shifted(dx, dy).blurred(blur), color.withAlpha(color.a * alpha));
}

void ArtCanvas::bevel(const ArtMask& shape, double radius, double strength) {
    // The blurred mask serves as a height map: flat in the middle, sloping at the rim. Where it is
    // flat the light comes to lz - lz = 0, so the middle keeps its colour.
    ArtMask height = shape.blurred(radius);
    // Light from the top left and a little in front.
    const double lx = -0.45, ly = -0.75, lz = 0.48;
    // A wider blur has gentler slopes, so they are scaled up by the radius in pixels to keep the
    // rim's contrast.
    double depth = std::max(1.0, radius * _scale) * 1.6;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float m = shape.at(x, y);
            if (m <= 0)
                continue;
            double gx = (height.sample(x + 1, y) - height.sample(x - 1, y)) * 0.5 * depth;
            double gy = (height.sample(x, y + 1) - height.sample(x, y - 1)) * 0.5 * depth;
            double nx = -gx, ny = -gy, nz = 1;
            double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // Taking lz off makes a flat surface neutral. A scaled slope of 1 on a top rim gives
            // 1.23 / 1.414 - 0.48, about 0.39 lighter; the same slope on a bottom rim gives about
            // -0.67.
            double light = (nx * lx + ny * ly + nz * lz) / length - lz;
            Pixel& p = at(x, y);
            double t = std::clamp(light * strength * m, -1.0, 1.0);
            if (t > 0) {
                // In premultiplied form white equals the alpha, so moving towards p.a lightens
                // without passing it, and empty pixels stay empty.
                p.r += float((p.a - p.r) * t);
                p.g += float((p.a - p.g) * t);
                p.b += float((p.a - p.b) * t);
            } else {
                p.r *= float(1 + t);
                p.g *= float(1 + t);
                p.b *= float(1 + t);
            }
        }
}

void ArtCanvas::innerShadow(const ArtMask& shape, double dx, double dy, double blur, double alpha) {
    ArtMask cast = shape.shifted(dx, dy).blurred(blur);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // Dark where the shape is but its shifted, blurred copy is not; with a positive dy
            // that is the upper rim. Full shape, cast 0.25 and alpha 0.5 give 0.375.
            double darkness = shape.at(x, y) * (1 - cast.at(x, y)) * alpha;
            Pixel& p = at(x, y);
            p.r *= float(1 - darkness);
            p.g *= float(1 - darkness);
            p.b *= float(1 - darkness);
        }
}

void ArtCanvas::shade(const ArtMask& mask, const std::function<double(double, double)>& amount) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float m = mask.at(x, y);
            if (m <= 0)
                continue;
            // The mask scales the amount, so a half-covered edge pixel gets half the shading.
            double t = std::clamp(amount((x + 0.5) / _scale, (y + 0.5) / _scale) * m, -1.0, 1.0);
            Pixel& p = at(x, y);
            if (t > 0) {
                p.r += float((p.a - p.r) * t);
                p.g += float((p.a - p.g) * t);
                p.b += float((p.a - p.b) * t);
            } else {
                p.r *= float(1 + t);
                p.g *= float(1 + t);
                p.b *= float(1 + t);
            }
        }
}

void ArtCanvas::erase(const ArtMask& mask) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // Colour and alpha shrink together; scaling the alpha alone would leave components
            // above it.
            float k = 1 - mask.at(x, y);
            Pixel& p = at(x, y);
            p.r *= k, p.g *= k, p.b *= k, p.a *= k;
        }
}

void ArtCanvas::clip(const ArtMask& mask) {
    erase(mask.inverted());
}

ArtMask ArtCanvas::coverage() const {
    ArtMask result(_width, _height, _scale);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            result.at(x, y) = _pixels[std::size_t(y) * _width + x].a;
    return result;
}

void ArtCanvas::draw(const std::function<void(DwContext&)>& drawing) {
    auto context = DwContext::createBitmap(_size, _scale);
    if (!context)
        return;
    drawing(*context);
    auto image = context->makeImage();
    const auto& bytes = image->pixels();
    // The bitmap works out its own pixel size, so both sizes bound the loop.
    for (int y = 0; y < _height && y < image->pixelHeight(); ++y)
        for (int x = 0; x < _width && x < image->pixelWidth(); ++x) {
            std::uint32_t word;
            std::memcpy(&word, bytes.data() + y * image->bytesPerRow() + x * 4, 4);
            float a = float(word >> 24) / 255.0f;
            if (a <= 0)
                continue;
            Pixel& p = at(x, y);
            // These components are already multiplied by their alpha, so they are added as they
            // are, unlike in over().
            p.r = float((word >> 16 & 0xff) / 255.0) + p.r * (1 - a);
            p.g = float((word >> 8 & 0xff) / 255.0) + p.g * (1 - a);
            p.b = float((word & 0xff) / 255.0) + p.b * (1 - a);
            p.a = a + p.a * (1 - a);
        }
}

Ref<DwImage> ArtCanvas::image() const {
    std::vector<std::uint8_t> bytes(std::size_t(_width) * _height * 4);
    auto byte = [](float v) {
        return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Pixel& p = _pixels[i];
        std::uint32_t a = byte(p.a);
        // Premultiplied components may not exceed the alpha.
        std::uint32_t r = std::min(byte(p.r), a), g = std::min(byte(p.g), a), b = std::min(byte(p.b), a);
        std::uint32_t word = a << 24 | r << 16 | g << 8 | b;
        std::memcpy(bytes.data() + i * 4, &word, 4);
    }
    return DwImage::createWithPixels(_width, _height, DwPixelFormat::premultipliedARGB, std::move(bytes),
                                     std::size_t(_width) * 4, _scale);
}

} // namespace ludora::art
