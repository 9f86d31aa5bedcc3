/*
 * Exercises SysBundle against a small folder of resources written afresh for every test. The
 * fixture sets the user's languages, writes an information file, two localization folders and a
 * top-level resource, and then opens the bundle on them. Lookups of resources and texts walk the
 * localizations in the user's order, so the language setting, which is shared by the whole
 * process, decides most of the expected results.
 */
#include "ludora/host/base/SysBundle.h"

#include "ludora/host/base/SysLocale.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ludora {
namespace {

class SysBundleTest : public testing::Test {
protected:
    void SetUp() override {
        // No folder is named de-AT, so the tests rely on this regional language matching de.lproj,
        // which then comes before en.
        SysLocale::setPreferredLanguages({"de-AT", "en"});
        folder.write("Info.json", R"({"identifier": "org.example.game", "version": "7", "flag": true})");
        folder.write("en.lproj/Localizable.strings.json", R"({"HELLO": "Hello", "ONLY_EN": "English only"})");
        folder.write("de.lproj/Localizable.strings.json", R"({"HELLO": "Hallo"})");
        folder.write("de.lproj/Broken.strings.json", R"({"HELLO": )");
        folder.write("en.lproj/Broken.strings.json", R"({"HELLO": "Hello from broken"})");
        folder.write("en.lproj/Sound.ogg", "x");
        folder.write("Top.ogg", "x");
        bundle = SysBundle::bundleWithPath(folder.path());
        ASSERT_TRUE(bundle);
    }
    // The languages outlive the fixture, so they are cleared here to keep German from leaking into
    // later tests.
    void TearDown() override { SysLocale::setPreferredLanguages({}); }

    test::TemporaryFolder folder;
    Ref<SysBundle> bundle;
};

TEST_F(SysBundleTest, ReadsItsInformationDictionaryAndTakesValuesInCode) {
    EXPECT_EQ(bundle->bundleIdentifier(), "org.example.game");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("flag"), SysValue(true));
    EXPECT_FALSE(bundle->objectForInfoDictionaryKey("missing"));

    bundle->setInfoDictionaryValue(SysBundleVersionKey, "8");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey(SysBundleVersionKey), SysValue("8"));
    EXPECT_EQ(bundle->bundleIdentifier(), "org.example.game");

    // Constructing a bundle directly works even when the folder does not exist, and values set in
    // code still count; bundleWithPath gives null for the same path.
    auto folderless = make<SysBundle>(folder.path() / "nowhere");
    folderless->setInfoDictionaryValue(SysBundleIdentifierKey, "org.example.bare");
    EXPECT_EQ(folderless->bundleIdentifier(), "org.example.bare");
    EXPECT_TRUE(folderless->localizations().empty());
    // With no table and an empty fallback value, the key itself is the answer.
    EXPECT_EQ(folderless->localizedStringForKey("HELLO", ""), "HELLO");
    EXPECT_FALSE(SysBundle::bundleWithPath(folder.path() / "nowhere"));
}

TEST_F(SysBundleTest, ListsLocalizationsInTheUsersOrder) {
    EXPECT_EQ(bundle->localizations(), (std::vector<std::string>{"de", "en"}));
    EXPECT_EQ(bundle->preferredLocalizations(), (std::vector<std::string>{"de", "en"}));
    // French has no folder here, so the list falls back to en instead of being empty, and de drops
    // out because the user did not ask for it.
    SysLocale::setPreferredLanguages({"fr"});
    EXPECT_EQ(bundle->preferredLocalizations(), (std::vector<std::string>{"en"}));
}

TEST_F(SysBundleTest, FindsResourcesByNameTypeAndLocalization) {
    EXPECT_EQ(bundle->pathForResource("Top", "ogg"), folder.path() / "Top.ogg");
    EXPECT_EQ(bundle->pathForResource("Sound", "ogg"), folder.path() / "en.lproj/Sound.ogg");
    EXPECT_EQ(bundle->pathForResource("Sound", "ogg", "en"), folder.path() / "en.lproj/Sound.ogg");
    // Naming a localization limits the search to it: Sound.ogg exists only under en.lproj, so
    // asking for de finds nothing, while the search without a localization reaches en.
    EXPECT_FALSE(bundle->pathForResource("Sound", "ogg", "de"));
    EXPECT_FALSE(bundle->pathForResource("Sound", "wav"));
    // Joined blindly, this name would lead from en.lproj back up to the existing Top.ogg, so only
    // a check on the name itself makes the lookup fail.
    EXPECT_FALSE(bundle->pathForResource("../Top", "ogg", "en"));
    EXPECT_FALSE(bundle->pathForResource("..", ""));
    // The localization is checked as well: with .lproj added, this one would resolve to the real
    // en.lproj folder.
    EXPECT_FALSE(bundle->pathForResource("Sound", "ogg", "en.lproj/../en"));
}

TEST_F(SysBundleTest, LooksUpTextsThroughThePreferredLocalizations) {
    struct Case {
        const char* key;
        const char* value;
        const char* table;
        const char* expected;
    } cases[] = {
        {"HELLO", "", "", "Hallo"},
        {"ONLY_EN", "", "", "English only"},
        {"MISSING", "", "", "MISSING"},
        {"MISSING", "fallback", "", "fallback"},
        // An unreadable table of the first language yields to the next language's table.
        {"HELLO", "", "Broken", "Hello from broken"},
        {"HELLO", "", "NoSuchTable", "HELLO"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bundle->localizedStringForKey(c.key, c.value, c.table), c.expected) << c.key << " " << c.table;
}

TEST_F(SysBundleTest, MakesACachedValueOnceEvenWhenThreadsRace) {
    // Counts the calls of the factory. It is incremented before its value is returned, so the
    // first call yields 1 and a second would yield 2, which would fail both the check in the
    // threads and the final count.
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&] { EXPECT_EQ(bundle->cachedValue("key", [&] { return SysValue(++made); }), SysValue(1)); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(made.load(), 1);
    // Another bundle object on the same folder has its own cache, so the value 1 stored under this
    // key is not found and its factory runs.
    EXPECT_EQ(make<SysBundle>(folder.path())->cachedValue("key", [] { return SysValue(2); }), SysValue(2));
}

} // namespace
} // namespace ludora
