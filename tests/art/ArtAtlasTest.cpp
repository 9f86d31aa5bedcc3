// The packed atlas files of the bundle, read back by the rules of the atlas format, against
// the art table: every image once in each file, at its size and scale, and the traps of the
// art avoided (seams in fills, masks that are not white on transparent, caps too large).

#include "art/ArtAtlasWriter.h"
#include "art/ArtMaterials.h"
#include "art/ArtTable.h"

#include "ludora/host/draw/DwImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using namespace ludora;
using namespace ludora::art;

namespace {

// Reads each packed atlas with a small parser, decodes its records into images by name and
// measures their pixels against the art table. A Record holds the scale from the index and a view
// of the PNG bytes; the view borrows from the string given to readAtlas, so that string must
// outlive it. The parameterised tests take a position in atlasFiles and share the decoded images
// through atlas(), so a file is decoded at its first use. The last tests check the seam measure,
// the noise, the table and the writer without the bundle's files.
struct Record {
    int scale;
    std::string_view png;
};

// Lowest byte first: the bytes 20, 0, 0, 0 read as 20. The caller makes sure that four bytes exist
// at `at`. Each passes through uint8_t first, or a byte above 127 could be sign-extended and spoil
// the higher bits.
std::uint32_t readU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

// Rounds up to a multiple of four: 13 gives 16, while 20 stays 20 and 0 stays 0.
std::size_t align4(std::size_t x) {
    return (x + 3) / 4 * 4;
}

/// A strict reader: names in order of the index, none twice, nothing outside the file.
std::optional<std::vector<std::pair<std::string, Record>>> readAtlas(const std::string& bytes) {
    if (bytes.size() < 4)
        return std::nullopt;
    std::size_t end = 4 + std::size_t(readU32(bytes, 0));
    if (end > bytes.size())
        return std::nullopt;
    // The images start after the padded index. Padding counts from byte 4, behind the length
    // field: an index of 13 bytes puts the first image at 4 + 16 = 20.
    std::size_t offset = 4 + align4(end - 4);
    std::vector<std::pair<std::string, Record>> records;
    for (std::size_t p = 4; p < end;) {
        std::size_t zero = bytes.find('\0', p);
        // Behind a name come its zero byte, one byte of scale and four of length, so zero + 6 is
        // where the next record starts; it may equal `end` but not pass it. The search can run on
        // into the image data, which the second condition catches.
        if (zero == std::string::npos || zero + 6 > end)
            return std::nullopt;
        std::string name = bytes.substr(p, zero - p);
        int scale = std::uint8_t(bytes[zero + 1]);
        std::size_t length = readU32(bytes, zero + 2);
        // Only the image's own bytes must lie in the file, so the last image may go without
        // padding.
        if (offset + length > bytes.size())
            return std::nullopt;
        records.push_back({name, {scale, std::string_view(bytes).substr(offset, length)}});
        offset += align4(length);
        p = zero + 6;
    }
    return records;
}

// A file that cannot be opened gives an empty string, which readAtlas then turns down as shorter
// than its length field.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

struct AtlasFile {
    const char* name;
    ArtDevice device;
    int scale;
};

// The test parameter is a position in this array, so a new file also needs its number in the
// Values list of the suite.
constexpr AtlasFile atlasFiles[] = {
    {"Ludora.atlas", ArtDevice::handset, 1},
    {"Ludora@2x.atlas", ArtDevice::handset, 2},
    {"Ludora~slatea.atlas", ArtDevice::tablet, 1},
    {"Ludora@2x~slatea.atlas", ArtDevice::tablet, 2},
};

/// The file's images by name, decoded; empty when the file does not read.
std::map<std::string, Ref<DwImage>> decodedAtlas(const AtlasFile& file) {
    std::map<std::string, Ref<DwImage>> images;
    std::string bytes = readFile(std::string(LUDORA_BUILD_BINARY_DIR "/bundle/") + file.name);
    auto records = readAtlas(bytes);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a map.
    EXPECT_TRUE(records) << file.name << " does not read as an atlas";
    if (!records)
        return images;
    for (auto& [name, record] : *records) {
        EXPECT_EQ(record.scale, file.scale) << name << " in " << file.name;
        // Repeated names are caught here, as readAtlas hands on both records; the later image then
        // replaces the earlier.
        EXPECT_FALSE(images.contains(name)) << name << " twice in " << file.name;
        images[name] = DwImage::createWithPNGData(record.png, record.scale);
        EXPECT_TRUE(images[name]) << name << " in " << file.name << " is no PNG";
    }
    return images;
}

const std::map<std::string, Ref<DwImage>>& atlas(int index) {
    // Kept for the whole process and never deleted. A map does not move its elements when it
    // grows, so references handed out earlier stay valid. A file that fails to read is kept as an
    // empty map, so its read failure is reported just once.
    static auto* decoded = new std::map<int, std::map<std::string, Ref<DwImage>>>;
    if (!decoded->contains(index))
        (*decoded)[index] = decodedAtlas(atlasFiles[index]);
    return (*decoded)[index];
}

/// Mean difference of two pixels over their colour and alpha, from 0 to 1.
double difference(const DwColor& a, const DwColor& b) {
    // Between opaque pixels the alpha adds nothing, so black against white scores 0.75.
    return (std::fabs(a.red - b.red) + std::fabs(a.green - b.green) + std::fabs(a.blue - b.blue) +
            std::fabs(a.alpha - b.alpha)) /
           4;
}

/// Above this the edge of a fill shows as a seam. Grain alone scores about 1 and at most 1.5
/// at an edge; light that changes across the picture scores far more.
constexpr double seamLimit = 2.0;

/// The mean colour of a block of pixels (wrapping around the picture's edges).
DwColor blockMean(const DwImage& image, int x0, int y0, int w, int h) {
    DwColor sum{0, 0, 0, 0};
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Adding the size before the remainder brings negative positions back into the
            // picture: x = -3 in a width of 96 becomes 93. It holds down to minus one full size.
            DwColor c = image.pixelAt((x + image.pixelWidth()) % image.pixelWidth(),
                                      (y + image.pixelHeight()) % image.pixelHeight());
            sum.red += c.red, sum.green += c.green, sum.blue += c.blue, sum.alpha += c.alpha;
        }
    double n = double(w) * h;
    return {sum.red / n, sum.green / n, sum.blue / n, sum.alpha / n};
}

