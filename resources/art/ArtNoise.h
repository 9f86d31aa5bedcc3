#pragma once

#include <cstdint>

namespace ludora::art {

/// Deterministic value noise. Every pattern repeats after `periodX` by `periodY` points
/// (0 means "does not repeat"), so that tiles made from it join without a seam.
class ArtNoise {
public:
    ArtNoise(std::uint32_t seed, double periodX = 0, double periodY = 0);

    /// Smooth noise in [0, 1] with features about `cell` points across.
    double value(double x, double y, double cell) const;
    /// Several octaves, each half the cell of the one before; in [0, 1].
    double fractal(double x, double y, double cell, int octaves, double persistence = 0.5) const;
    /// Noise stretched along x: long streaks `length` points long and `width` points across.
    double streaks(double x, double y, double length, double width) const;
    /// The same, running along y.
    double columns(double x, double y, double length, double width) const;
    /// A hash of a whole-number position in [0, 1].
    double hash(std::int64_t x, std::int64_t y, std::uint32_t salt = 0) const;

    ArtNoise withSeed(std::uint32_t seed) const { return ArtNoise(seed, _periodX, _periodY); }

private:
    double lattice(double x, double y, double cellX, double cellY, std::uint32_t salt) const;

    std::uint32_t _seed;
    double _periodX, _periodY;
};

} // namespace ludora::art
