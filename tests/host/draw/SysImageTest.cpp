/*
 * Checks SysImage's scale names, orientations, caps and drawing, and the equality of SysColor
 * patterns. drawInRect takes no context and draws into the current one, so tests that want pixels
 * push a bitmap context, draw, pop it and then read the bitmap. The pushes and pops must balance,
 * because one test relies on there being no current context.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"

using namespace ludora;
using namespace ludora::test;

namespace {

// Draws `image` filling a context of its upright size and answers the pixels.
Ref<DwImage> drawn(const Ref<SysImage>& image) {
    // Uses the image's own size at scale 1, so a point is a pixel and a quarter turn has its width
    // and height already exchanged.
    auto context = DwContext::createBitmap(image->size(), 1);
    DwContext::pushCurrent(context);
    image->drawInRect({0, 0, image->size().width, image->size().height});
    DwContext::popCurrent();
    return context->makeImage();
}

} // namespace

TEST(SysImage, ScaleComesFromTheNameBeforeTheDeviceSuffix) {
    struct Case {
        const char* name;
        double scale;
    };
    // The scale mark counts just before the tilde: "Badge@2x~slatea.png" gives 2, while in
    // "Badge~@2x.png" it belongs to the device suffix and the scale stays 1.
    for (auto [name, scale] : {Case{"Badge.png", 1}, Case{"Badge@2x.png", 2}, Case{"Badge@2x~slatea.png", 2},
                               Case{"Badge~corvo.png", 1}, Case{"Badge~@2x.png", 1}})
        EXPECT_EQ(SysImage::scaleOfFileName(name), scale) << name;
}

TEST(SysImage, OrientationsDrawUpright) {
    // The stored picture's red top row and green left column, after each turn, as corner pixels:
    // (top-left, top-right, bottom-left) of the upright picture.
    struct Case {
        SysImageOrientation orientation;
        DwColor topLeft, topRight, bottomLeft;
    };
    // Three corners are enough to tell these six cases apart. For right, a clockwise quarter turn,
    // the stored bottom left (green) moves to the top left, the top left (red) to the top right
    // and the bottom right (blue) to the bottom left.
    const Case cases[] = {
        {SysImageOrientation::up, red, red, green},
        {SysImageOrientation::upMirrored, red, red, blue},
        {SysImageOrientation::down, blue, green, red},
        {SysImageOrientation::right, green, red, blue}, // the red top row becomes the right column
        {SysImageOrientation::left, red, blue, red},    // the red top row becomes the left column
        {SysImageOrientation::rightMirrored, red, green, red},
    };
    for (const auto& c : cases) {
        auto image = drawn(SysImage::imageWithDwImage(orientedImage(), c.orientation));
        SCOPED_TRACE(static_cast<int>(c.orientation));
        EXPECT_PIXEL(image, 0, 0, c.topLeft);
        EXPECT_PIXEL(image, 3, 0, c.topRight);
        EXPECT_PIXEL(image, 0, 3, c.bottomLeft);
    }
}

TEST(SysImage, StretchableAndResizableCapsAreReported) {
    auto base = SysImage::imageWithDwImage(DwContext::createBitmap({20, 10}, 2)->makeImage());
    auto stretch = base->stretchableImageWithLeftCapWidthTopCapHeight(6, 0);
    EXPECT_EQ(stretch->leftCapWidth(), 6);
    EXPECT_EQ(stretch->topCapHeight(), 0);
    // The right cap is what remains beside the left cap and one stretching column: 20 - 6 - 1 =
    // 13. A top cap of 0 sets no caps vertically, so the bottom inset is 0 as well.
    EXPECT_EQ(stretch->capInsets(), (DwEdgeInsets{0, 6, 0, 13})) << "one column stretches";
    auto tile = base->resizableImageWithCapInsets({1, 2, 3, 4});
    EXPECT_EQ(tile->leftCapWidth(), 2);
    EXPECT_EQ(tile->capInsets().right, 4);
    EXPECT_EQ(tile->resizingMode(), SysImage::ResizingMode::tile);
    EXPECT_EQ(tile->dwImage(), base->dwImage()) << "the pixels are shared, not copied";
}

TEST(SysImage, CapsKeepTheCornersWhenDrawnLarger) {
    // A 3 × 1 strip red | green | blue with caps of one point each side: drawn 10 wide, only the
    // middle column stretches.
    auto strip = DwContext::createBitmap({3, 1}, 1);
    for (auto [x, colour] : {std::pair{0, red}, std::pair{1, green}, std::pair{2, blue}}) {
        strip->setFillColor(colour);
        strip->fillRect({double(x), 0, 1, 1});
    }
    // With a left cap of 1 in a width of 3, the right cap also comes to 3 - 1 - 1 = 1.
    auto image = SysImage::imageWithDwImage(strip->makeImage())->stretchableImageWithLeftCapWidthTopCapHeight(1, 0);
    auto context = DwContext::createBitmap({10, 1}, 1);
    DwContext::pushCurrent(context);
    image->drawInRect({0, 0, 10, 1});
    DwContext::popCurrent();
    auto pixels = context->makeImage();
    EXPECT_PIXEL(pixels, 0, 0, red);
    EXPECT_PIXEL(pixels, 5, 0, green);
    EXPECT_PIXEL(pixels, 9, 0, blue);
}

TEST(SysImage, RawDrawIsUprightInAFlippedSpace) {
    auto context = canvas(4, 4);
    // Together these map y to 4 - y, so an ordinary draw would come out upside down. The raw draw
    // has to turn the picture once more for its red row to land at the top.
    context->translate(0, 4);
    context->scaleBy(1, -1); // y up, as brushes draw
    SysContextDrawRawImage(*context, {0, 0, 4, 4}, orientedImage());
    auto image = context->makeImage();
    EXPECT_PIXEL(image, 3, 0, red) << "the top row stays on top";
    EXPECT_PIXEL(image, 0, 3, green);
}

TEST(SysImage, DrawingWithoutACurrentContextDoesNothing) {
    auto image = SysImage::imageWithDwImage(orientedImage());
    // With no context pushed, both drawing and setting a colour must return quietly and must not
    // create a current context.
    image->drawInRect({0, 0, 4, 4});
    SysColor::whiteColor()->set();
    EXPECT_FALSE(DwContext::current());
    EXPECT_FALSE(SysImage::imageWithData("not a picture"));
    // A scale mark in the name doesn't help when the file can't be read; the result is null, as
    // for bytes that aren't a picture.
    EXPECT_FALSE(SysImage::imageWithContentsOfFile("/nonexistent/Badge@2x.png"));
}

TEST(SysColor, PatternsAreEqualOnlyForTheSamePicture) {
    auto picture = SysImage::imageWithDwImage(orientedImage());
    auto a = SysColor::colorWithPatternImage(picture);
    EXPECT_TRUE(a->isEqual(*SysColor::colorWithPatternImage(picture)));
    // The second picture has the same pixels but is a separate object, so patterns compare by
    // which image they hold, not by its contents.
    EXPECT_FALSE(a->isEqual(*SysColor::colorWithPatternImage(SysImage::imageWithDwImage(orientedImage()))));
    EXPECT_TRUE(SysColor::colorWithRGBA(1, 0, 0, 1)->isEqual(*SysColor::colorWithRGBA(1, 0, 0, 1)));
    EXPECT_FALSE(SysColor::colorWithRGBA(1, 0, 0, 1)->isEqual(*SysColor::colorWithRGBA(1, 0, 0, 0.5)));
    // Changing the alpha keeps the very same pattern picture.
    EXPECT_EQ(a->colorWithAlphaComponent(0.5)->patternImage(), picture);
}