/// How much larger the step across the wrap-around edge is than the steps inside the picture,
/// between strips three pixels wide, averaged in blocks of eight so that grain does not count.
double seam(const DwImage& image, bool across) {
    int length = across ? image.pixelWidth() : image.pixelHeight();
    int breadth = across ? image.pixelHeight() : image.pixelWidth();
    // Compares the three pixels before `at` with the three from `at` on, block by block along the
    // edge. The total is not divided by the number of blocks, since seam() takes a ratio of steps
    // over the same blocks.
    auto step = [&](int at) {
        double total = 0;
        // Pixels left over after the last full block of eight are not measured.
        for (int b = 0; b + 8 <= breadth; b += 8) {
            DwColor before = across ? blockMean(image, at - 3, b, 3, 8) : blockMean(image, b, at - 3, 8, 3);
            DwColor after = across ? blockMean(image, at, b, 3, 8) : blockMean(image, b, at, 8, 3);
            total += difference(before, after);
        }
        return total;
    };
    double inside = 0;
    int count = 0;
    // Starting at 6 and stopping 6 short keeps these strips off the edge being judged. A length of
    // 96 gives 17 steps, at 6, 11 and so on to 86; a length of 12 or less gives none.
    for (int at = 6; at + 6 < length; at += 5)
        inside += step(at), ++count;
    // Step 0 sets the last three pixels, reached by wrapping, against the first three. The tiny
    // floor keeps an evenly coloured picture from dividing by zero; it scores 0.
    return step(0) / std::max(1e-9, inside / count);
}

class ArtAtlasFile : public testing::TestWithParam<int> {};

TEST_P(ArtAtlasFile, HoldsEveryImageOnceAtItsSizeAndScale) {
    const AtlasFile& file = atlasFiles[GetParam()];
    const auto& images = atlas(GetParam());
    // Equal counts, together with finding each entry below, show that the file holds no image the
    // table lacks.
    EXPECT_EQ(images.size(), ArtTable::entries().size());
    for (const ArtEntry& entry : ArtTable::entries()) {
        auto found = images.find(std::string(entry.name));
        ASSERT_NE(found, images.end()) << entry.name << " missing from " << file.name;
        // An image that did not decode is still stored, as null, so this must stop the test before
        // the pixels are read.
        ASSERT_TRUE(found->second);
        ArtSize size = entry.sizeFor(file.device);
        // Table sizes are in points: a 16 by 16 entry must be 32 by 32 pixels in a file of scale
        // 2.
        EXPECT_EQ(found->second->pixelWidth(), int(size.width * file.scale)) << entry.name;
        EXPECT_EQ(found->second->pixelHeight(), int(size.height * file.scale)) << entry.name;
        EXPECT_EQ(found->second->scale(), file.scale);
    }
}

