/*
 * Checks encoding, decoding, cropping, image drawing and the stack of current contexts by
 * comparing pixels, sizes and error codes. The round trip of a PNG and the damage cases start from
 * one small sample picture; the damage cases cut or patch its encoded bytes so that decoding must
 * fail in a known way. The drawing tests paint a source bitmap, draw it into a second context and
 * read the result back through makeImage. The last test pushes and pops the current context and
 * must leave the stack empty.
 */
#include "host/draw/DwTestSupport.h"

#include <cstring>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

Ref<DwImage> sample() {
    auto context = canvas(16, 12);
    context->drawImage(orientedImage(), {0, 0, 16, 12});
    // Clearing comes first because blending translucent white over the opaque blue would leave
    // alpha at 1. On cleared pixels the fill keeps its own alpha of 0.5, which gives the PNG test
    // something other than opaque pixels to check.
    context->clearRect({12, 8, 4, 4});
    context->setFillColor(DwColor::rgba(1, 1, 1, 0.5));
    context->fillRect({12, 8, 4, 4});
    return context->makeImage();
}

// Bitwise form of the CRC-32 that PNG chunks carry: it starts from all ones, takes the low bit
// first and inverts the result at the end. The subtraction turns the low bit into a mask of all
// zeros or all ones, so the polynomial is applied just when that bit is set.
std::uint32_t crc32Of(const char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites bytes that already exist, highest byte first; the string must reach at least to at +
// size. With size 2, the value 65000 (0xFDE8) is stored as 0xFD, 0xE8.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * (size - 1 - i))) & 0xFF);
}

/// The PNG with its header claiming another size (and a matching checksum).
std::string pngClaiming(std::string png, std::uint32_t width, std::uint32_t height) {
    // A PNG opens with 8 signature bytes, then the header chunk: length at 8, type at 12, width at
    // 16, height at 20 and checksum at 29. The checksum covers the type and the 13 data bytes,
    // hence 17 bytes from 12, and must be computed after both sizes are written. Otherwise the
    // decoder could reject the checksum before it looked at the size.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    std::uint32_t crc = crc32Of(png.data() + 12, 17);
    putBigEndian(png, 29, crc, 4);
    return png;
}

/// The JPEG with its frame header claiming another size.
std::string jpegClaiming(std::string jpeg, std::uint16_t width, std::uint16_t height) {
    // The search starts after the two-byte start marker and takes the first 0xFF followed by 0xC0
    // to 0xCF, leaving out 0xC4, which marks Huffman tables. After the marker come a two-byte
    // length and one precision byte, so height sits at i + 5 and width at i + 7. The last byte
    // written is i + 8, which the loop bound keeps inside the string.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (static_cast<unsigned char>(jpeg[i + 1]) & 0xF0) == 0xC0 &&
            static_cast<unsigned char>(jpeg[i + 1]) != 0xC4) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    // Records a failure without stopping, so a sample with no frame header isn't mistaken for a
    // patched one.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

} // namespace

TEST(DwImage, PNGRoundTripKeepsPixelsAndAlpha) {
    auto image = sample();
    std::string png = image->pngData();
    ASSERT_FALSE(png.empty());
    auto back = DwImage::createWithData(png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 16);
    EXPECT_EQ(back->pixelHeight(), 12);
    EXPECT_EQ(back->size(), (DwSize{8, 6})) << "the scale divides the pixels";
    // The points fall in the red, green, blue and translucent parts. Each is compared with the
    // source picture, so any blending from enlarging it doesn't matter.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {8, 0}, {0, 8}, {8, 6}, {14, 10}})
        EXPECT_TRUE(near(back->pixelAt(x, y), image->pixelAt(x, y))) << x << "," << y;
    // The loop above would also pass if the sample itself had lost its transparency, so the alpha
    // is checked against a fixed value too.
    EXPECT_NEAR(back->pixelAt(14, 10).alpha, 0.5, 0.01);
}

