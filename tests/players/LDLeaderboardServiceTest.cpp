// Leaderboards through the library, the device's daemon and the service, all
// real: one service in a temporary folder, four devices (four device folders,
// each in a process of its own). Three players report 64-bit scores with
// contexts; the fourth reports a lower one and reads the board in every scope.

#include "support/LDServiceScene.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace ludora;
using namespace ludora::test;

namespace {

struct Entry {
    const char* account;
    const char* alias;
    std::int64_t value;
    std::uint64_t context;
};

// In the order of the board (high to low); the last is the player who reads it.
const Entry entries[] = {
    {"cy@example.org", "Cy", std::numeric_limits<std::int64_t>::max() - 1, std::uint64_t(1) << 63},
    {"ann@example.org", "Ann", 5'000'000'000'003, std::numeric_limits<std::uint64_t>::max() - 1},
    {"bo@example.org", "Bo", std::int64_t(1) << 40, 7},
    {"dee@example.org", "Dee", std::int64_t(1) << 32, 0},
};

template <typename Done> void runMainQueueUntil(Done done) {
    ASSERT_TRUE(SysMainQueue::runUntil(done, std::chrono::seconds(30))) << "no answer within 30 s";
}

Ref<LDLeaderboard> loadBoard(const std::function<void(LDLeaderboard&)>& setUp) {
    auto board = make<LDLeaderboard>();
    board->setCategory("classic");
    setUp(*board);
    bool answered = false;
    board->loadScoresWithCompletionHandler([&](const auto&, const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        answered = true;
    });
    runMainQueueUntil([&] { return answered; });
    return board;
}

void expectScores(const LDLeaderboard& board, std::vector<int> entryIndexes, std::vector<int> ranks) {
    ASSERT_TRUE(board.scores());
    ASSERT_EQ(board.scores()->size(), entryIndexes.size());
    for (std::size_t i = 0; i < entryIndexes.size(); ++i) {
        const LDScore& score = *(*board.scores())[i];
        const Entry& entry = entries[entryIndexes[i]];
        SCOPED_TRACE(entry.alias);
        EXPECT_EQ(score.value(), entry.value);
        EXPECT_EQ(score.context(), entry.context);
        EXPECT_EQ(score.rank(), ranks[i]);
        EXPECT_EQ(score.category(), "classic");
        EXPECT_TRUE(score.playerID() && !score.playerID()->empty());
    }
}

// The reader's checks, once its own score is in.
void readTheBoard() {
    auto me = LDLocalPlayer::localPlayer();
    auto expectOwnScore = [&](const LDLeaderboard& board, int rank) {
        ASSERT_TRUE(board.localPlayerScore());
        EXPECT_EQ(board.localPlayerScore()->rank(), rank);
        EXPECT_EQ(board.localPlayerScore()->value(), entries[3].value);
        EXPECT_EQ(board.localPlayerScore()->playerID(), me->playerID());
    };

    auto everybody = loadBoard([](LDLeaderboard&) {});
    expectScores(*everybody, {0, 1, 2, 3}, {1, 2, 3, 4});
    EXPECT_EQ(everybody->title(), "Classic");
    EXPECT_EQ(everybody->maxRange(), 4u);
    expectOwnScore(*everybody, 4);
    ASSERT_TRUE(everybody->scores() && everybody->scores()->size() == 4);
    EXPECT_EQ((*everybody->scores())[0]->formattedValue(), "9,223,372,036,854,775,806");

    // Ranks 2 to 3 of today's board: the own score comes although it is outside the window.
    auto window = loadBoard([](LDLeaderboard& board) {
        board.setTimeScope(LDLeaderboardTimeScope::Today);
        board.setRange({2, 2});
    });
    expectScores(*window, {1, 2}, {2, 3});
    EXPECT_EQ(window->maxRange(), 4u);
    expectOwnScore(*window, 4);

    // Nobody is the reader's friend, and the friends scope holds the reader.
    auto friends = loadBoard([](LDLeaderboard& board) { board.setPlayerScope(LDLeaderboardPlayerScope::FriendsOnly); });
    expectScores(*friends, {3}, {1});
    EXPECT_EQ(friends->maxRange(), 1u);
    expectOwnScore(*friends, 1);

    // A list of players: the best and the reader, by identifier.
    std::string best = (*everybody->scores())[0]->playerID().value_or("");
    auto listed = loadBoard([&](LDLeaderboard& board) {
        board.setPlayerIDs(std::vector<std::string>{*me->playerID(), best});
    });
    ASSERT_TRUE(listed->scores());
    ASSERT_EQ(listed->scores()->size(), 2u);
    EXPECT_EQ((*listed->scores())[0]->playerID(), best);
    EXPECT_EQ((*listed->scores())[0]->value(), entries[0].value);
    EXPECT_EQ((*listed->scores())[1]->playerID(), me->playerID());
    EXPECT_EQ((*listed->scores())[1]->value(), entries[3].value);
}

// One device: signs in with its account and reports its score; the reader then reads the board.
// It runs only when the scene below starts it in a process of its own.
TEST(LDLeaderboardServiceScene, DISABLED_Device) {
    sceneBecomeGame();
    const Entry& entry = entries[std::atoi(variable("LUDORA_TEST_ENTRY"))];

    auto me = LDLocalPlayer::localPlayer();
    auto outcome = sceneAuthenticate(entry.account, scenePassword, std::chrono::seconds(30));
    EXPECT_FALSE(outcome) << outcome->description();
    ASSERT_TRUE(me->isAuthenticated());
    EXPECT_EQ(me->alias(), entry.alias);

    auto score = make<LDScore>("classic");
    score->setValue(entry.value);
    score->setContext(entry.context);
    bool reported = false;
    score->reportScoreWithCompletionHandler([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        reported = true;
    });
    runMainQueueUntil([&] { return reported; });
    if (&entry == &entries[3])
        readTheBoard();
}

TEST(LDLeaderboardServiceScene, ThreePlayersReportAndAFourthReadsEveryScope) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadGame(R"({
        "bundle-id": "org.example.tiles", "name": "Tiles", "default-leaderboard": "classic",
        "leaderboards": [{"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer"}]
    })"),
              0);
    for (const Entry& entry : entries)
        ASSERT_EQ(scene.addAccount(entry.account, entry.alias), 0);

    scene.startService();
    for (int index = 0; index < 4; ++index) {
        auto environment = scene.environment("device-" + std::to_string(index), entries[index].account,
                                             {"LUDORA_TEST_ENTRY=" + std::to_string(index)});
        runDeviceTest("LDLeaderboardServiceScene.DISABLED_Device", environment);
        stopDaemon(environment);
    }
}

} // namespace