TEST_P(ArtAtlasFile, MasksAreWhiteOnTransparent) {
    for (const ArtEntry& entry : ArtTable::entries()) {
        if (!entry.mask)
            continue;
        const Ref<DwImage>& image = atlas(GetParam()).at(std::string(entry.name));
        bool clear = false, solid = false, white = true;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x) {
                DwColor c = image->pixelAt(x, y);
                clear |= c.alpha == 0;
                solid |= c.alpha == 1;
                // Fainter pixels are not judged by colour. On a scale of 0 to 255 the limit passes
                // 248 and above.
                if (c.alpha > 0.2)
                    white &= c.red > 0.97 && c.green > 0.97 && c.blue > 0.97;
            }
        EXPECT_TRUE(clear && solid && white)
            << entry.name << ": clear " << clear << ", solid " << solid << ", white " << white;
    }
}

TEST_P(ArtAtlasFile, FillsJoinThemselvesWithoutASeam) {
    for (const ArtEntry& entry : ArtTable::entries()) {
        if (!entry.tile)
            continue;
        const Ref<DwImage>& image = atlas(GetParam()).at(std::string(entry.name));
        EXPECT_FALSE(image->hasAlpha() && image->pixelAt(0, 0).alpha < 1) << entry.name << " must be opaque";
        EXPECT_LT(seam(*image, true), seamLimit) << entry.name << " across";
        EXPECT_LT(seam(*image, false), seamLimit) << entry.name << " down";
    }
}

TEST_P(ArtAtlasFile, PieTrackIsMidGrey) {
    for (const char* name : {"LDAchievementProgressTrack", "LDAchievementProgressTrackSlatea"}) {
        const Ref<DwImage>& image = atlas(GetParam()).at(name);
        // Only fully opaque pixels enter the mean, so soft edges do not shift it.
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x)
                if (DwColor c = image->pixelAt(x, y); c.alpha == 1)
                    sum += (c.red + c.green + c.blue) / 3, ++count;
        ASSERT_GT(count, 0);
        EXPECT_NEAR(sum / count, 0.5, 0.06) << name;
    }
}

TEST_P(ArtAtlasFile, PhotoFramesLeaveTheirWindowClear) {
    // The photo brush draws the photo first and the frame over it: any paint in the window dims the photo.
    for (const char* name :
         {"LDPhotoFrameDetail", "LDPhotoFrameDetailLandscape", "LDPhotoFrameRot0", "LDPhotoFrameLeaderboard"}) {
        const Ref<DwImage>& image = atlas(GetParam()).at(name);
        EXPECT_EQ(image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2).alpha, 0) << name;
    }
}

TEST(ArtSeam, ShowsWhereLightChangesAcrossAFill) {
    ArtCanvas canvas({96, 96}, 2);
    // The noise repeats over 96 by 96, the size of the canvas, which is why the felt joins itself.
    canvas.paint(canvas.emptyMask(1), ArtMaterials::felt(palette::felt, ArtNoise(7, 96, 96)));
    EXPECT_LT(seam(*canvas.image(), true), seamLimit);
    EXPECT_LT(seam(*canvas.image(), false), seamLimit);
    // This light grows by 0.2 along each axis and drops back at the wrap, so both directions must
    // now show a seam.
    canvas.shade(canvas.emptyMask(1), [](double x, double y) { return 0.2 * (x + y) / 96; });
    EXPECT_GT(seam(*canvas.image(), true), seamLimit);
    EXPECT_GT(seam(*canvas.image(), false), seamLimit);
}

