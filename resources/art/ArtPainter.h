#pragma once

#include "art/ArtCanvas.h"
#include "art/ArtNoise.h"
#include "art/ArtTable.h"

namespace ludora::art {

/// What a recipe is asked to paint.
struct ArtJob {
    const ArtEntry& entry;
    ArtDevice device;
    double scale;
    double width, height; ///< in points
    /// Seeded by the image's name; repeats over the image's size for tiles.
    ArtNoise noise;

    int variant() const { return entry.variant; }
    DwRect bounds() const { return {0, 0, width, height}; }
};

/// Paints the images of the table.
class ArtPainter {
public:
    /// The image of `entry` for a device at a scale (1 or 2); its pixel size is the table's
    /// size times the scale.
    static Ref<DwImage> paint(const ArtEntry& entry, ArtDevice device, double scale);
};

// The recipes, grouped by what they paint.
void paintFills(ArtCanvas& canvas, const ArtJob& job);
void paintControls(ArtCanvas& canvas, const ArtJob& job);
void paintRibbons(ArtCanvas& canvas, const ArtJob& job);
void paintBars(ArtCanvas& canvas, const ArtJob& job);
void paintHeaders(ArtCanvas& canvas, const ArtJob& job);
void paintTokens(ArtCanvas& canvas, const ArtJob& job);
void paintPictures(ArtCanvas& canvas, const ArtJob& job);
void paintIcons(ArtCanvas& canvas, const ArtJob& job);

} // namespace ludora::art
