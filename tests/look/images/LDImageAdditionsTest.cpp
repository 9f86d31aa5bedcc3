/*
 * Builds small pictures with known colours, runs the image helpers on them and checks size, scale
 * and single pixels. marked() supplies the usual source for scaling: its green column shows
 * sideways cuts and its red band shows cuts at the top. The screen is at scale 2, so a scale
 * argument of 0, which means the screen's scale, gives another result than 1. The last test covers
 * the asynchronous loader and has to run the main queue before its handler is called.
 */
#include "core/daemon/LDRequestTestSupport.h"
#include "host/draw/DwTestSupport.h"
#include "look/LookTestSupport.h"

#include "ludora/look/images/LDImageAdditions.h"
#include "ludora/look/images/LDImageContext.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

/// A picture of `width` × `height` with a green column at x 50 to 60 and a red band over its top quarter.
Ref<SysImage> marked(double width, double height) {
    auto context = DwContext::createBitmap({width, height}, 1);
    context->setFillColor(blue);
    context->fillRect({0, 0, width, height});
    context->setFillColor(green);
    context->fillRect({50, 0, 10, height});
    // Drawn last, so the band also covers the top of the green column. The blue ground fills the
    // whole picture, which lets the alpha checks find bands left empty by a helper.
    context->setFillColor(red);
    context->fillRect({0, 0, width, height / 4});
    return SysImage::imageWithDwImage(context->makeImage());
}

class LDImageAdditionsTest : public testing::Test {
protected:
    ScreenAs screen{2, SysUserInterfaceIdiom::phone};
};

TEST_F(LDImageAdditionsTest, ContextsArePointsTimesScaleRoundedUp) {
    auto context = make<LDImageContext>(DwSize{10.2, 3}, 2, false);
    ASSERT_TRUE(context->dwContext());
    // 10.2 × 2 = 20.4 rounds up to 21 pixels, so the fraction at the edge still gets a pixel.
    EXPECT_EQ(context->dwContext()->pixelWidth(), 21);
    EXPECT_EQ(context->dwContext()->pixelHeight(), 6);
    EXPECT_EQ(make<LDImageContext>(DwSize{10, 10}, 0, false)->scale(), 2) << "0 is the screen's scale";
    // An empty size still makes an object, but one without a drawing context, and its image() is
    // null.
    EXPECT_FALSE(make<LDImageContext>(DwSize{0, 10}, 1, false)->dwContext());
    EXPECT_FALSE(make<LDImageContext>(DwSize{10, 10}, 1, false)->image() == nullptr);
    EXPECT_FALSE(make<LDImageContext>(DwSize{0, 10}, 1, false)->image());

    auto opaque = LDCreateImageContextWithOptions(4, 4, true, 1);
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->makeImage()->hasAlpha());
    auto mask = LDImageContext::maskContextWithSizeScale({4, 4}, 1);
    ASSERT_TRUE(mask->dwContext());
    // Four bytes for four pixels: a mask holds one byte per pixel, and it starts out black.
    EXPECT_EQ(mask->image()->dwImage()->bytesPerRow(), 4u);
    EXPECT_PIXEL(mask->image()->dwImage(), 1, 1, DwColor::black());
}

