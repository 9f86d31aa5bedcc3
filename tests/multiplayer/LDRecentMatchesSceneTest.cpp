// Recent matches through the library, two devices' daemons and one service, all real: Ann's turn-based search
// opens a match and she moves, Bob's search takes the open seat, and then Ann's recent matches of the game name
// Bob, both among all of hers and among those with him. Bob's name Ann.

#include "multiplayer/support/LDTurnBasedScene.h"
#include "players/support/LDServiceScene.h"

#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/multiplayer/LDTurnBasedParticipant.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

/// The other players of `player`'s recent matches of the running game, in the order answered.
std::vector<std::string> recentlyMet(const Ref<LDPlayer>& player) {
    std::vector<std::string> met;
    bool done = false;
    auto game = LDGame::currentGame();
    player->loadRecentMatchesForGameBlock(game, [&](const auto& matches, const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        for (const auto& match : matches.value_or(std::vector<Ref<LDGameMatch>>{})) {
            EXPECT_EQ(match->game(), game);
            EXPECT_TRUE(match->date());
            met.push_back(match->playerID().value_or(""));
        }
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return met;
}

Ref<LDPlayer> loadPlayer(const std::string& identifier) {
    Ref<LDPlayer> loaded;
    bool done = false;
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler({identifier},
                                                             [&](const auto& players, const Ref<SysError>& error) {
                                                                 EXPECT_FALSE(error);
                                                                 if (players && players->size() == 1)
                                                                     loaded = players->front();
                                                                 done = true;
                                                             });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return loaded;
}

} // namespace

TEST(LDRecentMatchesDevice, DISABLED_AnnOpensAMatchAndMeetsBob) {
    ASSERT_TRUE(sceneSignInAs());
    auto match = sceneFindTwoPlayerTurnBasedMatch();
    ASSERT_TRUE(match);
    ASSERT_EQ(match->participants().size(), 2u);
    bool moved = false;
    match->endTurnWithNextParticipantMatchDataCompletionHandler(match->participants()[1], sceneBytes("A1"),
                                                                [&](const Ref<SysError>& error) {
                                                                    EXPECT_FALSE(error);
                                                                    moved = true;
                                                                });
    SCENE_UNTIL(moved);
    EXPECT_TRUE(recentlyMet(LDLocalPlayer::localPlayer()).empty()) << "an open seat is nobody met";
    sceneLeave("ann-moved", *LDLocalPlayer::localPlayer()->playerID());

    std::string bobID = sceneAwait("bob-joined");
    EXPECT_EQ(recentlyMet(LDLocalPlayer::localPlayer()), std::vector<std::string>{bobID});
    auto bob = loadPlayer(bobID);
    ASSERT_TRUE(bob);
    EXPECT_EQ(recentlyMet(bob), std::vector<std::string>{bobID}) << "Ann's matches with Bob";
}

TEST(LDRecentMatchesDevice, DISABLED_BobTakesTheOpenSeat) {
    ASSERT_TRUE(sceneSignInAs());
    std::string annID = sceneAwait("ann-moved");
    auto match = sceneFindTwoPlayerTurnBasedMatch();
    ASSERT_TRUE(match);
    EXPECT_EQ(match->matchData(), sceneBytes("A1")) << "the search took Ann's open seat";
    EXPECT_EQ(recentlyMet(LDLocalPlayer::localPlayer()), std::vector<std::string>{annID});
    sceneLeave("bob-joined", *LDLocalPlayer::localPlayer()->playerID());
}

TEST(LDRecentMatchesScene, TwoPlayersMatchedFindEachOtherAmongTheirRecentMatches) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadSceneGame(), 0);
    ASSERT_EQ(scene.addPlayers({"ann", "bob"}), 0);
    scene.startService();
    auto annEnvironment = scene.environment("ann");
    auto bobEnvironment = scene.environment("bob");
    std::thread ann([&] { runDeviceTest("LDRecentMatchesDevice.DISABLED_AnnOpensAMatchAndMeetsBob", annEnvironment); });
    std::thread bob([&] { runDeviceTest("LDRecentMatchesDevice.DISABLED_BobTakesTheOpenSeat", bobEnvironment); });
    ann.join();
    bob.join();
}
