// The sample game as a player runs it, against the real service: one game against the computer
// whose score and achievements arrive, and a nearby game and a game by turns between two devices,
// each played to the end. The game runs headless (its --autoplay modes), driven by touches.

#include "players/support/LDServiceScene.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

const std::string gameProgram = std::string(LUDORA_BUILD_BINARY_DIR) + "/examples/fourinarow/fourinarow";

class FourInARowScene : public ::testing::Test, protected SceneFolder {
protected:
    void SetUp() override {
        ASSERT_EQ(loadGameFile(std::string(LUDORA_BUILD_BINARY_DIR) + "/examples/fourinarow/ludora-game.json"), 0);
    }
    void addAccount(const std::string& name, const std::string& alias) {
        ASSERT_EQ(SceneFolder::addAccount(name, alias), 0);
    }
    /// The environment of the device `name`, whose account is `account`; in sanitizer builds the game is
    /// excused what fontconfig keeps for good, as the test programs are.
    std::vector<std::string> gameDevice(const std::string& name, const std::string& account,
                                        std::vector<std::string> extra = {}) {
        if (!service)
            startService();
        extra.push_back("LSAN_OPTIONS=suppressions=" + folder.write("leaks.supp", "leak:libfontconfig.so\n").string());
        return environment(name, account, extra);
    }
    /// A device of its own, signed in to `account` by the game's own set-up mode (the password on its input).
    std::vector<std::string> signedInDevice(const std::string& name, const std::string& account) {
        auto environment = gameDevice(name, account, {"LUDORA_PEER_LOOPBACK=1"});
        EXPECT_EQ(runTool({gameProgram, "--accept-friends", account}, std::string(scenePassword) + "\n", environment),
                  0);
        return environment;
    }
};

/// Runs the game to its end; its output, with the status on the last line.
std::string playGame(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                     int* status) {
    std::vector<std::string> command{gameProgram};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Child game(command, environment);
    std::string output = game.readAll();
    *status = game.wait();
    return output;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

template <class Work> bool await(Work&& work) {
    bool done = false;
    work([&] { done = true; });
    return SysMainQueue::runUntil([&] { return done; }, std::chrono::seconds(30));
}

} // namespace

// On a fresh device of the same player: what the service has, with nothing kept on the device.
TEST(FourInARowDevice, DISABLED_FindsTheWinAtTheService) {
    sceneBecomeGame("org.example.fourinarow");
    auto failure = sceneAuthenticate();
    ASSERT_FALSE(failure) << failure->description();
    std::string me = LDLocalPlayer::localPlayer()->playerID().value_or("");

    for (auto [board, value] : {std::pair{"wins", 1}, {"streak", 1}}) {
        auto leaderboard = make<LDLeaderboard>();
        leaderboard->setCategory(board);
        std::vector<std::pair<std::string, std::int64_t>> entries;
        ASSERT_TRUE(await([&](auto done) {
            leaderboard->loadScoresWithCompletionHandler([&, done](const auto& scores, const Ref<SysError>& error) {
                EXPECT_FALSE(error) << error->description();
                for (const auto& score : scores.value_or(std::vector<Ref<LDScore>>{}))
                    entries.emplace_back(score->playerID().value_or(""), score->value());
                done();
            });
        }));
        EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::int64_t>>{{me, value}})) << board;
    }

    std::map<std::string, double> progress;
    ASSERT_TRUE(await([&](auto done) {
        LDAchievement::loadAchievementsWithCompletionHandler(
            [&, done](const auto& achievements, const Ref<SysError>& error) {
                EXPECT_FALSE(error) << error->description();
                for (const auto& achievement : achievements.value_or(std::vector<Ref<LDAchievement>>{}))
                    progress[achievement->identifier().value_or("")] = achievement->percentComplete();
                done();
            });
    }));
    EXPECT_EQ(progress["first-game"], 100);
    EXPECT_EQ(progress["first-win"], 100);
    EXPECT_EQ(progress["five-wins"], 20);
    EXPECT_EQ(progress.count("neighbours"), 0u);
}

TEST_F(FourInARowScene, AGameAgainstTheComputerReachesTheService) {
    addAccount("ann@example.org", "Ann");
    auto ann = signedInDevice("ann", "ann@example.org");
    int status = -1;
    std::string output = playGame({"--autoplay"}, ann, &status);
    ASSERT_EQ(status, 0) << output;
    // The player's search is deeper than the computer's, and both are fixed: the player wins.
    ASSERT_TRUE(contains(output, "result: won")) << output;
    for (const char* report : {"reported score wins 1", "reported score streak 1", "reported achievement first-win",
                               "reported achievement five-wins"})
        EXPECT_TRUE(contains(output, report)) << report << "\n" << output;

    runDeviceTest("FourInARowDevice.DISABLED_FindsTheWinAtTheService", signedInDevice("check", "ann@example.org"));
}