TEST(DwImage, JPEGRoundTripIsClose) {
    auto context = canvas(32, 32, 1);
    context->setFillColor(red);
    context->fillRect({0, 0, 32, 16});
    context->setFillColor(blue);
    context->fillRect({0, 16, 32, 16});
    std::string jpeg = context->makeImage()->jpegData(0.95);
    ASSERT_GT(jpeg.size(), 100u);
    Ref<SysError> error;
    auto back = DwImage::createWithData(jpeg, 1, &error);
    ASSERT_TRUE(back) << (error ? error->description() : "");
    EXPECT_FALSE(back->hasAlpha());
    // Both points lie 12 rows or so from the colour border at row 16, away from the blur that
    // lossy compression leaves there. The wider tolerance of 0.1 allows for the remaining colour
    // error.
    EXPECT_TRUE(near(back->pixelAt(16, 4), red, 0.1)) << "the top stays on top";
    EXPECT_TRUE(near(back->pixelAt(16, 28), blue, 0.1));
}

TEST(DwImage, HostileBytesGiveNoImageAndAnError) {
    std::string png = sample()->pngData();
    std::string jpeg = sample()->jpegData();
    std::string damagedPNG = png;
    // The signature and header chunk end at byte 33, so these bytes lie beyond them and the header
    // stays valid. Inverting the bits guarantees that each touched byte changes.
    for (std::size_t i = 45; i < 60 && i < damagedPNG.size(); ++i)
        damagedPNG[i] = char(~damagedPNG[i]);
    std::string damagedJPEG = jpeg;
    for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 40; ++i)
        damagedJPEG[i] = char(~damagedJPEG[i]);
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t code;
    };
    // Bytes without a known signature are unsupported, while a known start with broken contents is
    // corrupt. The size claims must be refused for their size: 16000 squared is 256 million
    // pixels, about 1 GB at four bytes each, which still fits in 32 bits, so a check for overflow
    // alone wouldn't catch it. A zero width counts as corrupt, not as too large.
    std::vector<Case> cases = {
        {"empty", "", DwImageErrorUnsupported},
        {"text", "hello, picture", DwImageErrorUnsupported},
        {"PNG signature alone", png.substr(0, 8), DwImageErrorCorrupt},
        {"PNG cut in half", png.substr(0, png.size() / 2), DwImageErrorCorrupt},
        {"PNG cut inside its data", png.substr(0, png.size() - 20), DwImageErrorCorrupt},
        {"PNG with damaged data", damagedPNG, DwImageErrorCorrupt},
        {"PNG claiming 100000 squared", pngClaiming(png, 100000, 100000), DwImageErrorTooLarge},
        {"PNG claiming 16000 squared", pngClaiming(png, 16000, 16000), DwImageErrorTooLarge},
        {"PNG claiming a zero width", pngClaiming(png, 0, 12), DwImageErrorCorrupt},
        {"JPEG start marker alone", jpeg.substr(0, 2), DwImageErrorCorrupt},
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), DwImageErrorCorrupt},
        {"JPEG with damaged data", damagedJPEG, DwImageErrorCorrupt},
        {"JPEG claiming 65000 squared", jpegClaiming(jpeg, 65000, 65000), DwImageErrorTooLarge},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new reference for each case keeps an error from an earlier one from satisfying the
        // checks.
        Ref<SysError> error;
        EXPECT_FALSE(DwImage::createWithData(test.bytes, 1, &error));
        // Stops the test here, since the next lines dereference the error.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), DwImageErrorDomain);
        EXPECT_EQ(error->code(), test.code);
    }
}

