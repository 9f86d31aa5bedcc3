/*
 * Checks how SysApplication passes launch requests and network prompts to callbacks that the game
 * installs. Both callbacks are static state shared by the whole process, so a test whose callback
 * captures locals by reference replaces or clears it before those locals go away. With no callback
 * set, a launch answers false and a prompt does nothing.
 */
#include "ludora/host/base/SysApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace ludora {
namespace {

TEST(SysApplication, LaunchesOtherApplicationsOnlyThroughTheGamesLauncher) {
    // Holds only while no launcher has been set earlier in the same process.
    EXPECT_FALSE(SysApplication::launchApplicationWithIdentifierSuspended("com.example.other", false));

    std::vector<std::pair<std::string, bool>> asked;
    bool answer = false;
    SysApplication::setApplicationLauncher([&](const std::string& identifier, bool suspended) {
        asked.emplace_back(identifier, suspended);
        return answer;
    });
    EXPECT_FALSE(SysApplication::launchApplicationWithIdentifierSuspended("com.example.missing", false));
    answer = true;
    EXPECT_TRUE(SysApplication::launchApplicationWithIdentifierSuspended("com.example.other", true));
    EXPECT_EQ(asked,
              (std::vector<std::pair<std::string, bool>>{{"com.example.missing", false}, {"com.example.other", true}}));

    // A launcher that takes itself away while it runs is safe.
    SysApplication::setApplicationLauncher([](const std::string&, bool) {
        // The launcher drops itself in mid-call, yet its true must still reach the caller; the
        // second launch then finds no launcher and answers false.
        SysApplication::setApplicationLauncher(nullptr);
        return true;
    });
    EXPECT_TRUE(SysApplication::launchApplicationWithIdentifierSuspended("com.example.other", false));
    EXPECT_FALSE(SysApplication::launchApplicationWithIdentifierSuspended("com.example.other", false));
}

TEST(SysApplication, NetworkPromptsGoToTheGamesPrompterIfAny) {
    SysApplication::showNetworkPromptsIfNecessary(false); // none set: nothing happens
    std::vector<bool> flags;
    SysApplication::setNetworkPrompter([&](bool flag) { flags.push_back(flag); });
    SysApplication::showNetworkPromptsIfNecessary(false);
    SysApplication::showNetworkPromptsIfNecessary(true);
    // After this the last prompt has no receiver, so flags keeps two entries, and nothing refers
    // to the local vector any more.
    SysApplication::setNetworkPrompter(nullptr);
    SysApplication::showNetworkPromptsIfNecessary(true);
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace ludora