TEST_F(LDImageAdditionsTest, CroppingFillsTheTargetWhateverItsShape) {
    // A wide picture into a square: drawn 100 × 50 from x = -25, so its green column lands at 0 to 5.
    auto square = _ldImageByScalingAndCroppingToSize(marked(200, 100), {50, 50}, 1);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), (DwSize{50, 50}));
    // Row 30 lies below the red band, which ends at 50 / 4 = 12.5.
    EXPECT_PIXEL(square->dwImage(), 2, 30, green);
    EXPECT_PIXEL(square->dwImage(), 7, 30, blue);

    // A square picture into a wide target is cut at top and bottom, not stretched: no red shows.
    auto wide = _ldImageByScalingAndCroppingToSize(marked(100, 100), {100, 50}, 1);
    ASSERT_TRUE(wide);
    // 25 rows go at the top and 25 at the bottom. The red band is exactly the top 25, so output
    // row 2 is source row 27, which is blue.
    EXPECT_PIXEL(wide->dwImage(), 20, 2, blue);
    EXPECT_PIXEL(wide->dwImage(), 55, 25, green) << "no squeeze sideways";
    // And into a tall target it is cut at the sides.
    auto tall = _ldImageByScalingAndCroppingToSize(marked(100, 100), {50, 100}, 1);
    ASSERT_TRUE(tall);
    EXPECT_PIXEL(tall->dwImage(), 30, 10, red);
    EXPECT_PIXEL(tall->dwImage(), 30, 60, green) << "the column moves by the 25 cut away";
    for (const auto& image : {square, wide, tall})
        for (auto [x, y] : {std::pair{0, 0}, {int(image->size().width) - 1, int(image->size().height) - 1}})
            EXPECT_EQ(image->dwImage()->pixelAt(x, y).alpha, 1) << "no empty bands";

    auto sharp = _ldImageByScalingAndCroppingToSize(marked(200, 100), {50, 50}, 0);
    EXPECT_EQ(sharp->scale(), 2);
    EXPECT_EQ(sharp->dwImage()->pixelWidth(), 100);
}

TEST_F(LDImageAdditionsTest, ATurnedPictureIsScaledUprightWithoutSqueezing) {
    // Stored 200 × 100 (red on its left half), to be turned a quarter clockwise: upright 100 × 200, red on top.
    auto context = DwContext::createBitmap({200, 100}, 1);
    context->setFillColor(blue);
    context->fillRect({0, 0, 200, 100});
    context->setFillColor(red);
    context->fillRect({0, 0, 100, 100});
    auto turned = SysImage::imageWithDwImage(context->makeImage(), SysImageOrientation::right);
    ASSERT_EQ(turned->size(), (DwSize{100, 200}));
    auto scaled = _ldImageByScalingToSizeScale(turned, {50, 100}, 1);
    ASSERT_TRUE(scaled);
    // The turn is drawn into the pixels, so the result needs no orientation flag and its raw
    // pixels have red on top.
    EXPECT_EQ(scaled->imageOrientation(), SysImageOrientation::up);
    EXPECT_EQ(scaled->size(), (DwSize{50, 100}));
    EXPECT_PIXEL(scaled->dwImage(), 25, 10, red);
    EXPECT_PIXEL(scaled->dwImage(), 25, 90, blue);
    auto cropped = _ldImageByScalingAndCroppingToSize(turned, {50, 50}, 1);
    // Upright, the picture shrinks to 50 × 100 and loses 25 rows at either end. Red, which filled
    // rows 0 to 49, is left in rows 0 to 24.
    EXPECT_PIXEL(cropped->dwImage(), 25, 5, red);
    EXPECT_PIXEL(cropped->dwImage(), 25, 45, blue);
}

TEST_F(LDImageAdditionsTest, ScalingStretchesOrPads) {
    auto stretched = _ldImageByScalingToSizeScale(marked(200, 100), {50, 50}, 1);
    ASSERT_TRUE(stretched);
    EXPECT_PIXEL(stretched->dwImage(), 25, 5, red) << "the top quarter stays a quarter";
    EXPECT_PIXEL(stretched->dwImage(), 25, 40, blue);

    auto padded =
        _ldImageByScalingToSizeScalePadColor(marked(200, 100), {50, 50}, 1, SysColor::colorWithRGBA(1, 1, 0, 1));
    ASSERT_TRUE(padded);
    // The picture keeps its shape at 50 × 25, so the padding is 12.5 above and below. The red
    // quarter then spans 12.5 to 18.75, which row 14 hits.
    EXPECT_PIXEL(padded->dwImage(), 25, 5, DwColor::rgba(1, 1, 0));
    EXPECT_PIXEL(padded->dwImage(), 25, 14, red);
    EXPECT_PIXEL(padded->dwImage(), 25, 30, blue);
    EXPECT_PIXEL(padded->dwImage(), 25, 44, DwColor::rgba(1, 1, 0));
    EXPECT_EQ(_ldImageByScalingToSize(solidImage(10, 10, red, 2), {4, 4})->scale(), 2);
}

