#pragma once

#include "art/ArtCanvas.h"
#include "art/ArtNoise.h"

#include <string_view>
#include <vector>

namespace ludora::art {

/// A picture of the bundle that lies beside the atlases as a file of its own ("<name>.png" and
/// "<name>@2x.png"): the peer picker's frame, well, buttons and icons.
struct ArtLooseEntry {
    std::string_view name;
    double width, height; ///< in points
    void (*paint)(ArtCanvas& canvas, double width, double height, const ArtNoise& noise);
    std::string_view what;
};

class ArtLoose {
public:
    static const std::vector<ArtLooseEntry>& entries();
    static Ref<DwImage> paint(const ArtLooseEntry& entry, double scale);
};

} // namespace ludora::art