TEST(DwImage, PixelsAreCheckedWhenAdopted) {
    // Four rows of 16 bytes need 64, so 63 is one byte short. The next call has enough bytes for
    // its empty picture but is refused for its zero width.
    EXPECT_FALSE(DwImage::createWithPixels(4, 4, DwPixelFormat::premultipliedARGB, std::vector<std::uint8_t>(63), 16));
    EXPECT_FALSE(DwImage::createWithPixels(0, 4, DwPixelFormat::grey, {}, 0));
    auto grey = DwImage::createWithPixels(2, 1, DwPixelFormat::grey, {0, 255}, 2, 2);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->size(), (DwSize{1, 0.5}));
    EXPECT_PIXEL(grey, 1, 0, DwColor::white());
}

TEST(DwImage, CroppingKeepsTheScaleAndStaysInside) {
    auto image = orientedImage(2); // 4 × 4 pixels
    auto top = image->imageByCropping({1, 0, 2, 1});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->pixelWidth(), 2);
    EXPECT_EQ(top->scale(), 2);
    EXPECT_PIXEL(top, 0, 0, red);
    // The rectangle is in pixels, not points: at scale 2 the picture is only 2 × 2 points, so a
    // start at (2, 2) in points would miss it. Cut to the picture it keeps 2 × 2 pixels, and its
    // pixel (1, 1) is the source's (3, 3).
    auto corner = image->imageByCropping({2, 2, 10, 10});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->pixelWidth(), 2) << "cut to the picture";
    EXPECT_PIXEL(corner, 1, 1, blue);
    // A rectangle wholly outside gives no image rather than an empty one.
    EXPECT_FALSE(image->imageByCropping({5, 5, 2, 2}));
}

// Drawing reads an image's own rows where they lie as the drawing library's would, and copies the others
// (padded rows, grey); either way the picture comes out the same, and the image may go right after.
TEST(DwContext, ImagesDrawTheSameWhateverTheirRowsAndFormat) {
    struct Case {
        DwPixelFormat format;
        std::size_t padding; // bytes after each row
        double alpha;
    };
    const Case cases[] = {
        {DwPixelFormat::premultipliedARGB, 0, 1},
        {DwPixelFormat::premultipliedARGB, 12, 1},
        {DwPixelFormat::opaqueRGB, 0, 1},
        {DwPixelFormat::opaqueRGB, 8, 1},
        {DwPixelFormat::grey, 0, 1},
        {DwPixelFormat::premultipliedARGB, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << int(c.format) << ", padding " << c.padding << ", alpha "
                                        << c.alpha);
        const int w = 3, h = 2;
        std::size_t pixel = c.format == DwPixelFormat::grey ? 1 : 4;
        // For 3 pixels, ARGB with 12 bytes of padding gives rows of 24 bytes, and grey without
        // padding gives rows of 3.
        std::size_t row = pixel * w + c.padding;
        std::vector<std::uint8_t> pixels(row * h, 0xEE); // padding that must never show
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* at = pixels.data() + std::size_t(y) * row + pixel * std::size_t(x);
                if (c.format == DwPixelFormat::grey) {
                    *at = x == 0 ? 0xFF : 0x00;
                    continue;
                }
                // White in the first column, black elsewhere; opaque.
                std::uint32_t word = x == 0 ? 0xFFFFFFFFu : 0xFF000000u;
                // Copies the word in the machine's own byte order, with alpha in its highest byte
                // for the ARGB format.
                std::memcpy(at, &word, 4);
            }
        auto context = canvas(w, h);
        {
            // The inner scope drops the test's reference before the canvas is read, so drawing
            // must not depend on the caller keeping the image. The pixel buffer is moved away here
            // and isn't used again.
            Ref<DwImage> image = DwImage::createWithPixels(w, h, c.format, std::move(pixels), row);
            ASSERT_TRUE(image);
            context->setGlobalAlpha(c.alpha);
            context->drawImage(image, {0, 0, double(w), double(h)});
        }
        Ref<DwImage> drawn = context->makeImage();
        double a = c.alpha;
        for (int y = 0; y < h; ++y) {
            EXPECT_PIXEL(drawn, 0, y, DwColor::rgba(1, 1, 1, a));
            EXPECT_PIXEL(drawn, 2, y, DwColor::rgba(0, 0, 0, a));
        }
    }
}

