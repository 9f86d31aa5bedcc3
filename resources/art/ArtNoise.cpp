/*
 * Computes repeatable noise by hashing the corners of a grid cell and blending between them. The
 * public patterns all go through lattice, which fits the cells to the period and wraps the corner
 * positions. Each pattern and octave passes its own salt, so that layers with the same seed do not
 * show the same grid values. Nothing is stored between calls: seed, periods and arguments fix the
 * result.
 */
#include "art/ArtNoise.h"

#include <cmath>

namespace ludora::art {

namespace {

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells meet without a visible crease.
double smooth(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

/// Cells that fit a period exactly, so that the lattice wraps at its end.
std::int64_t cellsAcross(double period, double cell) {
    // A period of 100 with cells of 48 gives 2 cells, which lattice then widens to 50 points. The
    // result 0 stands for no wrapping.
    return period > 0 ? std::max<std::int64_t>(1, std::llround(period / cell)) : 0;
}

std::int64_t wrap(std::int64_t i, std::int64_t n) {
    if (n <= 0)
        return i;
    // The remainder keeps the sign of `i`: -1 over 4 cells gives -1, which is moved to 3.
    i %= n;
    return i < 0 ? i + n : i;
}

} // namespace

ArtNoise::ArtNoise(std::uint32_t seed, double periodX, double periodY)
    : _seed(seed)
    , _periodX(periodX)
    , _periodY(periodY) {}

double ArtNoise::hash(std::int64_t x, std::int64_t y, std::uint32_t salt) const {
    std::uint32_t h = mix(_seed ^ mix(static_cast<std::uint32_t>(x) * 0x9e3779b1U) ^
                          mix(static_cast<std::uint32_t>(y) * 0x85ebca77U + salt * 0xc2b2ae3dU));
    // Keeps 24 bits and divides by their largest value, so both 0 and 1 can occur.
    return (h & 0xffffff) / double(0xffffff);
}

double ArtNoise::lattice(double x, double y, double cellX, double cellY, std::uint32_t salt) const {
    std::int64_t nx = cellsAcross(_periodX, cellX), ny = cellsAcross(_periodY, cellY);
    double cx = nx ? _periodX / nx : cellX, cy = ny ? _periodY / ny : cellY;
    double fx = x / cx, fy = y / cy;
    double ix = std::floor(fx), iy = std::floor(fy);
    double tx = smooth(fx - ix), ty = smooth(fy - iy);
    auto at = [&](std::int64_t dx, std::int64_t dy) {
        // Wrapping comes after the offset, so the far corner of the last cell is the near corner
        // of the first.
        return hash(wrap(std::int64_t(ix) + dx, nx), wrap(std::int64_t(iy) + dy, ny), salt);
    };
    double top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

double ArtNoise::value(double x, double y, double cell) const {
    return lattice(x, y, cell, cell, 0);
}

double ArtNoise::fractal(double x, double y, double cell, int octaves, double persistence) const {
    double sum = 0, weight = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += lattice(x, y, cell, cell, std::uint32_t(octave + 1)) * weight;
        total += weight;
        weight *= persistence;
        cell *= 0.5;
    }
    // Dividing by the summed weights keeps the result in 0 to 1; `octaves` must be at least 1, or
    // this is 0 / 0.
    return sum / total;
}

double ArtNoise::streaks(double x, double y, double length, double width) const {
    return (lattice(x, y, length, width, 101) * 2 + lattice(x, y, length * 0.5, width * 0.5, 102)) / 3;
}

double ArtNoise::columns(double x, double y, double length, double width) const {
    return (lattice(x, y, width, length, 103) * 2 + lattice(x, y, width * 0.5, length * 0.5, 104)) / 3;
}

} // namespace ludora::art
