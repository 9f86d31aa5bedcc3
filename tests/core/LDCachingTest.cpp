/*
 * Checks where cached data is kept and for how long. A key is turned into a single folder name
 * under one of the cache roots, a web answer's cache-control header is turned into a lifetime in
 * seconds, and a file's expiry is stored in an extended attribute of that file. The key and root
 * tests work on paths under the device folder. The expiry tests need a file system that keeps
 * extended attributes and also listen to the log, while the lifetime test changes a shared
 * preference and must put it back.
 */
#include "ludora/core/LDCaching.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysDate.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysFileManager.h"
#include "ludora/host/base/SysHTTPURLResponse.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysURL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace ludora;
namespace fs = std::filesystem;

TEST(LDCaching, RootsLieInTheDeviceFolderAndAreMade) {
    EXPECT_EQ(fs::path(LDCacheRoot()), SysDeviceFolder() / "Library" / "Caches" / "Ludora");
    EXPECT_EQ(fs::path(LDSupportDataRoot()), SysDeviceFolder() / "Library" / "Ludora");
    EXPECT_TRUE(fs::is_directory(LDCacheRoot()));
    EXPECT_TRUE(fs::is_directory(LDSupportDataRoot()));
    EXPECT_EQ(fs::path(LDImageCacheRoot()), fs::path(LDCacheRoot()) / "Images");
    EXPECT_EQ(fs::path(LDTurnBasedGameDataCacheRoot()), fs::path(LDCacheRoot()) / "TurnBasedSessions");
}

TEST(LDCaching, CacheKeysAndTheirFolders) {
    // Every colon and slash becomes an underscore, so "://" turns into three of them; the question
    // mark and the equals sign stay.
    EXPECT_EQ(cacheKeyRepresenation("https://a.example/x:y/z.png?q=1"), "https___a.example_x_y_z.png?q=1");
    EXPECT_EQ(cacheKeyRepresenation(".."), "..");
    // A folder named "." or ".." would mean the root itself or its parent, so those two names are
    // replaced whole, while longer names with dots in them pass. A zero byte becomes an underscore
    // too: file calls stop reading at it and would otherwise see just "..". Keys with a zero byte
    // are built with an explicit length, because a plain literal would end there.
    const std::pair<std::string, std::string> folders[] = {
        {"https://a.example/p.png", "https___a.example_p.png"},
        {std::string("..\0x", 4), ".._x"},
        {std::string("..\0", 3), ".._"},
        {".", "_"},
        {"..", "__"},
        {"...", "..."},
        {"../..", ".._.."},
        {"a..b", "a..b"},
    };
    for (const auto& [key, name] : folders) {
        EXPECT_EQ(fs::path(LDImageCacheRoot(key)), fs::path(LDCacheRoot()) / "Images" / name) << key;
        EXPECT_EQ(fs::path(LDTurnBasedGameDataCacheRoot(key)), fs::path(LDCacheRoot()) / "TurnBasedSessions" / name);
    }
    auto url = SysURL::parse("https://a.example/p.png");
    ASSERT_TRUE(url);
    EXPECT_EQ(cacheKeyRepresenation(*url), "https___a.example_p.png");
    EXPECT_EQ(LDImageCacheRoot(*url), LDImageCacheRoot("https://a.example/p.png"));
    // The two kinds of profile get different keys, so a short answer cannot take the place of a
    // detailed one for the same player.
    EXPECT_EQ(profileCacheKeyForPlayerIDDetailed("G:1", true), "ld-get-profile-info-detailed-G:1");
    EXPECT_EQ(profileCacheKeyForPlayerIDDetailed("G:1", false), "ld-get-profile-info-G:1");
}

TEST(LDCaching, LongKeysFitAFileNameAndStayApart) {
    // The address part is 23 bytes, so each key is 23 + 300 + 1 = 324 bytes long, over the 255
    // that a file name may have.
    std::string base = "https://images.example/" + std::string(300, 'a');
    std::string name = LDCacheFolderNameForKey(base + "1");
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.rfind("https___images.example_aaa", 0), 0u);
    EXPECT_EQ(name, LDCacheFolderNameForKey(base + "1"));
    // The keys differ in their last character alone, which lies in the part cut off. The ending of
    // the short name must therefore depend on the whole key.
    EXPECT_NE(name, LDCacheFolderNameForKey(base + "2"));
    // Exactly 255 bytes still fit, so the name stays as it is; shortening begins at 256.
    EXPECT_EQ(LDCacheFolderNameForKey(std::string(255, 'b')), std::string(255, 'b'));
    // A cut never splits a character: "é" is two bytes, starting at odd offsets here.
    std::string accented = "x";
    for (int i = 0; i < 150; ++i)
        accented += "\xC3\xA9";
    std::string shortened = LDCacheFolderNameForKey(accented);
    auto dash = shortened.rfind('-');
    ASSERT_NE(dash, std::string::npos);
    // What stands before the dash is one byte for "x" and then whole pairs, so the dash less one
    // is even. A dash at 201 would mean 100 whole characters; at 202 the last one would be cut in
    // half.
    EXPECT_EQ((dash - 1) % 2, 0u);
    // Shows that the file system accepts the name. The call answers true just when it makes a
    // folder, so this key's folder must not exist beforehand.
    EXPECT_TRUE(fs::create_directories(fs::path(LDImageCacheRoot(base + "1"))));
}

