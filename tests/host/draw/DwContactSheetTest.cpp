// Draws one sheet of everything the drawing and text layers do and saves it to the build
// folder as draw-contact-sheet.png, to be looked at by eye: nothing may be upside down,
// mirrored or cut off.

#include "host/draw/DwTestSupport.h"

#include "ludora/host/text/TyLayout.h"

#include <fstream>
#include <numbers>

using namespace ludora;
using namespace ludora::test;

namespace {

constexpr double pi = std::numbers::pi;

/// A picture whose top and left are plain to see: a red bar along the top, a green bar
/// down the left, "TOP" written at the top, an arrow pointing up.
Ref<DwImage> testPicture() {
    // Two pixels a point, so the picture is 120 by 120 pixels.
    auto context = DwContext::createBitmap({60, 60}, 2);
    context->setFillColor(DwColor::rgba8(240, 235, 220));
    context->fillRect({0, 0, 60, 60});
    context->setFillColor(red);
    context->fillRect({0, 0, 60, 8});
    context->setFillColor(green);
    // Starts below the red bar, so the top left corner is red and the two bars cannot be confused.
    context->fillRect({0, 8, 8, 52});
    DwPath arrow;
    // The tip is at y 18 and the shaft ends at y 52; y grows downwards, so the arrow points up
    // only if the picture is upright.
    arrow.addPolygon({{34, 18}, {46, 32}, {38, 32}, {38, 52}, {30, 52}, {30, 32}, {22, 32}});
    context->setFillColor(blue);
    context->fillPath(arrow);
    auto label = make<TyLayout>("TOP", TyFont::boldSystemFont(7));
    context->setFillColor(DwColor::white());
    // Half the measured width is taken off the middle, 30, to centre the word in the bar.
    label->drawInContext(*context, {30 - label->width() / 2, -0.5});
    return context->makeImage();
}

/// A small cloth-like tile to fill shapes and text with.
Ref<DwImage> texture() {
    auto context = DwContext::createBitmap({8, 8}, 2);
    context->setFillColor(DwColor::rgba8(196, 160, 60));
    context->fillRect({0, 0, 8, 8});
    // The strokes are partly transparent, so the ground colour shines through them.
    context->setStrokeColor(DwColor::rgba8(255, 230, 140, 0.8));
    context->setLineWidth(1);
    DwPath weave;
    // Both diagonals run from corner to corner, so the lines carry on from one tile to the next.
    weave.moveTo({0, 0});
    weave.lineTo({8, 8});
    weave.moveTo({8, 0});
    weave.lineTo({0, 8});
    context->strokePath(weave);
    return context->makeImage();
}

// Leaves the sheet's fill colour changed, so code that fills after a caption sets its own colour
// first.
void caption(DwContext& sheet, const std::string& text, DwPoint at) {
    auto layout = make<TyLayout>(text, TyFont::systemFont(9));
    sheet.setFillColor(DwColor::grey(0.2));
    layout->drawInContext(sheet, at);
}

// Draws a grey disc with a yellow slice for a fraction from 0 to 1. The disc's radius is 18 and
// the slice's 16, which leaves a grey rim of 2 points even at 100 percent.
void pie(DwContext& sheet, DwPoint centre, double fraction) {
    DwPath track;
    track.addEllipse({centre.x - 18, centre.y - 18, 36, 36});
    sheet.setFillColor(DwColor::grey(0.5));
    sheet.fillPath(track);
    DwPath slice;
    slice.moveTo(centre);
    // With y pointing down, -pi/2 is the top and growing angles go clockwise. A fraction of 0.25
    // ends at angle 0, on the right.
    slice.addArc(centre, 16, -pi / 2, -pi / 2 + 2 * pi * fraction); // clockwise from the top
    slice.close();
    sheet.setFillColor(DwColor::rgba8(250, 200, 60));
    // At 0 the arc has no length, so nothing is filled and the plain disc remains.
    if (fraction > 0)
        sheet.fillPath(slice);
}

} // namespace

