// Repeating surfaces: grounds, text fills and row fills. All of them tile: their noise
// repeats over the image's own size, and nothing in them depends on the position otherwise.

#include "art/ArtPainter.h"
#include "art/ArtSurfaces.h"

#include <cmath>
#include <numbers>

namespace ludora::art {

namespace {

// emptyMask(1) starts out full, so the felt covers the whole tile. The & 3 keeps the index within
// the four colours: variant 5 gives 1, the selected felt. A longer table needs a different mask.
void ground(ArtCanvas& canvas, const ArtJob& job) {
    static const ArtColor colors[] = {palette::felt, palette::feltSelected, palette::feltDark,
                                      palette::feltDarkSelected};
    canvas.paint(canvas.emptyMask(1), ArtMaterials::felt(colors[job.variant() & 3], job.noise));
}

void textFill(ArtCanvas& canvas, const ArtJob& job) {
    struct Pair {
        ArtColor light, dark;
    };
    static const Pair pairs[] = {
        {ArtColor::rgb8(255, 255, 255), ArtColor::rgb8(208, 216, 210)},
        {ArtColor::rgb8(40, 124, 66), ArtColor::rgb8(12, 58, 30)},
        {ArtColor::rgb8(186, 38, 58), ArtColor::rgb8(100, 12, 30)},
        {ArtColor::rgb8(255, 236, 140), ArtColor::rgb8(224, 166, 48)},
        {ArtColor::rgb8(255, 250, 230), ArtColor::rgb8(226, 200, 140)},
        {ArtColor::rgb8(255, 248, 200), ArtColor::rgb8(242, 192, 72)},
        {ArtColor::rgb8(34, 56, 40), ArtColor::rgb8(6, 18, 10)},
    };
    // The 7 is the number of pairs, so variant 8 comes back to pair 1. A pair added to the table
    // stays out of reach until this number grows with it.
    const Pair& pair = pairs[job.variant() % 7];
    canvas.paint(canvas.emptyMask(1), ArtMaterials::textFill(pair.light, pair.dark, job.noise));
}

void borderTexture(ArtCanvas& canvas, const ArtJob& job) {
    ArtRamp brass = ArtMaterials::paleGold();
    ArtNoise noise = job.noise;
    double period = job.width / 8; // whole turns of the weave across the tile
    canvas.paint(canvas.emptyMask(1), [=](double x, double y) {
        // A step to the right by the tile's width adds eight whole turns to both sines, so the
        // left and right edges meet. A tile 64 wide has a period of 8.
        double weave =
            std::sin((x + y) * 2 * std::numbers::pi / period) * std::sin((x - y) * 2 * std::numbers::pi / period);
        double brushed = noise.streaks(x, y, 10, 0.5);
        // With brushed at 0.5, the weave alone moves the place on the ramp between 0.17 and 0.53.
        return brass.at(0.35 + (brushed - 0.5) * 0.5 + weave * 0.18);
    });
}

void cellFill(ArtCanvas& canvas, const ArtJob& job) {
    static const ArtColor colors[] = {ArtColor::rgb8(66, 150, 98), ArtColor::rgb8(34, 36, 34),
                                      ArtColor::rgb8(140, 30, 40), ArtColor::rgb8(44, 128, 76),
                                      ArtColor::rgb8(30, 96, 58)};
    canvas.paint(canvas.emptyMask(1), ArtMaterials::felt(colors[job.variant() % 5], job.noise, 0.8));
}

} // namespace

void paintFills(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::ground:
        return ground(canvas, job);
    case ArtKind::textFill:
        return textFill(canvas, job);
    case ArtKind::borderTexture:
        return borderTexture(canvas, job);
    // A kind without a case of its own ends up here and is painted as a cell fill.
    default:
        return cellFill(canvas, job);
    }
}

} // namespace ludora::art
