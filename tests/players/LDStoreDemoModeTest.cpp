// In store demo mode reports and resets send nothing. The mode is read once per
// process, so the scene runs in a process of its own.

#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysPreferences.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDScore.h"

#include <cstdio>

using namespace ludora;

// Not signed in: signing in would read the preferences before the scene sets the mode.
class LDStoreDemoModeTest : public LDLocalPlayerFixture {};

TEST_F(LDStoreDemoModeTest, ReportsAndResetsSucceedWithoutARequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SysPreferences::setValue(LDStoreDemoModeKey, SysValue(true), LDStoreDemoSettingsSuite);
            bool failed = !LDPreferences::sharedPreferences()->isStoreDemoModeEnabled();

            auto score = make<LDScore>(std::optional<std::string>("speed"));
            score->setShouldSetDefaultLeaderboard(true);
            int scoreCalls = 0;
            score->reportScoreWithCompletionHandler([&](const Ref<SysError>& error) {
                ++scoreCalls;
                failed = failed || error;
            });

            auto achievement = make<LDAchievement>(std::optional<std::string>("first"));
            achievement->setPercentComplete(100);
            int immediate = 0;
            achievement->reportAchievementWithCompletionHandler([&](const Ref<SysError>& error) {
                ++immediate;
                failed = failed || error;
            });
            LDAchievement::resetAchievementsWithCompletionHandler([&](const Ref<SysError>& error) {
                ++immediate;
                failed = failed || error;
            });
            failed = failed || immediate != 2; // before the calls returned

            LDRunMainUntil([&] { return scoreCalls > 0; });
            LDRunMainFor(std::chrono::milliseconds(50));
            failed = failed || scoreCalls != 1 || !daemon->requests().empty();
            std::fprintf(stderr, "scoreCalls=%d immediate=%d requests=%zu\n", scoreCalls, immediate,
                         daemon->requests().size());
            std::exit(failed ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
