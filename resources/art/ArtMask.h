#pragma once

#include "ludora/host/draw/DwContext.h"

#include <functional>
#include <vector>

namespace ludora::art {

/// Coverage from 0 to 1 over the pixels of one picture: where a shape is, and how much.
/// Positions are given in points and turned into pixels with the scale.
class ArtMask {
public:
    ArtMask(int width, int height, double scale, float fill = 0);

    /// The coverage of whatever `draw` fills (in any colour) in a context of this size.
    static ArtMask fromDrawing(int width, int height, double scale, const std::function<void(DwContext&)>& draw);
    static ArtMask fromPath(int width, int height, double scale, const DwPath& path, bool evenOdd = false);

    int width() const { return _width; }
    int height() const { return _height; }
    double scale() const { return _scale; }
    float at(int x, int y) const { return _values[std::size_t(y) * _width + x]; }
    float& at(int x, int y) { return _values[std::size_t(y) * _width + x]; }
    /// Clamped to the edge outside the picture.
    float sample(int x, int y) const;

    /// A soft copy, close to a Gaussian of about `radius` points.
    ArtMask blurred(double radius) const;
    /// Moved by (dx, dy) points; what comes in from outside is empty.
    ArtMask shifted(double dx, double dy) const;
    ArtMask intersected(const ArtMask& other) const;
    ArtMask subtracted(const ArtMask& other) const;
    ArtMask united(const ArtMask& other) const;
    ArtMask inverted() const;
    ArtMask multiplied(double factor) const;
    /// Each value through `f`.
    ArtMask mapped(const std::function<float(float)>& f) const;

private:
    int _width, _height;
    double _scale;
    std::vector<float> _values;
};

} // namespace ludora::art
