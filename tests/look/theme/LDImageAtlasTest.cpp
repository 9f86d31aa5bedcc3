/*
 * Writes small atlas files into a test bundle, opens them and checks the index, the decoded
 * images, the cache and the log. A file begins with the length of its index, followed by the
 * records and then the image data, aligned to four bytes. A name is looked up in that index and
 * its image decoded and cached; a name the index lacks is logged and sought among loose files. The
 * screen in force decides which file is opened, so tests set it and write the file before they
 * make the atlas.
 */
#include "look/LookTestSupport.h"

#include "ludora/look/theme/LDImageAtlas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

// Scale 1 on a phone makes the atlas look for the plain "Ludora.atlas", which is why the tests
// write that name unless they put another screen in force.
class LDImageAtlasTest : public testing::Test {
protected:
    ScreenAs screen{1, SysUserInterfaceIdiom::phone};
    TestBundle files;
    LogCapture log;
};

// A scale of 1.5 counts as 1 and gets no suffix; the scale suffix comes before the one for the
// device.
TEST_F(LDImageAtlasTest, FileNameFollowsTheWholeScreenScaleAndTheDevice) {
    struct Case {
        double scale;
        bool pad;
        const char* file;
    } cases[] = {
        {1, false, "Ludora.atlas"},    {1.5, false, "Ludora.atlas"},     {2, false, "Ludora@2x.atlas"},
        {3, false, "Ludora@3x.atlas"}, {1, true, "Ludora~slatea.atlas"}, {2, true, "Ludora@2x~slatea.atlas"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LDImageAtlas::fileNameForName("Ludora", c.scale, c.pad), c.file) << c.scale << " " << c.pad;

    // This must be in force before the atlas is made. No other atlas is written here, so finding
    // "Only" shows that the tablet's file was really read.
    ScreenAs tablet(2, SysUserInterfaceIdiom::pad);
    files.writeAtlas("Ludora@2x~slatea.atlas", atlasBytes({{"Only", 2, pngOfPixels(4, 4)}}));
    auto atlas = files.atlas();
    EXPECT_EQ(std::filesystem::path(atlas->path()).filename(), "Ludora@2x~slatea.atlas");
    EXPECT_TRUE(atlas->imageNamed("Only"));
}

// Offsets count from the start of the file, and a record takes its name plus 6 bytes. In the last
// case three records take 21 bytes, padded to 24, so data start at 28; 6 bytes end at 34 and move
// the next image to 36, and its 2 bytes move the third to 40.
TEST_F(LDImageAtlasTest, IndexOffsetsFollowTheFourByteAlignment) {
    struct Case {
        const char* what;
        std::vector<AtlasRecord> records;
        std::vector<std::pair<std::string, std::uint64_t>> offsets;
    } cases[] = {
        // One record of 13 bytes: the data start at 4 + 16.
        {"index of 13", {{"Seven77", 1, std::string(5, 'x')}}, {{"Seven77", 20}}},
        // 14 bytes of index; an image of 5 bytes at 20 puts the next one at 28.
        {"two images", {{"a", 1, std::string(5, 'x')}, {"b", 1, std::string(3, 'y')}}, {{"a", 20}, {"b", 28}}},
        // The later record of a name wins; offsets still advance past both images.
        {"same name twice",
         {{"a", 1, std::string(6, 'x')}, {"a", 2, std::string(2, 'y')}, {"c", 1, std::string(1, 'z')}},
         {{"a", 36}, {"c", 40}}},
    };
    for (const auto& c : cases) {
        files.writeAtlas("Ludora.atlas", atlasBytes(c.records));
        auto atlas = files.atlas();
        // The lookup holds names, not records: three records with one name repeated leave two
        // entries.
        EXPECT_EQ(atlas->imageLookup().size(), c.offsets.size()) << c.what;
        for (const auto& [name, offset] : c.offsets) {
            auto found = atlas->imageLookup().find(name);
            ASSERT_NE(found, atlas->imageLookup().end()) << c.what << " " << name;
            EXPECT_EQ(found->second.offset, offset) << c.what << " " << name;
        }
    }
    // The file of the last case is still in place, and the scale of 2 comes from the later record
    // for "a".
    EXPECT_EQ(files.atlas()->imageLookup().at("a").scale, 2.0f);
}

TEST_F(LDImageAtlasTest, DecodesAtTheRecordsScaleAndDecodesAgainAfterClearing) {
    files.writeAtlas("Ludora.atlas", atlasBytes({{"One", 1, pngOfPixels(10, 6)}, {"Two", 2, pngOfPixels(10, 6)}}));
    auto atlas = files.atlas();
    auto one = atlas->imageNamed("One");
    auto two = atlas->imageNamed("Two");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->size(), (DwSize{10, 6}));
    // Both pictures have 10 by 6 pixels; the record's scale of 2 turns them into 5 by 3 points.
    EXPECT_EQ(two->size(), (DwSize{5, 3}));
    EXPECT_EQ(two->scale(), 2);
    EXPECT_EQ(atlas->imageNamed("Two"), two) << "kept in the cache";

    atlas->clearCache();
    auto again = atlas->imageNamed("Two");
    ASSERT_TRUE(again);
    // The old image is still held here, so a different pointer proves a fresh decoding and not a
    // reused address.
    EXPECT_NE(again, two);
    EXPECT_EQ(again->size(), two->size());
    EXPECT_EQ(again->scale(), two->scale());
    EXPECT_TRUE(log.missingImages().empty());
}

