/*
 * Covers text lookup in the library's own bundle and in small bundles written to temporary
 * folders. A plain lookup follows the preferred language and falls back to the key, while a lookup
 * in a named language falls back to the host's choice and then to a given default. Preferred
 * languages and the launch snapshot flag are process-wide, so the fixture sets or clears them
 * around the tests. The last test reads the shipped table files line by line and compares the
 * German keys with the English ones.
 */
#include "ludora/core/LDLocalization.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysLocale.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ludora {
namespace {

class LDLocalizationTest : public testing::Test {
protected:
    void SetUp() override { SysLocale::setPreferredLanguages({"en"}); }
    // The snapshot flag must be cleared even when a test leaves it set, since every later lookup
    // in the process would otherwise answer a single space.
    void TearDown() override {
        SysLocale::setPreferredLanguages({});
        SysApplication::setDrawingLaunchSnapshot(false);
    }
};

TEST_F(LDLocalizationTest, TheLibraryBundleHoldsTheShippedTexts) {
    auto bundle = LDLudoraBundle();
    ASSERT_TRUE(bundle);
    // Repeated calls must hand out the same bundle.
    EXPECT_EQ(bundle, LDLudoraBundle());
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NOW_TIME", {}, bundle), "now");
    // Without a default text, a missing key, a missing table and a null bundle all end the same
    // way: the key comes back unchanged.
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NO_SUCH_KEY", {}, bundle), "NO_SUCH_KEY");
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NOW_TIME", "NoSuchTable", bundle), "NOW_TIME");
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NOW_TIME", {}, nullptr), "NOW_TIME");
}

TEST_F(LDLocalizationTest, EveryLookupIsOneSpaceDuringTheLaunchSnapshot) {
    SysApplication::setDrawingLaunchSnapshot(true);
    EXPECT_EQ(LDLocalizedString("NOW_TIME"), " ");
    // Even an unknown key gives a space, so the snapshot state takes precedence over the fallback
    // to the key.
    EXPECT_EQ(LDLocalizedString("NO_SUCH_KEY"), " ");
    SysApplication::setDrawingLaunchSnapshot(false);
    EXPECT_EQ(LDLocalizedString("NOW_TIME"), "now");
}

TEST_F(LDLocalizationTest, LooksUpAKeyInANamedLanguage) {
    auto bundle = LDLudoraBundle();
    // The language is optional, and none means the host's choice, English here. A key missing in
    // the named language answers the given default "default" and not the key.
    struct Case {
        std::optional<std::string> language;
        const char* key;
        const char* expected;
    } cases[] = {
        {"de", "NOW_TIME", "jetzt"},
        // Only an exact localisation counts; a regional form falls back to the host's choice.
        {"de-DE", "NOW_TIME", "now"},
        {"en", "NOW_TIME", "now"},
        {std::nullopt, "NOW_TIME", "now"},
        {"de", "NO_SUCH_KEY", "default"},
        // A language the bundle lacks falls back to the host's own choice.
        {"fr", "NOW_TIME", "now"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_ldLocalizedStringForKeyValueTableLanguage(bundle, c.key, "default", {}, c.language), c.expected)
            << c.language.value_or("(none)");
}

TEST_F(LDLocalizationTest, EachBundleMatchesLanguagesAgainstItsOwnLocalizations) {
    // Both bundles are asked for German in turn. If the match found for the first were remembered
    // for the second, the second would wrongly answer "Hello".
    test::TemporaryFolder englishOnly, bilingual;
    englishOnly.write("en.lproj/Localizable.strings.json", R"({"GREETING": "Hello"})");
    bilingual.write("en.lproj/Localizable.strings.json", R"({"GREETING": "Hello"})");
    bilingual.write("de.lproj/Localizable.strings.json", R"({"GREETING": "Guten Tag"})");
    auto first = SysBundle::bundleWithPath(englishOnly.path());
    auto second = SysBundle::bundleWithPath(bilingual.path());

    EXPECT_EQ(_ldLocalizedStringForKeyValueTableLanguage(first, "GREETING", "GREETING", {}, "de"), "Hello");
    EXPECT_EQ(_ldLocalizedStringForKeyValueTableLanguage(second, "GREETING", "GREETING", {}, "de"), "Guten Tag");
}

TEST_F(LDLocalizationTest, ThreadsRacingToTheFirstLookupInALanguageAgree) {
    test::TemporaryFolder folder;
    folder.write("en.lproj/Localizable.strings.json", R"({"GREETING": "Hello"})");
    folder.write("de.lproj/Localizable.strings.json", R"({"GREETING": "Guten Tag"})");
    auto bundle = SysBundle::bundleWithPath(folder.path());
    // The vector gets its full size before the threads start, and each thread writes only its own
    // element, so the answers need no lock. The index is captured by value because the loop goes
    // on changing it.
    std::vector<std::string> answers(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back(
            [&, i] { answers[i] = _ldLocalizedStringForKeyValueTableLanguage(bundle, "GREETING", "x", {}, "de"); });
    // Joining comes before reading: the answers are complete only when all threads have ended.
    for (auto& thread : threads)
        thread.join();
    for (const auto& answer : answers)
        EXPECT_EQ(answer, "Guten Tag");
}

TEST_F(LDLocalizationTest, ANamedLanguagesTableIsReadAgainOnEveryCall) {
    test::TemporaryFolder folder;
    folder.write("de.lproj/Localizable.strings.json", R"({"GREETING": "Hallo"})");
    auto bundle = SysBundle::bundleWithPath(folder.path());
    EXPECT_EQ(_ldLocalizedStringForKeyValueTableLanguage(bundle, "GREETING", "x", {}, "de"), "Hallo");
    // The file is replaced while the same bundle object stays in use; a table kept from the first
    // call would still answer "Hallo".
    folder.write("de.lproj/Localizable.strings.json", R"({"GREETING": "Servus"})");
    EXPECT_EQ(_ldLocalizedStringForKeyValueTableLanguage(bundle, "GREETING", "x", {}, "de"), "Servus");
}

TEST_F(LDLocalizationTest, EachShippedTableNamesAKeyOnceAndTheGermanOneKeepsInStepWithTheEnglish) {
    // A table is JSON, where a key given twice silently takes the later text: look at the lines.
    auto keysOf = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::vector<std::string> keys;
        // Takes the quoted name at the start of a line, up to its colon: a line holding
        // "NOW_TIME": "now" yields NOW_TIME. It finds at most one key per line, so a table must
        // keep each entry on its own line to be counted.
        static const std::regex key(R"re(^\s*"([^"]+)"\s*:)re");
        std::smatch found;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, found, key))
                keys.push_back(found[1]);
        return keys;
    };
    auto bundle = LDLudoraBundle();
    ASSERT_TRUE(bundle);
    std::map<std::string, std::set<std::string>> english;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle->bundlePath())) {
        // Only JSON files lying directly in a language folder count as tables.
        if (entry.path().extension() != ".json" || entry.path().parent_path().extension() != ".lproj")
            continue;
        std::vector<std::string> keys = keysOf(entry.path());
        std::set<std::string> distinct(keys.begin(), keys.end());
        // The set drops repeats, so three lines with one key given twice leave two distinct names
        // against three found.
        EXPECT_EQ(distinct.size(), keys.size()) << entry.path().filename() << " names a key twice";
        if (entry.path().parent_path().filename() == "en.lproj")
            english[entry.path().filename().string()] = distinct;
    }
    // Without this check, a walk that found no English table would go on to compare German with
    // the empty set that the map creates for an unknown name.
    ASSERT_FALSE(english.empty());
    auto german = bundle->bundlePath() / "de.lproj" / "Localizable.strings.json";
    ASSERT_TRUE(std::filesystem::exists(german));
    std::vector<std::string> keys = keysOf(german);
    // Comparing whole sets catches a key missing from the German table as well as one that only
    // the German table has.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), english["Localizable.strings.json"]);
}

} // namespace
} // namespace ludora
