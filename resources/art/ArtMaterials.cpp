/*
 * Builds materials as functions that compute a colour for a point from a base colour or a ramp,
 * varied by layers of noise. The functions capture their inputs by value, so they do not depend on
 * the caller's variables staying alive. Noise in 0 to 1 is mostly shifted by -0.5, so that it
 * brightens and darkens around the base. A layer made with withSeed keeps the periods but replaces
 * the seed, so its pattern does not depend on the seed passed in.
 */
#include "art/ArtMaterials.h"

#include <algorithm>
#include <cmath>

namespace ludora::art {

ArtRamp::ArtRamp(std::vector<std::pair<double, ArtColor>> stops)
    : _stops(std::move(stops)) {}

// Finds the first stop at or beyond `t` and blends from the one before, so the stops must be in
// rising order. Outside the stops the end colours hold, and an empty ramp gives a default colour.
// In the gold ramp 0.33 lies halfway between the stops at 0.18 and 0.48.
ArtColor ArtRamp::at(double t) const {
    if (_stops.empty())
        return {};
    if (t <= _stops.front().first)
        return _stops.front().second;
    for (std::size_t i = 1; i < _stops.size(); ++i)
        if (t <= _stops[i].first) {
            auto& [t0, c0] = _stops[i - 1];
            auto& [t1, c1] = _stops[i];
            return c0.mixed(c1, t1 > t0 ? (t - t0) / (t1 - t0) : 0);
        }
    return _stops.back().second;
}

// Darkens up to 0.72, brightens again at 0.88 and ends at its darkest, which gives a second,
// weaker highlight near the end.
ArtRamp ArtMaterials::gold() {
    return ArtRamp({{0.0, ArtColor::rgb8(255, 244, 190)},
                    {0.18, ArtColor::rgb8(252, 218, 112)},
                    {0.48, ArtColor::rgb8(226, 168, 52)},
                    {0.72, ArtColor::rgb8(190, 126, 30)},
                    {0.88, ArtColor::rgb8(222, 164, 62)},
                    {1.0, ArtColor::rgb8(140, 86, 20)}});
}

ArtRamp ArtMaterials::paleGold() {
    return ArtRamp({{0.0, ArtColor::rgb8(255, 250, 222)},
                    {0.3, ArtColor::rgb8(250, 232, 160)},
                    {0.7, ArtColor::rgb8(236, 200, 110)},
                    {1.0, ArtColor::rgb8(196, 150, 70)}});
}

ArtMaterial ArtMaterials::felt(const ArtColor& base, const ArtNoise& noise, double fibres) {
    return [base, noise, fibres](double x, double y) {
        double mottle = noise.fractal(x, y, 48, 3) - 0.5;
        double nap = noise.withSeed(7).fractal(x, y, 1.1, 2) - 0.5;
        double fuzz = noise.withSeed(19).fractal(x, y, 4, 2) - 0.5;
        // Loose fibres lying every way: a few light, a few dark, short and thin.
        double across = noise.withSeed(11).streaks(x, y, 4.5, 0.35);
        double down = noise.withSeed(13).columns(x, y, 4.5, 0.35);
        // Only streak values above 0.8 show as light fibres, and below 0.2 as dark ones. A peak of
        // 0.9 gives 0.3, which adds about 0.1 to the light; with `fibres` at 0 just the cloth
        // remains.
        double light = std::max(0.0, std::max(across, down) - 0.8) * 3.0 * fibres;
        double dark = std::max(0.0, 0.2 - std::min(across, down)) * 2.0 * fibres;
        return base.lit(mottle * 0.14 + nap * 0.2 + fuzz * 0.08 + light * 0.35 - dark * 0.35);
    };
}

ArtMaterial ArtMaterials::wood(const ArtNoise& noise, double darkness, bool vertical) {
    ArtRamp ramp({{0.0, ArtColor::rgb8(58, 30, 14)},
                  {0.35, ArtColor::rgb8(104, 58, 26)},
                  {0.7, ArtColor::rgb8(146, 86, 40)},
                  {1.0, ArtColor::rgb8(176, 112, 56)}});
    return [ramp, noise, darkness, vertical](double px, double py) {
        // Swapping the coordinates turns the grain; the rest of the function treats x as the
        // direction along it.
        double x = vertical ? py : px, y = vertical ? px : py;
        double warp = noise.fractal(x, y, 36, 2) * 5;
        // Without the warp a ring would repeat about every 4.1 points across the grain. The noise
        // added inside the sine bends the rings.
        double rings = std::sin((y * 0.9 + warp + noise.withSeed(3).streaks(x, y, 90, 6) * 7) * 1.7);
        double fine = noise.withSeed(5).streaks(x, y, 26, 0.55);
        double pores = noise.withSeed(9).streaks(x, y, 4, 0.35);
        // The weights let this run from about -0.15 to 1.15, hence the clamp before the ramp.
        double t = 0.5 + rings * 0.22 + (fine - 0.5) * 0.55 + (pores - 0.5) * 0.3;
        return ramp.at(std::clamp(t, 0.0, 1.0)).lit(-darkness);
    };
}

ArtMaterial ArtMaterials::crimson(const ArtNoise& noise, DwPoint glow, double glowRadius) {
    return [noise, glow, glowRadius](double x, double y) {
        double mottle = noise.fractal(x, y, 30, 3) - 0.5;
        double nap = noise.withSeed(21).fractal(x, y, 1.4, 2) - 0.5;
        ArtColor c = palette::crimson.lit(mottle * 0.22 + nap * 0.18);
        // A radius of 0 means no glow, and also keeps the division below from having a zero
        // divisor.
        if (glowRadius > 0) {
            // Vertical distance counts 1.4 times, so the glow is wider than it is high. At the
            // centre the light colour is mixed in by half; at distance 1 by about 0.06, with 0.3
            // of the dark colour over it, which levels off at 0.6 from distance 2.
            double d = std::hypot(x - glow.x, (y - glow.y) * 1.4) / glowRadius;
            double g = std::exp(-d * d * 2.2);
            c = c.mixed(ArtColor::rgb8(232, 70, 104), g * 0.5)
                    .mixed(palette::crimsonDark, std::min(1.0, d * 0.5) * 0.6);
        }
        return c;
    };
}

ArtMaterial ArtMaterials::metal(const ArtRamp& ramp, const ArtNoise& noise, double top, double bottom) {
    return [ramp, noise, top, bottom](double x, double y) {
        // A band without height takes the first colour of the ramp; points beyond the band take
        // the nearest end colour.
        double t = bottom > top ? (y - top) / (bottom - top) : 0;
        double brushed = noise.streaks(x, y, 18, 0.4) - 0.5;
        double sparkle = noise.withSeed(31).value(x, y, 0.7) - 0.5;
        return ramp.at(std::clamp(t + brushed * 0.08, 0.0, 1.0)).lit(brushed * 0.1 + sparkle * 0.05);
    };
}

ArtMaterial ArtMaterials::satin(const ArtColor& base, const ArtNoise& noise, double top, double bottom) {
    return [base, noise, top, bottom](double x, double y) {
        double t = bottom > top ? std::clamp((y - top) / (bottom - top), 0.0, 1.0) : 0.5;
        // A soft sheen high on the ribbon and a fold of shade near its lower edge.
        double sheen = std::exp(-std::pow((t - 0.3) / 0.2, 2)) * 0.32;
        // Shade grows from 0.55 to the lower edge, with a smaller one in the first 0.12. The max
        // with 0 matters: a negative base with the power 1.6 would give NaN.
        double fold =
            -std::pow(std::max(0.0, t - 0.55) / 0.45, 1.6) * 0.45 - std::pow(std::max(0.0, 0.12 - t) / 0.12, 2) * 0.2;
        double warp = (noise.withSeed(43).streaks(x, y, 3, 0.35) - 0.5) * 0.1;
        double fleck = noise.withSeed(41).fractal(x, y, 2, 2) - 0.5;
        return base.lit(sheen + fold + warp + fleck * 0.1);
    };
}

ArtMaterial ArtMaterials::leather(const ArtColor& base, const ArtNoise& noise) {
    return [base, noise](double x, double y) {
        double cells = noise.fractal(x, y, 2.2, 2) - 0.5;
        double mottle = noise.withSeed(51).fractal(x, y, 24, 2) - 0.5;
        return base.lit(cells * 0.22 + mottle * 0.16);
    };
}

ArtMaterial ArtMaterials::textFill(const ArtColor& light, const ArtColor& dark, const ArtNoise& noise) {
    return [light, dark, noise](double x, double y) {
        double brushed = noise.streaks(x, y, 12, 0.6);
        double cloud = noise.withSeed(61).fractal(x, y, 16, 2);
        double t = std::clamp(brushed * 0.55 + cloud * 0.45, 0.0, 1.0);
        // The power favours the light colour: a mix of 0.5 becomes about 0.33.
        return light.mixed(dark, std::pow(t, 1.6));
    };
}

} // namespace ludora::art