TEST_F(LDImageAtlasTest, AMissingNameLogsAndFallsBackToLooseFilesEveryTime) {
    files.writeAtlas("Ludora.atlas", atlasBytes({}));
    files.writeFile("Loose@2x.png", pngOfPixels(8, 8));
    files.writeFile("Loose.png", pngOfPixels(4, 4));
    auto atlas = files.atlas();
    EXPECT_TRUE(atlas->imageLookup().empty());

    auto loose = atlas->imageNamed("Loose");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->size(), (DwSize{4, 4}));
    EXPECT_FALSE(atlas->imageNamed("Nowhere"));
    EXPECT_TRUE(atlas->imageNamed("Loose"));
    // A find among the loose files is not remembered as an atlas image: the second request for
    // "Loose" is logged again.
    EXPECT_EQ(log.missingImages(), (std::vector<std::string>{"Loose", "Nowhere", "Loose"}));

    ScreenAs sharp(2, SysUserInterfaceIdiom::phone);
    files.writeAtlas("Ludora@2x.atlas", atlasBytes({}));
    auto sharpLoose = files.atlas()->imageNamed("Loose");
    ASSERT_TRUE(sharpLoose);
    // The scale tells which file was used, as the size cannot: 8 pixels at scale 2 and 4 pixels at
    // scale 1 are both 4 points.
    EXPECT_EQ(sharpLoose->scale(), 2);
    EXPECT_EQ(sharpLoose->size(), (DwSize{4, 4}));
}

TEST_F(LDImageAtlasTest, DamagedFilesNeverReadOutsideAndServeWhatTheyCan) {
    std::string good = pngOfPixels(3, 3);
    // "Late" is stored last, so taking 8 bytes off the end damages it alone; that is more than the
    // 3 bytes alignment could add.
    std::string whole = atlasBytes({{"Good", 1, good}, {"Late", 1, good}});
    // The extra arguments to atlasBytes state false lengths, 100000 for the index and 1 << 30 for
    // an image, while the real bytes stay few. Damage to one image or name must not cost the
    // others.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> served;
    } cases[] = {
        {"no file at all", "", {}},
        {"shorter than the length", "\x05\x00", {}},
        {"index length past the end", atlasBytes({{"Good", 1, good}}, 100000), {}},
        {"last image cut off", whole.substr(0, whole.size() - 8), {"Good"}},
        {"image length past the end", atlasBytes({{"Good", 1, good}, {"Huge", 1, good, 1u << 30}}), {"Good"}},
        {"record cut in the middle", atlasBytes({{"Good", 1, good}}).substr(0, 9), {}},
        {"name not UTF-8", atlasBytes({{"Bad\xff", 1, good}, {"Good", 1, good}}), {"Good"}},
    };
    for (const auto& c : cases) {
        // Empty bytes stand for a missing file; removing one that is not there does no harm.
        if (c.bytes.empty())
            std::filesystem::remove(files.bundle()->bundlePath() / "Ludora.atlas");
        else
            files.writeAtlas("Ludora.atlas", c.bytes);
        auto atlas = files.atlas();
        std::vector<std::string> served;
        // The index is asked first because imageNamed would otherwise turn to loose files and log
        // the name. The order of this list fixes the order of the served names.
        for (const char* name : {"Good", "Late", "Huge", "Bad\xff"})
            if (atlas->imageLookup().count(name) && atlas->imageNamed(name))
                served.push_back(name);
        EXPECT_EQ(served, c.served) << c.what;
    }
}

TEST_F(LDImageAtlasTest, UndecodableDataGivesNothingAndIsTriedAgain) {
    files.writeAtlas("Ludora.atlas", atlasBytes({{"Broken", 1, "\x89PNG\r\n\x1a\n garbage that is no picture"}}));
    auto atlas = files.atlas();
    EXPECT_FALSE(atlas->imageNamed("Broken"));
    EXPECT_FALSE(atlas->imageNamed("Broken"));
    int failures = 0;
    for (const auto& line : log.lines())
        failures += line.find("Failed to create image from data") != std::string::npos;
    // Two requests give two failures, so a failed decoding is not cached as an answer.
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(atlas->imageCache()->count(), 0u);
}

TEST_F(LDImageAtlasTest, ThreadsShareTheCacheFromTheStart) {
    std::vector<AtlasRecord> records;
    for (int i = 0; i < 8; ++i)
        records.push_back({"Image" + std::to_string(i), 1, pngOfPixels(6 + i, 6)});
    files.writeAtlas("Ludora.atlas", atlasBytes(records));
    // One atlas serves all threads, and its cache starts empty, so they compete for the first
    // decoding of the same eight names.
    auto atlas = files.atlas();
    ASSERT_TRUE(atlas->imageCache()) << "made with the atlas, not on first use";
    EXPECT_EQ(atlas->imageCache()->name(), "image atlas cache");
    std::atomic<int> served{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                for (int i = 0; i < 8; ++i)
                    served += atlas->imageNamed("Image" + std::to_string(i)) ? 1 : 0;
        });
    for (auto& thread : threads)
        thread.join();
    // The counter is atomic because all threads add to it; 960 requests must all succeed.
    EXPECT_EQ(served, 6 * 20 * 8);
    EXPECT_EQ(atlas->imageNamed("Image3")->size(), (DwSize{9, 6}));
}

} // namespace
