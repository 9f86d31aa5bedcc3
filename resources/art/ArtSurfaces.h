#pragma once

#include "art/ArtCanvas.h"
#include "art/ArtMaterials.h"

#include <string>

namespace ludora::art {

/// Finished surfaces: a material laid into a shape with its light, rim and shadow. Every
/// recipe builds on these, so that all the art shares one light and one hand.
class ArtSurfaces {
public:
    /// Raised polished gold over the band from `top` to `bottom`.
    static void gold(ArtCanvas& canvas, const ArtMask& shape, const ArtNoise& noise, double top, double bottom,
                     const ArtRamp& ramp = ArtMaterials::gold(), double rim = 1.5);
    static void felt(ArtCanvas& canvas, const ArtMask& shape, const ArtColor& color, const ArtNoise& noise);
    /// Felt pressed into the surface: darker at the rim, shadowed from the top.
    static void sunkFelt(ArtCanvas& canvas, const ArtMask& shape, const ArtColor& color, const ArtNoise& noise);
    static void wood(ArtCanvas& canvas, const ArtMask& shape, const ArtNoise& noise, double darkness = 0,
                     bool vertical = false, double rim = 1.5);
    static void satin(ArtCanvas& canvas, const ArtMask& shape, const ArtColor& color, const ArtNoise& noise, double top,
                      double bottom, double rim = 1.2);
    /// A glossy highlight over the upper part of a shape.
    static void gloss(ArtCanvas& canvas, const ArtMask& shape, double top, double bottom, double strength = 0.45);
    /// The coverage of `text` in a face, centred in `box` and shrunk to fit its width.
    static ArtMask text(const ArtCanvas& canvas, const std::string& text, const std::string& face, double size,
                        const DwRect& box);
};

} // namespace ludora::art
