/*
 * Computes coverage masks, one float per pixel stored row by row, and the operations that combine
 * them. A mask starts as a flat fill or as the alpha of something drawn into a temporary bitmap.
 * The operations are const and return a new mask, so calls can be chained and the source can be
 * used again. Distances arrive in points and become pixels through the mask's own scale.
 */
#include "art/ArtMask.h"

#include <algorithm>
#include <cmath>

namespace ludora::art {

ArtMask::ArtMask(int width, int height, double scale, float fill)
    : _width(width)
    , _height(height)
    , _scale(scale)
    , _values(std::size_t(width) * height, fill) {}

ArtMask ArtMask::fromDrawing(int width, int height, double scale, const std::function<void(DwContext&)>& draw) {
    // Width and height are pixels, while the context is sized in points: 84 pixels at scale 2 make
    // a 42-point context. If no context can be made, the mask comes back with zero coverage.
    ArtMask mask(width, height, scale);
    auto context = DwContext::createBitmap({width / scale, height / scale}, scale);
    if (!context)
        return mask;
    context->setFillColor(DwColor::white());
    context->setStrokeColor(DwColor::white());
    draw(*context);
    auto image = context->makeImage();
    const auto& bytes = image->pixels();
    // Bounded by both sizes, so pixels the image does not reach keep their zero.
    for (int y = 0; y < height && y < image->pixelHeight(); ++y)
        for (int x = 0; x < width && x < image->pixelWidth(); ++x) {
            // The four bytes are copied into a word, which avoids a misaligned read. The top byte
            // is the coverage, so the drawn colour does not matter: 255 gives 1, 51 gives 0.2.
            std::uint32_t word;
            std::copy_n(bytes.data() + y * image->bytesPerRow() + x * 4, 4, reinterpret_cast<std::uint8_t*>(&word));
            mask.at(x, y) = float(word >> 24) / 255.0f;
        }
    return mask;
}

ArtMask ArtMask::fromPath(int width, int height, double scale, const DwPath& path, bool evenOdd) {
    return fromDrawing(width, height, scale, [&](DwContext& context) { context.fillPath(path, evenOdd); });
}

float ArtMask::sample(int x, int y) const {
    return at(std::clamp(x, 0, _width - 1), std::clamp(y, 0, _height - 1));
}

namespace {

/// One pass of a running-sum box filter along a line of values, edges clamped.
void boxLine(const float* in, float* out, int count, std::ptrdiff_t stride, int radius) {
    // The input and output must not overlap, because the sum still subtracts input values from
    // positions already written.
    double sum = 0;
    auto value = [&](int i) {
        return in[std::ptrdiff_t(std::clamp(i, 0, count - 1)) * stride];
    };
    // Fills the window around index 0. With radius 2 the first value counts three times, then the
    // next two, and the sum is divided by 5.
    for (int i = -radius; i <= radius; ++i)
        sum += value(i);
    double norm = 1.0 / (2 * radius + 1);
    for (int i = 0; i < count; ++i) {
        out[std::ptrdiff_t(i) * stride] = float(sum * norm);
        // Slides the window by one value, so the cost per pixel does not grow with the radius.
        sum += value(i + radius + 1) - value(i - radius);
    }
}

} // namespace

ArtMask ArtMask::blurred(double radius) const {
    ArtMask result = *this;
    // Three box passes approximate a Gaussian whose deviation is about the radius / 2.
    int box = std::max(0, int(std::lround(radius * _scale / 2.0)));
    // A radius of 0.4 at scale 2 rounds to a box of 0 and changes nothing; a radius of 2 at scale
    // 2 gives a box of 2, five pixels wide.
    if (box == 0 || _values.empty())
        return result;
    std::vector<float> line(std::max(_width, _height));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < _height; ++y) {
            float* row = &result._values[std::size_t(y) * _width];
            // The row is copied out first because the filter writes back into it.
            std::copy_n(row, _width, line.data());
            boxLine(line.data(), row, _width, 1, box);
        }
        for (int x = 0; x < _width; ++x) {
            for (int y = 0; y < _height; ++y)
                line[y] = result.at(x, y);
            std::vector<float> out(_height);
            boxLine(line.data(), out.data(), _height, 1, box);
            for (int y = 0; y < _height; ++y)
                result.at(x, y) = out[y];
        }
    }
    return result;
}

ArtMask ArtMask::shifted(double dx, double dy) const {
    ArtMask result(_width, _height, _scale);
    // Moves by whole pixels: 1.5 points at scale 1 become 2 pixels, and 0.2 points become none.
    int sx = int(std::lround(dx * _scale)), sy = int(std::lround(dy * _scale));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // Looks back to the source pixel, so a positive dy moves the shape down.
            int fx = x - sx, fy = y - sy;
            if (fx >= 0 && fy >= 0 && fx < _width && fy < _height)
                result.at(x, y) = at(fx, fy);
        }
    return result;
}

// The result is not clamped, so `f` itself has to stay within 0 to 1.
ArtMask ArtMask::mapped(const std::function<float(float)>& f) const {
    ArtMask result = *this;
    for (float& v : result._values)
        v = f(v);
    return result;
}

// Multiplies pixel by pixel, so 0.5 with 0.5 gives 0.25. The other mask must have the same pixel
// size, as the two are matched by index.
ArtMask ArtMask::intersected(const ArtMask& other) const {
    ArtMask result = *this;
    for (std::size_t i = 0; i < _values.size(); ++i)
        result._values[i] *= other._values[i];
    return result;
}

ArtMask ArtMask::subtracted(const ArtMask& other) const {
    ArtMask result = *this;
    for (std::size_t i = 0; i < _values.size(); ++i)
        result._values[i] *= 1 - other._values[i];
    return result;
}

// Takes the larger value, so two half-covered pixels stay at 0.5 and shared edges do not thicken.
ArtMask ArtMask::united(const ArtMask& other) const {
    ArtMask result = *this;
    for (std::size_t i = 0; i < _values.size(); ++i)
        result._values[i] = std::max(result._values[i], other._values[i]);
    return result;
}

ArtMask ArtMask::inverted() const {
    return mapped([](float v) { return 1 - v; });
}

ArtMask ArtMask::multiplied(double factor) const {
    return mapped([factor](float v) { return std::clamp(float(v * factor), 0.0f, 1.0f); });
}

} // namespace ludora::art