TEST(DwContext, CappedImagesKeepTheirCornersAndShrinkWhenSmall) {
    // A 9 × 9 picture: 3-pixel red corners, green edges, a blue centre.
    auto art = canvas(9, 9);
    art->setFillColor(green);
    art->fillRect({0, 0, 9, 9});
    art->setFillColor(blue);
    art->fillRect({3, 3, 3, 3});
    art->setFillColor(red);
    // The corners are painted last, over the green, which leaves green just in the middle third of
    // each edge.
    for (DwPoint p : {DwPoint{0, 0}, DwPoint{6, 0}, DwPoint{0, 6}, DwPoint{6, 6}})
        art->fillRect({p.x, p.y, 3, 3});
    auto image = art->makeImage();
    DwEdgeInsets caps{3, 3, 3, 3};
    // Each section of the picture has a single colour, so stretching and tiling must give the same
    // pixels.
    for (bool tiled : {false, true}) {
        auto context = canvas(40, 20);
        // Without smoothing, neighbouring sections can't blend at their borders and the colours
        // stay exact.
        context->setInterpolationQuality(DwInterpolationQuality::none);
        context->drawImageWithCaps(image, {0, 0, 40, 20}, caps, tiled);
        auto wide = context->makeImage();
        EXPECT_PIXEL(wide, 1, 1, red);
        EXPECT_PIXEL(wide, 38, 18, red);
        EXPECT_PIXEL(wide, 20, 1, green) << "the top edge stretches";
        EXPECT_PIXEL(wide, 20, 10, blue) << "the centre fills";
        EXPECT_PIXEL(wide, 1, 10, green) << "the left edge stretches down";
    }
    auto small = canvas(4, 4);
    small->setInterpolationQuality(DwInterpolationQuality::none);
    // Caps of 3 + 3 don't fit into 4, so each shrinks to 2 and nothing remains for the edges or
    // the centre.
    small->drawImageWithCaps(image, {0, 0, 4, 4}, caps);
    auto shrunk = small->makeImage();
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {0, 3}, {3, 3}})
        EXPECT_PIXEL(shrunk, x, y, red) << "only corners, shrunk, when the rectangle is smaller than the caps";
}

TEST(DwContext, ShrunkCapsMeetWithoutASeam) {
    // Caps of 18 over 31 points meet half-way through a pixel row; that row must stay covered.
    auto art = canvas(9, 37);
    art->setFillColor(green);
    art->fillRect({0, 0, 9, 37});
    auto image = art->makeImage();
    // At scale 1 the caps meet at 15.5, inside pixel row 15; two half-covering draws would reach
    // an alpha of only 0.75 there. At scale 2 the same place is pixel 31, a whole boundary.
    for (double scale : {1.0, 2.0}) {
        auto context = canvas(9, 31, scale);
        context->drawImageWithCaps(image, {0, 0, 9, 31}, {18, 4, 18, 4});
        auto drawn = context->makeImage();
        for (int y = 0; y < drawn->pixelHeight(); ++y)
            EXPECT_PIXEL(drawn, 4, y, green) << "scale " << scale;
    }
}

TEST(DwContext, CurrentContextsStackPerThread) {
    EXPECT_FALSE(DwContext::current());
    auto first = canvas(1, 1), second = canvas(1, 1);
    DwContext::pushCurrent(first);
    DwContext::pushCurrent(second);
    EXPECT_EQ(DwContext::current(), second);
    // Joining at once makes the other thread's check run while this thread still has two contexts
    // on its stack.
    std::thread([] { EXPECT_FALSE(DwContext::current()) << "another thread has its own stack"; }).join();
    DwContext::popCurrent();
    EXPECT_EQ(DwContext::current(), first);
    DwContext::popCurrent();
    // One pop more than there were pushes: an empty stack must accept it and stay empty.
    DwContext::popCurrent();
    EXPECT_FALSE(DwContext::current());
}