// Draws four rows and then checks a few pixels of the result. Each cell that changes the clip,
// transform, shadow, alpha or operator does so between saveState and restoreState, or the change
// would carry over into the cells after it. The sheet has two pixels a point, which is why the
// checks at the end write each position as twice a point.
TEST(DwContactSheet, DrawsEverythingUpright) {
    auto sheet = DwContext::createBitmap({520, 400}, 2);
    ASSERT_TRUE(sheet);
    sheet->setFillColor(DwColor::white());
    sheet->fillRect({0, 0, 520, 400});
    auto picture = testPicture();

    // Row 1: the picture plain, scaled, rotated with a shadow, clipped round, masked, tiled.
    sheet->drawImage(picture, {10, 10, 60, 60});
    caption(*sheet, "plain", {10, 72});
    sheet->drawImage(picture, {80, 10, 90, 60});
    caption(*sheet, "stretched", {80, 72});
    sheet->saveState();
    sheet->setShadow({3, 4}, 4, DwColor::black().withAlpha(0.5));
    // The origin goes to the middle of the cell first, and the picture is drawn from -30 to 30
    // around it. Without this the rotation would swing the picture about the sheet's corner.
    sheet->translate(210, 40);
    sheet->rotate(-8 * pi / 180);
    sheet->drawImage(picture, {-30, -30, 60, 60});
    sheet->restoreState();
    caption(*sheet, "-8° + shadow", {180, 72});
    sheet->saveState();
    DwPath round;
    // Only two opposite corners are rounded, so a mirrored path would show at once.
    round.addRoundedRect({250, 10, 60, 60}, 14, DwCornerTopLeft | DwCornerBottomRight);
    sheet->clipToPath(round);
    sheet->drawImage(picture, {250, 10, 60, 60});
    sheet->restoreState();
    caption(*sheet, "corners 1|8", {250, 72});
    // A grey bitmap starts black, which hides, and the white disc lets the picture through. The
    // disc keeps 5 points away from each edge, so the whole circle can be seen.
    auto mask = DwContext::createBitmap({60, 60}, 2, DwPixelFormat::grey);
    DwPath disc;
    disc.addEllipse({5, 5, 50, 50});
    mask->setFillColor(DwColor::white());
    mask->fillPath(disc);
    sheet->saveState();
    sheet->clipToMask({320, 10, 60, 60}, mask->makeImage());
    sheet->drawImage(picture, {320, 10, 60, 60});
    sheet->restoreState();
    caption(*sheet, "grey mask", {320, 72});
    sheet->saveState();
    // The tiling call is given only an anchor and no area, so the clip is what ends it.
    sheet->clipToRect({390, 10, 120, 60});
    sheet->drawTiledImage(picture->imageWithScale(4), {390, 10});
    sheet->restoreState();
    caption(*sheet, "tiled", {390, 72});

    // Row 2: gradients, even-odd, source-in, overlay, alpha.
    sheet->saveState();
    sheet->clipToRect({10, 95, 80, 60});
    // The line from start to end lies above the cell, which does no harm: the colour bands run at
    // right angles to it, so only the x positions 10 and 90 count here.
    sheet->drawLinearGradient(DwGradient::withColors({red, blue}), {10, 0}, {90, 0});
    sheet->restoreState();
    caption(*sheet, "red → blue", {10, 157});
    sheet->saveState();
    sheet->clipToRect({100, 95, 80, 60});
    sheet->drawLinearGradient(DwGradient::withColors({DwColor::white(), green}), {0, 95}, {0, 155});
    sheet->restoreState();
    caption(*sheet, "white top → green", {100, 157});
    sheet->saveState();
    sheet->clipToRect({190, 95, 60, 60});
    // The two circles have different centres, so the bright spot sits up and left of the middle.
    sheet->drawRadialGradient(DwGradient::withColors({DwColor::rgba8(255, 244, 74), DwColor::rgba8(153, 36, 72)}),
                              {210, 115}, 0, {220, 125}, 40);
    sheet->restoreState();
    caption(*sheet, "radial", {190, 157});
    DwPath ring;
    ring.addEllipse({260, 95, 60, 60});
    // Both circles share the centre (290, 125). A point in the inner one lies inside two outlines,
    // an even number, and stays empty.
    ring.addEllipse({275, 110, 30, 30});
    sheet->setFillColor(DwColor::rgba8(23, 67, 43));
    sheet->fillPath(ring, true);
    caption(*sheet, "even-odd", {260, 157});
    // Source-in paints only where the bitmap already has paint. On the white sheet that would be
    // the full square, so the star is cut out in a clear bitmap of its own and drawn onto the
    // sheet afterwards.
    auto cloth = DwContext::createBitmap({60, 60}, 2);
    DwPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between radius 28 and 12. The first is at the
        // top, at (30, 2).
        double r = i % 2 ? 12 : 28, a = -pi / 2 + i * pi / 5;
        DwPoint p{30 + r * std::cos(a), 30 + r * std::sin(a)};
        // The first corner starts the path and the others add lines to it.
        i ? star.lineTo(p) : star.moveTo(p);
    }
    star.close();
    cloth->fillPath(star);
    cloth->setCompositeOperation(DwCompositeOperation::sourceIn);
    // The texture replaces the star's colour and keeps its shape, so the colour the star was
    // filled with does not show.
    cloth->drawTiledImage(texture(), {0, 0}, {0, 0, 60, 60});
    sheet->drawImage(cloth->makeImage(), {330, 95, 60, 60});
    caption(*sheet, "source-in fill", {330, 157});
    sheet->setFillColor(DwColor::rgba8(81, 246, 155));
    sheet->fillRect({400, 95, 50, 60});
    sheet->saveState();
    sheet->setCompositeOperation(DwCompositeOperation::overlay);
    sheet->setFillColor(DwColor::grey(0.3));
    // Covers just the middle third of the green box, leaving plain green above and below to
    // compare with.
    sheet->fillRect({400, 115, 50, 20});
    sheet->restoreState();
    sheet->saveState();
    sheet->setGlobalAlpha(0.4);
    sheet->setFillColor(blue);
    sheet->fillRect({455, 95, 55, 60});
    sheet->restoreState();
    caption(*sheet, "overlay | alpha 0.4", {400, 157});

    // Row 3: pies at 0, 25, 50, 75 and 100 percent, filling clockwise from the top.
    for (int i = 0; i < 5; ++i) {
        // The division is by 4.0 because whole-number division would give 0 for the first four
        // pies. The centres are at x 30, 80, 130, 180 and 230.
        pie(*sheet, {30 + 50.0 * i, 200}, i / 4.0);
        caption(*sheet, std::to_string(25 * i) + "%", {22 + 50.0 * i, 220});
    }

    // Row 4: text into a narrow box: Latin, right-to-left, emoji, a truncated quoted alias.
    DwRect box{270, 175, 240, 210};
    sheet->setStrokeColor(DwColor::grey(0.7));
    sheet->strokeRect(box);
    struct Sample {
        std::string text;
        TyLineBreakMode mode;
        std::string symbol;
    };
    // The last sample is cut short, and its symbol carries a closing quote so that the alias still
    // ends with one.
    std::vector<Sample> samples = {
        {"Émilie Laurent, top player of the week", TyLineBreakMode::wordWrap, "…"},
        {"שחקן מהיר — لاعب سريع", TyLineBreakMode::wordWrap, "…"},
        {"Emoji 🎲🏆😀 in a name", TyLineBreakMode::wordWrap, "…"},
        {"“A very long quoted alias that cannot fit in the box”", TyLineBreakMode::truncateTail, "…”"},
    };
    double y = box.origin.y + 6;
    for (const Sample& sample : samples) {
        auto text = make<TyLayout>(sample.text, TyFont::fontWithName("Georgia-Bold", 15));
        // The box is 240 wide, so 228 leaves 6 points free on each side.
        text->setWidth(box.size.width - 12);
        text->setLineBreakMode(sample.mode);
        text->setTruncationSymbol(sample.symbol);
        sheet->saveState();
        // Finds the last sample by its address, which works because the loop variable is a
        // reference; a copy would never have that address.
        if (&sample == &samples.back()) { // textured text over a one-point shadow
            sheet->setFillColor(DwColor::patternWithImage(texture()));
            sheet->setShadow({0, 1}, 0, DwColor::black().withAlpha(0.5));
        } else {
            sheet->setFillColor(DwColor::rgba8(23, 67, 43));
        }
        text->drawInContext(*sheet, {box.origin.x + 6, y});
        sheet->restoreState();
        // Each text starts 8 points below the measured end of the one before, however many lines
        // that one took.
        y += text->size().height + 8;
    }

    auto image = sheet->makeImage();
    // The plain picture starts at (10, 10), so point (62, 12) lies at (52, 2) inside it: in the
    // red bar and to the right of the word.
    EXPECT_PIXEL(image, 2 * 62, 2 * 12, red) << "the picture's top bar is at the top";
    // Point (12, 40) is (2, 30) inside the picture, in the green bar.
    EXPECT_PIXEL(image, 2 * 12, 2 * 40, green) << "its left bar is at the left";
    EXPECT_PIXEL(image, 2 * 30, 2 * 188, DwColor::grey(0.5)) << "the 0 % pie is empty at the top";
    EXPECT_FALSE(near(image->pixelAt(2 * 236, 2 * 188), DwColor::grey(0.5))) << "75 %: filled at the upper left";
    // The 50 percent pie is centred on (130, 200), and this point is 10 to the left of the centre,
    // in the half that is not filled.
    EXPECT_TRUE(near(image->pixelAt(2 * 120, 2 * 200), DwColor::grey(0.5))) << "50 %: left half empty";
    std::string png = image->pngData();
    ASSERT_FALSE(png.empty());
    // Binary mode keeps the bytes as they are; on some platforms text mode would change line feeds
    // and spoil the PNG.
    std::ofstream(LUDORA_BUILD_BINARY_DIR "/draw-contact-sheet.png", std::ios::binary) << png;
    // The scale is given again on reading: 1040 by 800 pixels at 2 a point make 520 by 400 points.
    auto back = DwImage::createWithPNGData(png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (DwSize{520, 400}));
}