TEST_F(LDImageAdditionsTest, AlphaAndTransparentBorders) {
    auto withAlpha = solidImage(10, 10, red);
    // A picture that already has alpha comes back as the same object, without a copy.
    EXPECT_EQ(_ldImageByAddingAlpha(withAlpha), withAlpha);

    auto context = LDCreateImageContextWithOptions(10, 6, true, 2);
    context->setFillColor(green);
    context->fillRect({0, 0, 10, 6});
    auto opaque = SysImage::imageWithDwImage(context->makeImage());
    auto copy = _ldImageByAddingAlpha(opaque);
    ASSERT_TRUE(copy && copy != opaque);
    EXPECT_TRUE(copy->hasAlpha());
    EXPECT_EQ(copy->size(), (DwSize{20, 12}));

    auto bordered = _ldImageByAddingTransparentBorderWithThickness(opaque, 2);
    ASSERT_TRUE(bordered);
    // The border is added outside: 20 + 2 + 2 by 12 + 2 + 2. Green therefore covers columns 2 to
    // 21 and rows 2 to 13.
    EXPECT_EQ(bordered->size(), (DwSize{24, 16}));
    EXPECT_PIXEL(bordered->dwImage(), 1, 1, none);
    EXPECT_PIXEL(bordered->dwImage(), 2, 2, green);
    EXPECT_PIXEL(bordered->dwImage(), 21, 13, green);
    EXPECT_PIXEL(bordered->dwImage(), 22, 8, none);

    auto mask = newBorderMaskWithThicknessForImageSize(3, {10, 8});
    // Black marks the border and white the inside; with thickness 3 and width 10, columns 3 to 6
    // are inside.
    EXPECT_PIXEL(mask->dwImage(), 2, 4, DwColor::black());
    EXPECT_PIXEL(mask->dwImage(), 3, 4, DwColor::white());
}

TEST_F(LDImageAdditionsTest, MaskedDrawingShowsOnlyWhereTheMaskIsLight) {
    auto target = canvas(20, 20);
    auto half = make<LDImageContext>(DwSize{20, 20}, 1, false);
    half->dwContext()->setFillColor(DwColor::white());
    half->dwContext()->fillRect({0, 0, 10, 20});
    // The helper takes no context and draws into the current one, so the target is pushed first
    // and must be popped again afterwards.
    DwContext::pushCurrent(target);
    _ldDrawInRectWithMask(solidImage(20, 20, red), {0, 0, 20, 20}, half->image());
    DwContext::popCurrent();
    auto drawn = target->makeImage();
    EXPECT_PIXEL(drawn, 5, 10, red);
    EXPECT_PIXEL(drawn, 15, 10, none);
    EXPECT_FALSE(DwContext::current()) << "the previous current context is back";
}

TEST_F(LDImageAdditionsTest, ARemoteLoadWithoutAddressAnswersNothingLater) {
    int calls = 0;
    // Starts with a picture, so the null at the end must have come from the handler.
    Ref<SysImage> received = solidImage(1, 1, red);
    _ldloadRemoteImageForURLWithCompletionHandler(std::nullopt, [&](const Ref<SysImage>& image) {
        ++calls;
        received = image;
    });
    EXPECT_EQ(calls, 0) << "never before the call returns";
    ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
    // Keeps the main queue going after the first answer, so that a second call would be counted.
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(received);
}

} // namespace
