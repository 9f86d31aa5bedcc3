#pragma once

#include "ludora/host/draw/DwImage.h"

#include <map>
#include <string>

namespace ludora::art {

/// A mock screen put together from the atlas images the way the theme uses them (caps,
/// tiles, pattern-filled text), to judge the art in place: are titles readable, do the caps
/// hold, do the fills run on without seams.
class ArtScene {
public:
    using Images = std::map<std::string, Ref<DwImage>, std::less<>>;

    /// A handset screen of 320 by 480 points at the images' scale; null when an image is missing.
    static Ref<DwImage> draw(const Images& images, double scale);
};

} // namespace ludora::art
