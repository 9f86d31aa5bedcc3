#include "ludora/core/LDLocalization.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysLocale.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ludora {
namespace {

class LDLocalizationTest : public testing::Test {
protected:
    void SetUp() override { SysLocale::setPreferredLanguages({"en"}); }
    void TearDown() override {
        SysLocale::setPreferredLanguages({});
        SysApplication::setDrawingLaunchSnapshot(false);
    }
};

TEST_F(LDLocalizationTest, TheLibraryBundleHoldsTheShippedTexts) {
    auto bundle = LDLudoraBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle, LDLudoraBundle());
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NOW_TIME", {}, bundle), "now");
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NO_SUCH_KEY", {}, bundle), "NO_SUCH_KEY");
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NOW_TIME", "NoSuchTable", bundle), "NOW_TIME");
    EXPECT_EQ(LDGetLocalizedStringFromTableInBundle("NOW_TIME", {}, nullptr), "NOW_TIME");
}

TEST_F(LDLocalizationTest, EveryLookupIsOneSpaceDuringTheLaunchSnapshot) {
    SysApplication::setDrawingLaunchSnapshot(true);
    EXPECT_EQ(LDLocalizedString("NOW_TIME"), " ");
    EXPECT_EQ(LDLocalizedString("NO_SUCH_KEY"), " ");
    SysApplication::setDrawingLaunchSnapshot(false);
    EXPECT_EQ(LDLocalizedString("NOW_TIME"), "now");
}

TEST_F(LDLocalizationTest, LooksUpAKeyInANamedLanguage) {
    auto bundle = LDLudoraBundle();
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
    std::vector<std::string> answers(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back(
            [&, i] { answers[i] = _ldLocalizedStringForKeyValueTableLanguage(bundle, "GREETING", "x", {}, "de"); });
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
    folder.write("de.lproj/Localizable.strings.json", R"({"GREETING": "Servus"})");
    EXPECT_EQ(_ldLocalizedStringForKeyValueTableLanguage(bundle, "GREETING", "x", {}, "de"), "Servus");
}

} // namespace
} // namespace ludora