TEST(LDCaching, MaxAgeOfAWebAnswer) {
    auto prefs = LDPreferences::sharedPreferences();
    // Without a value the header is left out altogether, which is a different case from a header
    // that names no age.
    auto answer = [](std::optional<std::string> control) {
        SysHTTPHeaders headers;
        if (control)
            headers["cache-control"] = *control;
        return _maxAge(SysHTTPURLResponse("https://a.example/", 200, headers));
    };
    // Results lie between the minimum of 10 seconds, which is also the answer when no age can be
    // read, and one day: 604800 is cut to 86400. The last age given wins, a part with two equals
    // signs is ignored, and spaces around name and value do not matter. A longer name that begins
    // with max-age counts as well.
    const std::pair<std::optional<std::string>, double> table[] = {
        {std::nullopt, 10.0},
        {"no-cache", 10.0},
        {"max-age=604800", 86400.0},
        {"public, max-age=120", 120.0},
        {"max-age=50, max-age=70", 70.0},
        {"max-age=1=2", 10.0},
        {"  max-age = 40 ", 40.0},
        {"max-age=abc, private", 10.0},
        {"max-age-extended=300", 300.0},
    };
    for (const auto& [control, expected] : table)
        EXPECT_EQ(answer(control), expected) << control.value_or("(none)");
    // The minimum raises an age that is too small, here 0 to 30, and leaves 45 alone.
    prefs->setMinimumCacheTTL(30.0);
    EXPECT_EQ(answer("max-age=0"), 30.0);
    EXPECT_EQ(answer(std::nullopt), 30.0);
    EXPECT_EQ(answer("max-age=45"), 45.0);
    // The preferences object is shared by the whole process, and the table above expects a minimum
    // of 10.
    prefs->setMinimumCacheTTL(10.0);
}

namespace {

class LDCacheExpiryTest : public testing::Test {
protected:
    void SetUp() override {
        path = (SysDeviceFolder() / "expiry-file").string();
        // The temporary stream is closed at the end of this statement, so the file exists before
        // an attribute is written to it.
        std::ofstream(path) << "x";
        char probe = 0;
        // Tries a one-byte attribute first. Where that fails, the tests are skipped, since their
        // results would say nothing about the code.
        if (!manager.writeExtendedAttribute("ludora-probe", path, &probe, 1))
            GTEST_SKIP() << "this file system keeps no extended attributes";
        SysLog::setSink([this](std::string_view line) { lines.emplace_back(line); });
        LDLogSetBitsForTesting(LDLogBitError);
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed. This also runs after a skip, when no sink was set.
        SysLog::setSink(nullptr);
        LDLogSetBitsForTesting(0);
        fs::remove(path);
    }
    SysFileManager& manager = SysFileManager::defaultManager();
    std::string path;
    std::vector<std::string> lines;
};

} // namespace

TEST_F(LDCacheExpiryTest, AFileWithoutExpiryCountsAsLongExpired) {
    // The answer is 1.0, a time just after the start of the clock's count, so a comparison with
    // the present finds the file expired. A missing file gives the same answer and needs no check
    // of its own.
    EXPECT_EQ(expirationIntervalOfFileAtPath(manager, path), 1.0);
    EXPECT_EQ(expirationIntervalOfFileAtPath(manager, path + ".missing"), 1.0);
}

TEST_F(LDCacheExpiryTest, ExpiryIsNowPlusTheIntervalUnderTheUserNamespace) {
    // The clock moves on between the calls, so the expiry is checked against a reading taken
    // before it was set and one taken after.
    double before = SysAbsoluteTimeNow();
    setExpirationIntervalOfFileAtPath(manager, 60.0, path);
    double expiry = expirationIntervalOfFileAtPath(manager, path);
    EXPECT_GE(expiry, before + 60.0);
    EXPECT_LE(expiry, SysAbsoluteTimeNow() + 60.0);
    // The expiry is stored as the eight raw bytes of a double, not as text.
    EXPECT_EQ(manager.extendedAttributeSize(LDCacheExpirationAttribute, path), 8u);
    removeXattrNamedPath(manager, LDCacheExpirationAttribute, path);
    EXPECT_EQ(expirationIntervalOfFileAtPath(manager, path), 1.0);
}

TEST_F(LDCacheExpiryTest, AShortAttributeIsReadOverThePreset) {
    std::uint32_t four = 0x12345678;
    writeXattrBytesCountWithNamePath(manager, &four, 4, LDCacheExpirationAttribute, path);
    // The reader starts from -1.0 and the four stored bytes cover the first half of it. On a
    // little-endian machine that changes the low bits alone, giving about -1.00000007, which is
    // neither the preset nor the 1.0 of a file without the attribute.
    double expected = -1.0;
    std::memcpy(&expected, &four, 4);
    EXPECT_EQ(expirationIntervalOfFileAtPath(manager, path), expected);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Warning -- Xattr: ludora-cache-expiration -- count requested 8 is greater than actual "
                            "byte count so we're truncating."),
              std::string::npos);

    char buffer[8] = {};
    // The answer is the number of bytes really read, 4 of the 8 asked for. Asking for none counts
    // as a failure and gives -1.
    EXPECT_EQ(readXattrBytesCountWithNamePath(manager, buffer, 8, LDCacheExpirationAttribute, path), 4);
    EXPECT_EQ(readXattrBytesCountWithNamePath(manager, buffer, 0, LDCacheExpirationAttribute, path), -1);
}
