#pragma once

#include "art/ArtCanvas.h"
#include "art/ArtNoise.h"

#include <utility>
#include <vector>

namespace ludora::art {

/// Colours along a line from 0 to 1.
class ArtRamp {
public:
    ArtRamp(std::vector<std::pair<double, ArtColor>> stops);
    ArtColor at(double t) const;

private:
    std::vector<std::pair<double, ArtColor>> _stops;
};

/// The handful of surfaces everything is made of. Each takes the noise that fixes its grain
/// (and whether it repeats) and answers a material.
class ArtMaterials {
public:
    /// Billiard cloth: a mottled base with fine grain and loose fibres.
    static ArtMaterial felt(const ArtColor& base, const ArtNoise& noise, double fibres = 1);
    /// Planks with the grain along x (or along y when `vertical`).
    static ArtMaterial wood(const ArtNoise& noise, double darkness = 0, bool vertical = false);
    /// Deep red velvet, a little lighter towards (glowX, glowY) within `glowRadius` points.
    static ArtMaterial crimson(const ArtNoise& noise, DwPoint glow = {}, double glowRadius = 0);
    /// Polished metal shaded across a band from `top` to `bottom` (in points along y).
    static ArtMaterial metal(const ArtRamp& ramp, const ArtNoise& noise, double top, double bottom);
    /// Woven satin ribbon shaded across its width from `top` to `bottom`.
    static ArtMaterial satin(const ArtColor& base, const ArtNoise& noise, double top, double bottom);
    /// A fine leather grain.
    static ArtMaterial leather(const ArtColor& base, const ArtNoise& noise);
    /// Repeating fill for text: `light` and `dark` flecked together in brushed streaks.
    static ArtMaterial textFill(const ArtColor& light, const ArtColor& dark, const ArtNoise& noise);

    static ArtRamp gold();
    static ArtRamp paleGold();
};

/// The palette that the theme's colours imply.
namespace palette {
inline const ArtColor felt = ArtColor::rgb8(41, 122, 72);
inline const ArtColor feltSelected = ArtColor::rgb8(58, 150, 92);
inline const ArtColor feltDark = ArtColor::rgb8(22, 78, 46);
inline const ArtColor feltDarkSelected = ArtColor::rgb8(34, 98, 60);
inline const ArtColor infoGreen = ArtColor::rgb8(23, 67, 43);
inline const ArtColor mint = ArtColor::rgb8(81, 246, 155);
inline const ArtColor crimson = ArtColor::rgb8(128, 20, 48);
inline const ArtColor crimsonDark = ArtColor::rgb8(70, 10, 28);
inline const ArtColor ink = ArtColor::rgb8(20, 14, 10);
inline const ArtColor cream = ArtColor::rgb8(250, 240, 205);
inline const ArtColor ribbonBlue = ArtColor::rgb8(38, 86, 170);
inline const ArtColor ribbonRed = ArtColor::rgb8(178, 32, 44);
inline const ArtColor ribbonYellow = ArtColor::rgb8(236, 184, 46);
inline const ArtColor paleYellow = ArtColor::rgb8(238, 246, 119);
inline const ArtColor caret = ArtColor::rgb8(255, 244, 74);
} // namespace palette

} // namespace ludora::art
