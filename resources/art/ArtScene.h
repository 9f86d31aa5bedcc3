#pragma once

#include "art/ArtStage.h"

namespace ludora::art {

/// A mock screen put together from the atlas images the way the theme uses them (caps,
/// tiles, pattern-filled text), to judge the art in place: are titles readable, do the caps
/// hold, do the fills run on without seams.
class ArtScene {
public:
    using Images = ArtStage::Images;

    /// A handset leaderboard screen of 320 by 480 points at the images' scale.
    static Ref<DwImage> draw(const Images& images, double scale);
    /// A handset screen of achievements, pies, fields and buttons.
    static Ref<DwImage> drawAchievements(const Images& images, double scale);
    /// A handset screen of framed headers, the large ribbon, a banner, atoms and ribbons.
    static Ref<DwImage> drawHeaders(const Images& images, double scale);
};

} // namespace ludora::art