TEST_F(FourInARowScene, OnAFreshDeviceTheGameOffersTheLibrarysSignIn) {
    if (!SysWebBrowser::executable())
        GTEST_SKIP() << "no browser installed (the chromium package)";
    startService();
    // The pictures stay in the build folder, to be looked at.
    std::string pictures = std::string(LUDORA_BUILD_BINARY_DIR) + "/fourinarow-sign-in";
    for (const char* form : {"handset", "tablet"}) {
        auto environment = gameDevice(std::string("new-") + form, "");
        std::vector<std::string> arguments{"--tour-sign-in", pictures};
        if (std::string(form) == "tablet")
            arguments.push_back("--tablet");
        int status = -1;
        std::string output = playGame(arguments, environment, &status);
        ASSERT_EQ(status, 0) << form << "\n" << output;
        EXPECT_TRUE(contains(output, "offered signing in; left signed out")) << output;
        for (const char* shot : {"sign-in-alert", "account-page", "signed-out"})
            EXPECT_TRUE(fs::exists(fs::path(pictures) / (std::string(form) + "-" + shot + ".png")))
                << form << " " << shot;
    }
}

TEST_F(FourInARowScene, TwoDevicesPlayOneNearbyGameToTheEnd) {
    addAccount("ann@example.org", "Ann");
    addAccount("bo@example.org", "Bo");
    auto ann = signedInDevice("ann", "ann@example.org");
    auto bo = signedInDevice("bo", "bo@example.org");
    Child accepting({gameProgram, "--autoplay-nearby", "accept"}, bo);
    Child inviting({gameProgram, "--autoplay-nearby", "invite", "Bo"}, ann);
    std::string annSaw = inviting.readAll(), boSaw = accepting.readAll();
    EXPECT_EQ(inviting.wait(), 0) << annSaw;
    EXPECT_EQ(accepting.wait(), 0) << boSaw;
    // One plays yellow and the other red, and both see the same end.
    EXPECT_NE(contains(annSaw, "playing yellow"), contains(boSaw, "playing yellow")) << annSaw << boSaw;
    auto result = [](const std::string& output) {
        auto at = output.find("result: ");
        return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
    };
    EXPECT_FALSE(result(annSaw).empty()) << annSaw;
    EXPECT_EQ(result(annSaw), result(boSaw));
    EXPECT_TRUE(contains(annSaw, "reported achievement neighbours")) << annSaw;
    EXPECT_TRUE(contains(boSaw, "reported achievement neighbours")) << boSaw;
}

TEST_F(FourInARowScene, TwoFriendsPlayOneGameByTurnsToTheEnd) {
    addAccount("ann@example.org", "Ann");
    addAccount("bo@example.org", "Bo");
    auto ann = signedInDevice("ann", "ann@example.org");
    auto bo = signedInDevice("bo", "bo@example.org");
    // Bo asks Ann to be friends and Ann accepts, so that Ann finds Bo in the matchmaker's friend picker.
    ASSERT_EQ(runTool({gameProgram, "--seed", "bo@example.org", "1", "20", "1", "Ann"},
                      std::string(scenePassword) + "\n", bo),
              0);
    ASSERT_EQ(runTool({gameProgram, "--accept-friends", "ann@example.org"}, std::string(scenePassword) + "\n", ann), 0);

    Child invited({gameProgram, "--autoplay-turns", "accept"}, bo);
    Child inviting({gameProgram, "--autoplay-turns", "invite", "Bo"}, ann);
    std::string annSaw = inviting.readAll(), boSaw = invited.readAll();
    EXPECT_EQ(inviting.wait(), 0) << annSaw;
    EXPECT_EQ(invited.wait(), 0) << boSaw;
    // The one who starts the match plays yellow and moves first; both see the same end, each from the
    // match's data at the service.
    EXPECT_TRUE(contains(annSaw, "playing yellow")) << annSaw;
    EXPECT_TRUE(contains(boSaw, "playing red")) << boSaw;
    auto result = [](const std::string& output) {
        auto at = output.find("result: ");
        return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
    };
    EXPECT_FALSE(result(annSaw).empty()) << annSaw;
    EXPECT_EQ(result(annSaw), result(boSaw)) << annSaw << boSaw;
}

TEST_F(FourInARowScene, TwoFriendsPlayOneGameOnlineToTheEnd) {
    addAccount("ann@example.org", "Ann");
    addAccount("bo@example.org", "Bo");
    auto ann = signedInDevice("ann", "ann@example.org");
    auto bo = signedInDevice("bo", "bo@example.org");
    // Bo asks Ann to be friends and Ann accepts, so that Ann finds Bo in the matchmaker's friend picker.
    ASSERT_EQ(runTool({gameProgram, "--seed", "bo@example.org", "1", "20", "1", "Ann"},
                      std::string(scenePassword) + "\n", bo),
              0);
    ASSERT_EQ(runTool({gameProgram, "--accept-friends", "ann@example.org"}, std::string(scenePassword) + "\n", ann), 0);

    // Bo's game asks about the invitation when it arrives, and accepts; Ann presses Play once Bo is ready.
    Child invited({gameProgram, "--autoplay-online", "accept"}, bo);
    Child inviting({gameProgram, "--autoplay-online", "invite", "Bo"}, ann);
    std::string annSaw = inviting.readAll(), boSaw = invited.readAll();
    EXPECT_EQ(inviting.wait(), 0) << annSaw;
    EXPECT_EQ(invited.wait(), 0) << boSaw;
    // The toss gives one side yellow and the first disc, and both see the same end.
    EXPECT_NE(contains(annSaw, "playing yellow"), contains(boSaw, "playing yellow")) << annSaw << boSaw;
    auto result = [](const std::string& output) {
        auto at = output.find("result: ");
        return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
    };
    EXPECT_FALSE(result(annSaw).empty()) << annSaw;
    EXPECT_EQ(result(annSaw), result(boSaw)) << annSaw << boSaw;
}