TEST(ArtNoise, RepeatsExactlyOverItsPeriod) {
    ArtNoise noise(3, 48, 30);
    for (double x : {0.3, 7.9, 20.0, 47.5})
        for (double y : {0.1, 11.0, 29.9}) {
            EXPECT_NEAR(noise.fractal(x, y, 9, 4), noise.fractal(x + 48, y, 9, 4), 1e-9);
            // Going back a period makes y negative, so the noise must repeat below zero too.
            EXPECT_NEAR(noise.fractal(x, y, 9, 4), noise.fractal(x, y - 30, 9, 4), 1e-9);
            // Two whole periods on both axes at once: 96 is twice 48, and 60 twice 30.
            EXPECT_NEAR(noise.streaks(x, y, 12, 0.6), noise.streaks(x + 96, y + 60, 12, 0.6), 1e-9);
        }
    // Without a period the same shift by 48 must change the value, which shows that the checks
    // above do not pass on flat noise.
    ArtNoise endless(3);
    EXPECT_GT(std::fabs(endless.fractal(1, 1, 9, 4) - endless.fractal(49, 1, 9, 4)), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(FourFiles, ArtAtlasFile, testing::Values(0, 1, 2, 3));

TEST(ArtTable, NamesAreDistinctAndCapsFitTheirImages) {
    std::map<std::string_view, int> seen;
    for (const ArtEntry& entry : ArtTable::entries()) {
        EXPECT_EQ(++seen[entry.name], 1) << entry.name;
        for (ArtDevice device : {ArtDevice::handset, ArtDevice::tablet}) {
            ArtSize size = entry.sizeFor(device);
            const ArtCaps& caps = entry.caps;
            // Stretchable caps are checked by left and top alone; otherwise both sides together
            // must leave room, so caps of 8 and 8 need a width above 16.
            if (caps.stretchable) {
                EXPECT_LT(caps.left, size.width) << entry.name;
                EXPECT_LT(caps.top, size.height) << entry.name;
            } else {
                EXPECT_LT(caps.left + caps.right, size.width) << entry.name;
                EXPECT_LT(caps.top + caps.bottom, size.height) << entry.name;
            }
        }
    }
    // Adding or removing an image in the table means changing this count.
    EXPECT_EQ(seen.size(), 208u);
}

TEST(ArtTable, SizesThatTheScreensRelyOn) {
    auto size = [](std::string_view name, ArtDevice device = ArtDevice::handset) {
        // A name that the table lacks gives a default size instead of a read through null.
        const ArtEntry* entry = ArtTable::find(name);
        return entry ? entry->sizeFor(device) : ArtSize{};
    };
    // Cropped, never tiled, under the large ribbon.
    EXPECT_GE(size("LDSegmentedControlRibbonLargeFeltBackground").width, 1024);
    EXPECT_GE(size("LDSegmentedControlRibbonLargeWoodBackground").width, 1024);
    // A tile gets a new picture only when its size changes.
    EXPECT_NE(size("LDBackgroundPortrait"), size("LDBackgroundLandscape"));
    EXPECT_NE(size("LDBackgroundPortraitSelected"), size("LDBackgroundLandscapeSelected"));
    // A fill of exactly 1024 by 768 is drawn once instead of tiled.
    for (const ArtEntry& entry : ArtTable::entries())
        EXPECT_FALSE(entry.tile && entry.handset == (ArtSize{1024, 768})) << entry.name;
    EXPECT_EQ(size("LDSegmentedControlRibbonBackgroundSelected").height,
              size("LDSegmentedControlRibbonBackground").height - 10);
    EXPECT_EQ(size("LDRotatedIconMask"), (ArtSize{125, 127}));
    EXPECT_GE(size("LDGameDetailGameIconMask").width, 192);
    EXPECT_EQ(size("LDEventBackground").height, 60);
    EXPECT_EQ(size("LDAtomBackgroundNormal").height, 25);
    EXPECT_EQ(size("LDAchievementCompareCheck"), (ArtSize{16, 16}));
    EXPECT_GE(size("LDHeaderBackgroundGlowWidth320").height, 165);
    EXPECT_EQ(size("LDHeaderBackgroundGlowWidth1024").width, 1024);
    EXPECT_EQ(size("LDRatingControlForeground"), size("LDRatingControlBackground"));
    EXPECT_LE(size("LDRatingControlForeground").height, 42 - 9);
    EXPECT_GE(size("LDSheetFrameLeft").width, 8);
    EXPECT_GE(size("LDSheetFrameBottom").height, 7);
    EXPECT_LE(size("LDPhotoFrameLeaderboard").height, 44);
    EXPECT_GT(size("LDTokenCompareHeadertBlue").width, 20);
    EXPECT_LE(size("LDTokenCompareHeadertBlue").height, 49);
    EXPECT_GE(size("LDListIconMask", ArtDevice::tablet).width, 72);
}

TEST(ArtAtlasWriter, AlignsEveryImageToFourBytes) {
    ArtAtlasWriter writer;
    ASSERT_TRUE(writer.addPNG("LDImage", "12345", 2)); // a record of 7 + 6 = 13 bytes
    ASSERT_TRUE(writer.addPNG("B", "xy", 1));
    // This and the next three calls must be refused: a repeated name, an empty one, one with a
    // zero byte inside and a scale of 0. The index length and record count below show that they
    // left nothing behind.
    EXPECT_FALSE(writer.addPNG("B", "again", 1));
    EXPECT_FALSE(writer.addPNG("", "nameless", 1));
    // The length 3 is given because the string would otherwise end at the zero. In the index a
    // zero ends the name, so such a name could not be read back.
    EXPECT_FALSE(writer.addPNG(std::string("a\0b", 3), "zero", 1));
    EXPECT_FALSE(writer.addPNG("C", "scale", 0));
    std::string bytes = writer.bytes();
    EXPECT_EQ(readU32(bytes, 0), 13u + 7u);
    // The index ends at 24 and is padded to 24; "12345" is padded to 8 bytes.
    EXPECT_EQ(bytes.substr(24, 5), "12345");
    // The second image starts at 24 + 8 = 32.
    EXPECT_EQ(bytes.substr(32, 2), "xy");
    auto records = readAtlas(bytes);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].first, "LDImage");
    EXPECT_EQ((*records)[0].second.scale, 2);
    EXPECT_EQ((*records)[1].second.png, "xy");
}

} // namespace
