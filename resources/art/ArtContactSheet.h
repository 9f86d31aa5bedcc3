#pragma once

#include "art/ArtTable.h"

#include "ludora/host/draw/DwImage.h"

#include <string>
#include <utility>
#include <vector>

namespace ludora::art {

/// One picture of many images with their names, to be looked at by eye: each image on a
/// checkerboard (so that transparency shows), and its caps marked in thin lines.
class ArtContactSheet {
public:
    using Item = std::pair<const ArtEntry*, Ref<DwImage>>;

    /// The sheets at the images' scale, each at most about 1000 points high; none when there is
    /// nothing to show.
    static std::vector<Ref<DwImage>> draw(const std::vector<Item>& items, const std::string& title, double scale);
};

} // namespace ludora::art
