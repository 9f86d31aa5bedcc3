#pragma once

// The service's own renderings of a player's photo: the photo made square
// (cropped about its centre, at most 512 pixels a side) and one JPEG for each
// size that devices show, at twice its side in points.

#include "ArenetPictures.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

class ArenetPhotoRenderer {
public:
    /// The renderings by photo size, with the square photo itself under "original"; nothing when the bytes are
    /// no PNG or JPEG picture that decodes.
    static std::optional<std::map<std::string, ArenetPicture>> render(const std::vector<std::uint8_t>& bytes);
};

} // namespace ludora::arenet
