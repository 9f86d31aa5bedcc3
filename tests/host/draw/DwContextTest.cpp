/*
 * Checks the bitmap drawing context by painting small shapes and reading single pixels back. Each
 * test makes a context, sets state such as transform, clip, colour or shadow, draws, and takes an
 * image with makeImage, since pixels are read from images. Points count from the top left with y
 * going down, and a pixel position is the point times the scale. The state acts on the drawing
 * calls that come after it, so the order of calls matters throughout.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/draw/DwContext.h"

#include <limits>
#include <numbers>

using namespace ludora;
using namespace ludora::test;

TEST(DwContext, PixelSizeIsCeiledAndEmptyGivesNone) {
    // 10.2 points at scale 2 are 20.4 pixels, rounded up to 21 so that no part of the last point
    // is lost.
    auto context = DwContext::createBitmap({10.2, 3}, 2);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->pixelWidth(), 21);
    EXPECT_EQ(context->pixelHeight(), 6);
    EXPECT_FALSE(DwContext::createBitmap({0, 10}, 1));
    EXPECT_FALSE(DwContext::createBitmap({10, 10}, 0));
    EXPECT_FALSE(DwContext::createBitmap({100000, 100000}, 1)) << "a huge bitmap is refused, not allocated";
}

TEST(DwContext, FormatsStartClearOrBlack) {
    // Nothing is drawn, so this reads the starting state: solid black, as the format has no alpha
    // to be clear with.
    auto opaque = DwContext::createBitmap({2, 2}, 1, DwPixelFormat::opaqueRGB)->makeImage();
    EXPECT_FALSE(opaque->hasAlpha());
    EXPECT_PIXEL(opaque, 0, 0, DwColor::rgba(0, 0, 0, 1));
    auto grey = DwContext::createBitmap({3, 2}, 1, DwPixelFormat::grey);
    grey->setFillColor(DwColor::white());
    // Fills only the middle one of three columns, so the first two bytes show both black and
    // white.
    grey->fillRect({1, 0, 1, 2});
    auto image = grey->makeImage();
    EXPECT_EQ(image->format(), DwPixelFormat::grey);
    EXPECT_EQ(image->bytesPerRow(), 3u) << "one byte a pixel";
    EXPECT_EQ(image->pixels()[0], 0);
    EXPECT_EQ(image->pixels()[1], 255);
}

TEST(DwContext, RectangleLandsAtTheTopLeftAtEveryScale) {
    for (double scale : {1.0, 2.0}) {
        auto context = canvas(20, 20, scale);
        context->setFillColor(red);
        // At scale 2 the rectangle covers pixels 4 to 11 across and 6 to 15 down. The checks take
        // its first and last pixel and the nearest ones outside, so an error of a single pixel is
        // caught.
        context->fillRect({2, 3, 4, 5});
        auto image = context->makeImage();
        EXPECT_PIXEL(image, int(2 * scale), int(3 * scale), red);
        EXPECT_PIXEL(image, int(6 * scale) - 1, int(8 * scale) - 1, red);
        EXPECT_PIXEL(image, int(6 * scale), int(3 * scale), none) << "right of it";
        EXPECT_PIXEL(image, int(2 * scale), int(8 * scale), none) << "below it";
        EXPECT_PIXEL(image, int(2 * scale), int(3 * scale) - 1, none) << "above it";
    }
}

TEST(DwContext, TransformsMoveTheOriginAndTurnClockwise) {
    auto context = canvas(20, 20);
    // The origin is moved before the turn, so the turn is about (10, 10) and not about the corner
    // of the bitmap.
    context->translate(10, 10);
    context->rotate(std::numbers::pi / 2); // +x now points down the screen
    context->setFillColor(red);
    // After the turn this covers x 9 to 11 and y 12 to 17. Unturned it would have covered (15,
    // 10), which is checked to be empty.
    context->fillRect({2, -1, 5, 2});
    auto image = context->makeImage();
    EXPECT_PIXEL(image, 10, 15, red) << "below the centre";
    EXPECT_PIXEL(image, 15, 10, none);
    // Two points along the turned x axis are two points down: (10, 10) becomes (10, 12).
    DwPoint p = context->transform().apply({2, 0});
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 12, 1e-9);
}

TEST(DwContext, SaveAndRestoreBringBackTransformColourAndClip) {
    auto context = canvas(20, 20);
    context->setFillColor(green);
    context->saveState();
    context->translate(10, 0);
    // The clip ends up at x 10 to 15 and y 0 to 5, well away from the later fill. If it outlived
    // the restore, that fill would paint nothing.
    context->clipToRect({0, 0, 5, 5});
    context->setFillColor(red);
    context->setGlobalAlpha(0.5);
    context->restoreState();
    context->restoreState(); // one too many is ignored
    EXPECT_EQ(context->fillColor(), green);
    EXPECT_EQ(context->globalAlpha(), 1);
    // Starts at the left edge, so a leftover shift of 10 would leave column 0 empty.
    context->fillRect({0, 10, 20, 10});
    auto image = context->makeImage();
    EXPECT_PIXEL(image, 0, 15, green);
    EXPECT_PIXEL(image, 19, 19, green);
}

TEST(DwContext, GradientsRunFromStartToEnd) {
    auto context = canvas(100, 100);
    auto gradient = DwGradient::withColors({red, blue});
    context->saveState();
    context->clipToRect({0, 0, 100, 50});
    context->drawLinearGradient(gradient, {0, 0}, {100, 0});
    // Clips only ever narrow. Without the restore the lower half would be cut against the upper
    // half and nothing would be left.
    context->restoreState();
    context->clipToRect({0, 50, 100, 50});
    context->drawLinearGradient(gradient, {0, 50}, {0, 100}); // downwards
    auto image = context->makeImage();
    EXPECT_PIXEL(image, 0, 10, red);
    EXPECT_PIXEL(image, 99, 10, blue);
    // Red has to fade from left to right, not just be correct at both ends.
    EXPECT_GT(image->pixelAt(25, 10).red, image->pixelAt(75, 10).red);
    EXPECT_PIXEL(image, 50, 50, red) << "the top of the lower half";
    EXPECT_PIXEL(image, 50, 99, blue);

    auto radial = canvas(100, 100);
    radial->drawRadialGradient(gradient, {50, 50}, 0, {50, 50}, 50);
    auto round = radial->makeImage();
    EXPECT_PIXEL(round, 50, 50, red);
    // The corner is about 71 points from the centre, beyond the radius of 50, and takes the end
    // colour.
    EXPECT_PIXEL(round, 0, 0, blue) << "padded beyond the end circle";
}

// Runs a table of clips: each case sets one clip, the whole canvas is then filled red, and the
// listed points say where the red may show.
TEST(DwContext, ClipsHold) {
    struct Case {
        const char* name;
        std::function<void(DwContext&)> clip;
        std::vector<std::pair<DwPoint, bool>> painted;
    };
    // Both rectangles run the same way round. In the inner one the winding count is 2, so the
    // winding rule paints it, while the even-odd rule leaves a hole.
    DwPath ring;
    ring.addRect({10, 10, 80, 80});
    ring.addRect({30, 30, 40, 40});
    // Two pixels, the left one white and the right one black. Stretched over 100 points, each
    // covers 50.
    auto halfMask = DwContext::createBitmap({2, 1}, 1, DwPixelFormat::grey);
    halfMask->setFillColor(DwColor::white());
    halfMask->fillRect({0, 0, 1, 1});
    // This mask works by its alpha instead of its brightness: the canvas starts clear and only the
    // lower pixel is made opaque.
    auto alphaMask = canvas(1, 2);
    alphaMask->setFillColor(DwColor::white());
    alphaMask->fillRect({0, 1, 1, 1}); // lower half opaque
    std::vector<Case> cases = {
        {"rectangle",
         [](DwContext& c) {
             c.clipToRect({10, 10, 20, 20});
         },
         {{{15, 15}, true}, {{35, 15}, false}}},
        {"rectangle of no limit",
         [](DwContext& c) {
             // The huge limits must not overflow when the clip is worked out, or the clip could
             // come out empty.
             c.clipToRect({0, 0, DwUnlimitedWidth, DwUnlimitedHeight});
         },
         {{{50, 50}, true}, {{99, 99}, true}}},
        {"even-odd path", [&](DwContext& c) { c.clipToPath(ring, true); }, {{{20, 20}, true}, {{50, 50}, false}}},
        {"winding path", [&](DwContext& c) { c.clipToPath(ring, false); }, {{{20, 20}, true}, {{50, 50}, true}}},
        {"grey mask, left white",
         [&](DwContext& c) {
             c.clipToMask({0, 0, 100, 100}, halfMask->makeImage());
         },
         {{{20, 50}, true}, {{80, 50}, false}}},
        {"alpha mask, lower half",
         [&](DwContext& c) {
             c.clipToMask({0, 0, 100, 100}, alphaMask->makeImage());
         },
         {{{50, 80}, true}, {{50, 20}, false}}},
        {"mask inside a rectangle",
         [&](DwContext& c) {
             // The mask covers 50 to 100, so its white half lets through x 50 to 75. Everything
             // outside the mask's rectangle is cut off too, as the point (20, 20) shows.
             c.clipToMask({50, 50, 50, 50}, halfMask->makeImage());
         },
         {{{60, 60}, true}, {{20, 20}, false}, {{90, 60}, false}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a new canvas, because neither a clip nor the paint of the case before may
        // linger.
        auto context = canvas();
        test.clip(*context);
        context->setFillColor(red);
        context->fillRect({0, 0, 100, 100});
        auto image = context->makeImage();
        for (auto [point, painted] : test.painted)
            EXPECT_PIXEL(image, int(point.x), int(point.y), painted ? red : none) << point.x << "," << point.y;
    }
}

TEST(DwContext, ImagesDrawUprightAndScaled) {
    auto context = canvas(8, 8, 2); // 16 × 16 pixels
    // The image is 4 by 4 pixels, so each of its pixels covers 4 by 4 pixels here. Row 1 is still
    // the red top row and column 1 still the green left column.
    context->drawImage(orientedImage(), {0, 0, 8, 8});
    auto image = context->makeImage();
    EXPECT_PIXEL(image, 8, 1, red) << "the top row stays on top";
    EXPECT_PIXEL(image, 1, 8, green) << "the left column stays left";
    EXPECT_PIXEL(image, 14, 14, blue);
}

TEST(DwContext, TilesRepeatFromTheAnchor) {
    auto tile = orientedImage(2); // 2 × 2 points
    auto context = canvas(10, 10, 2);
    context->drawTiledImage(tile, {1, 1}, {0, 0, 10, 10});
    auto image = context->makeImage();
    // Tiles start at points 1, 3, 5...: their red top rows are at pixel rows 2, 6, 10.
    for (int row : {2, 6, 10})
        EXPECT_PIXEL(image, 9, row, red) << row;
    // Tiles are 4 pixels wide and high and the anchor is at pixel 2, so one starts at row -2 and
    // row 0 shows its third row. Column 6 is the first column of a tile, which is green below the
    // red row.
    EXPECT_PIXEL(image, 6, 0, green) << "the tile before the anchor shows its lower part";
    EXPECT_PIXEL(image, 7, 0, blue);
    EXPECT_PIXEL(image, 9, 4, blue);
}

TEST(DwContext, GlobalAlphaAndOperators) {
    auto context = canvas(20, 20);
    context->setGlobalAlpha(0.5);
    context->setFillColor(red);
    context->fillRect({0, 0, 10, 10});
    // Half-transparent paint on a clear canvas leaves an alpha of a half; the tolerance allows for
    // rounding to bytes.
    EXPECT_NEAR(context->makeImage()->pixelAt(5, 5).alpha, 0.5, 0.02);

    // Source-in changes only the drawing's own rectangle, not the rest of the picture.
    auto base = canvas(20, 20);
    base->setFillColor(green);
    base->fillRect({0, 0, 20, 20});
    base->setCompositeOperation(DwCompositeOperation::sourceIn);
    base->drawImage(orientedImage(), {0, 0, 4, 4});
    auto image = base->makeImage();
    EXPECT_PIXEL(image, 2, 0, red);
    EXPECT_PIXEL(image, 15, 15, green) << "outside the image";

    // On a base darker than a half, overlay gives 2 * base * top: 2 * 0.25 * 0.5 = 0.25, the base
    // unchanged.
    auto overlay = canvas(10, 10);
    overlay->setFillColor(DwColor::grey(0.25));
    overlay->fillRect({0, 0, 10, 10});
    overlay->setCompositeOperation(DwCompositeOperation::overlay);
    overlay->setFillColor(DwColor::grey(0.5));
    overlay->fillRect({0, 0, 10, 10});
    EXPECT_NEAR(overlay->makeImage()->pixelAt(5, 5).red, 0.25, 0.03) << "mid-grey overlay keeps the base";
}

TEST(DwContext, ShadowFallsByItsOffsetAndNotMovedByTransforms) {
    auto context = canvas(40, 40, 2);
    context->scaleBy(2, 2); // the offset stays in points of the bitmap
    context->setShadow({6, 8}, 0, DwColor::black());
    context->setFillColor(red);
    context->fillRect({2, 2, 4, 4}); // points 4..12
    auto image = context->makeImage();
    // The red square covers points 4 to 12 in both directions.
    EXPECT_PIXEL(image, 2 * 6, 2 * 6, red);
    // With the offset left unscaled the shadow covers x 10 to 18 and y 12 to 20, which holds (15,
    // 18). Scaled by 2, the offset would be (12, 16) and the shadow would miss this point.
    EXPECT_PIXEL(image, 2 * 15, 2 * 18, DwColor::black()) << "down and right";
    EXPECT_PIXEL(image, 2 * 1, 2 * 1, none);
}

TEST(DwContext, AClippedShadowIsTheSamePixelsAsTheWholeOne) {
    // Drawing with a shadow works on the clipped part only; the pixels there must not change,
    // also where the casting shape and the offset lie outside the clip.
    auto draw = [](const std::optional<DwRect>& clip) {
        auto context = canvas(60, 60, 2);
        if (clip)
            context->clipToRect(*clip);
        context->setShadow({7, 9}, 5, DwColor::black().withAlpha(0.8));
        context->setFillColor(red);
        context->fillRect({10, 10, 20, 20});
        // The second shape is half transparent, so the comparison also covers a shadow drawn under
        // a global alpha.
        context->setGlobalAlpha(0.5);
        context->fillRect({35, 5, 10, 10});
        return context->makeImage();
    };
    auto whole = draw(std::nullopt);
    // The first clip lies outside both shapes and catches only shadow, the second holds just a
    // corner of the large square, and the third cuts through the small one.
    for (DwRect clip : {DwRect{32, 32, 12, 12}, DwRect{0, 0, 11, 11}, DwRect{40, 10, 15, 20}}) {
        auto part = draw(clip);
        // Every third pixel is compared, which is quick and still hits odd and even positions
        // alike. The assertion is a fatal one, so a mismatch stops at the first bad pixel.
        for (int y = int(clip.minY() * 2); y < int(clip.maxY() * 2); y += 3)
            for (int x = int(clip.minX() * 2); x < int(clip.maxX() * 2); x += 3)
                ASSERT_TRUE(pixelIs(part, x, y, whole->pixelAt(x, y))) << clip.minX() << ", " << clip.minY();
        EXPECT_PIXEL(part, int(clip.maxX() * 2) + 1, int(clip.maxY() * 2) + 1, none) << "outside the clip";
    }
}

TEST(DwContext, PatternColoursStayAnchoredToTheBitmap) {
    auto context = canvas(8, 8);
    context->translate(1, 1);
    // Together the two calls map x to 1 - x and y to y + 1.
    context->scaleBy(-1, 1); // neither moved nor mirrored by the transform
    context->setFillColor(DwColor::patternWithImage(orientedImage()));
    // Lands on x 1 to 8 and y 1 to 8 of the bitmap, so row 0 and column 0 stay empty.
    context->fillRect({-7, 0, 7, 7});
    auto image = context->makeImage();
    // Had the tiles moved with the origin they would start at pixel 5, and mirrored ones would
    // have their green column on the other side.
    EXPECT_PIXEL(image, 4, 4, red) << "a tile starts at every fourth pixel of the bitmap";
    EXPECT_PIXEL(image, 4, 5, green);
    EXPECT_PIXEL(image, 5, 5, blue);
    EXPECT_PIXEL(image, 0, 0, none) << "outside the filled rectangle";
}

// Each case makes one call with a bad number on a new canvas and then draws a plain square. The
// square must come out whole, so the bad call may neither crash nor leave state behind that spoils
// later drawing.
TEST(DwContext, NumbersThatAreNotFiniteLeaveTheContextWorking) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<std::pair<const char*, std::function<void(DwContext&)>>> calls = {
        {"translate",
         [&](DwContext& c) {
             c.translate(nan, 1);
         }},
        {"scale",
         [&](DwContext& c) {
             c.scaleBy(inf, 1);
         }},
        {"rotate",
         [&](DwContext& c) {
             c.rotate(nan);
         }},
        {"concat",
         [&](DwContext& c) {
             c.concatTransform({1, 0, 0, nan, 0, 0});
         }},
        {"singular concat",
         [&](DwContext& c) {
             // These numbers are finite, but the matrix squeezes everything into one point and has
             // no inverse.
             c.concatTransform({0, 0, 0, 0, 0, 0});
         }},
        {"shadow",
         [&](DwContext& c) {
             // A blur of 1e300 is finite too, yet far too large for a pixel count.
             c.setShadow({nan, inf}, 1e300, DwColor::black());
         }},
        {"alpha and line",
         [&](DwContext& c) {
             c.setGlobalAlpha(nan), c.setLineWidth(inf);
         }},
        {"path",
         [&](DwContext& c) {
             DwPath p;
             p.addRect({nan, 0, inf, 5});
             c.fillPath(p);
         }},
    };
    for (auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        auto context = canvas(10, 10);
        call(*context);
        // Only the shadow is reset. Transform and alpha are left as the call made them, so full
        // red at the centre shows that the bad values were not taken over.
        context->setShadow({}, 0, DwColor::clear());
        context->setFillColor(red);
        context->fillRect({0, 0, 10, 10});
        EXPECT_PIXEL(context->makeImage(), 5, 5, red);
    }
}
