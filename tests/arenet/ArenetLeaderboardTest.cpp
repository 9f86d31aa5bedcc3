// Scores and leaderboards: ranks with ties, player and time scopes, windows,
// the overall board and the player's own score.

#include "ArenetTestService.h"

#include "arenet/ArenetBoard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ludora::arenet::test {
namespace {

// Checks ranking at two levels. ArenetBoard is tested alone, with accounts, values, contexts and
// times put in by hand. The fixture then signs four players in to a running service, whose helpers
// submit scores and reduce each reply to pairs of player and rank. A player's index picks the same
// person in ids and in devices, so expected rankings are written with ids[n]. Scores are submitted
// in a chosen order, because that order settles ties and sums.
TEST(ArenetBoardTest, RanksFollowTheOrderAndTiesGoToTheEarlierScore) {
    ArenetBoard high(true);
    // The four numbers are account, value, context and time.
    high.put({1, 50, 0, 10});
    high.put({2, 70, 0, 11});
    high.put({3, 50, 0, 9}); // ties with 1, but came first
    // The extreme values must sort like any other. A high-to-low order made by negating values or
    // subtracting them would overflow here.
    high.put({4, INT64_MIN, 0, 1});
    high.put({5, INT64_MAX, 0, 1});
    EXPECT_EQ(high.rankOf(5), 1u);
    EXPECT_EQ(high.rankOf(2), 2u);
    EXPECT_EQ(high.rankOf(3), 3u);
    EXPECT_EQ(high.rankOf(1), 4u);
    EXPECT_EQ(high.rankOf(4), 5u);
    // Ranks start at 1, so 0 is free to mean that the account has no score on this board.
    EXPECT_EQ(high.rankOf(9), 0u);
    // A worse score keeps the best; a better one moves the player.
    EXPECT_FALSE(high.offer({1, 40, 0, 20}));
    EXPECT_TRUE(high.offer({1, 80, 7, 20}));
    // 80 lies between INT64_MAX and 70, so account 1 climbs from rank 4 to rank 2, and its context
    // is replaced along with the value.
    EXPECT_EQ(high.rankOf(1), 2u);
    EXPECT_EQ(high.find(1)->context, 7u);
    // The arguments are the first rank and the number of ranks: from rank 2, two entries, which
    // are 80 and 70.
    auto window = high.window(2, 2);
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[0].account, 1);
    EXPECT_EQ(window[1].account, 2);
    EXPECT_EQ(high.window(5, 10).size(), 1u); // runs past the end: the ranks that exist
    EXPECT_TRUE(high.window(6, 10).empty());

    ArenetBoard low(false);
    low.put({1, 300, 0, 1});
    low.put({2, 200, 0, 1});
    EXPECT_EQ(low.rankOf(2), 1u);
    // Where low values win, 250 is worse than the 200 already held, so the offer changes nothing.
    EXPECT_FALSE(low.offer({2, 250, 0, 2}));
}

// A service with the tiles game and four signed-in players, P0 to P3, none of whom has a score or
// a friend yet.
class ArenetLeaderboardTest : public testing::Test {
protected:
    void SetUp() override {
        service.loadGame(tilesGameJSON());
        for (int i = 0; i < 4; ++i) {
            std::string name = "p" + std::to_string(i) + "@example.org";
            ids.push_back(service.addAccount(name, "pw", "P" + std::to_string(i)));
            devices.emplace_back(std::make_unique<ArenetTestDevice>(service.port(), service.fingerprint()));
            devices.back()->signIn(name, "pw");
        }
    }

    // Sends a score as the given player. A null category leaves the field out altogether, which is
    // how a game asks for its default board; the timestamp is sent as 0.
    ArenetReply submit(int player, std::int64_t value, const char* category = "classic", std::int64_t context = 0) {
        SysDictionary body{{"score-value", value}, {"timestamp", 0}, {"context", context}};
        if (category)
            body.emplace("category", category);
        return devices[player]->call("ld-submit-score", body);
    }

    // Loads a board as the given player, adding the game to the request. A body with "player-ids"
    // goes to the call that ranks named players, any other to the one that loads a range of the
    // board.
    ArenetReply load(int player, SysDictionary body) {
        body.emplace("game", SysDictionary{{"bundle-id", "org.example.tiles"}, {"bundle-version", "1.0"}});
        return devices[player]->call(body.count("player-ids") ? "ld-get-leaderboard-rank" : "ld-get-leaderboard", body);
    }

    // Keeps the order of the reply, so a comparison checks order and ranks together. Without a
    // list of scores it returns nothing, which fails the comparison instead of reading through a
    // null pointer.
    static std::vector<std::pair<std::string, int>> ranks(const ArenetReply& reply) {
        std::vector<std::pair<std::string, int>> list;
        if (const SysArray* scores = reply["scores"].array())
            for (const SysValue& score : *scores)
                list.emplace_back(*score["playerID"]->string(), static_cast<int>(score["rank"]->int64Value()));
        return list;
    }

    // Declared first so that it is destroyed last, after the devices that talk to it.
    ArenetTestService service;
    std::vector<std::string> ids;
    std::vector<std::unique_ptr<ArenetTestDevice>> devices;
};

TEST_F(ArenetLeaderboardTest, AFourthPlayerLoadsEveryScopeWithRightRanksTitleMaximumAndOwnScore) {
    // 2 to the power 40, too large for 32 bits, so a value cut short on its way would show. With 3
    // added it is 1,099,511,627,779.
    const std::int64_t big = std::int64_t(1) << 40;
    // With the top bit set it travels as INT64_MIN and must read back as the same unsigned number.
    const std::uint64_t context = std::uint64_t(1) << 63; // sent as a signed value
    ASSERT_EQ(submit(0, big + 3, "classic", static_cast<std::int64_t>(context)).status(), 0);
    ASSERT_EQ(submit(1, big + 1).status(), 0);
    ASSERT_EQ(submit(2, big + 2).status(), 0);
    ASSERT_EQ(submit(3, 5).status(), 0);
    // Player 3 is friends with player 1 only.
    devices[3]->call("ld-request-friends", SysDictionary{{"player-ids", SysArray{ids[1]}}});
    // Friendship needs both steps: player 3 asked, and player 1 accepts here.
    devices[1]->call("ld-accept-friend-request", SysDictionary{{"player-id", ids[3]}});

    auto everybody = load(3, {{"category", "classic"},
                              {"time-scope", "all-time"},
                              {"player-scope", "all"},
                              {"count", 25},
                              {"starting-rank", 1}});
    ASSERT_EQ(everybody.status(), 0);
    EXPECT_EQ(*everybody.result()["localizedTitle"]->string(), "Classic");
    EXPECT_EQ(everybody.result()["maxRank"]->int64Value(), 4);
    // By value the order is player 0 (big + 3), player 2 (big + 2), player 1 (big + 1) and player
    // 3 (5).
    EXPECT_EQ(ranks(everybody),
              (std::vector<std::pair<std::string, int>>{{ids[0], 1}, {ids[2], 2}, {ids[1], 3}, {ids[3], 4}}));
    const SysValue& top = everybody["scores"].array()->at(0);
    EXPECT_EQ(top["value"]->int64Value(), big + 3);
    EXPECT_EQ(top["context"]->uint64Value(), context);
    EXPECT_EQ(*top["formattedValue"]->string(), "1,099,511,627,779");
    EXPECT_NE(top["date"], nullptr);
    EXPECT_EQ(everybody["localScore"]["rank"]->int64Value(), 4);

    auto friends =
        load(3, {{"category", "classic"}, {"time-scope", "today"}, {"player-scope", "friends"}, {"count", 25}});
    // The friends' board holds the asking player too, so one friend makes two ranks.
    EXPECT_EQ(friends.result()["maxRank"]->int64Value(), 2);
    // Ranks are counted afresh among friends: player 1 is third of all and first here.
    EXPECT_EQ(ranks(friends), (std::vector<std::pair<std::string, int>>{{ids[1], 1}, {ids[3], 2}}));
    EXPECT_EQ(friends["localScore"]["rank"]->int64Value(), 2);

    auto window = load(3, {{"category", "classic"},
                           {"time-scope", "this-week"},
                           {"player-scope", "all"},
                           {"count", 2},
                           {"starting-rank", 2}});
    // Two entries from rank 2 on keep their ranks on the full board, 2 and 3, and are not numbered
    // from 1.
    EXPECT_EQ(ranks(window), (std::vector<std::pair<std::string, int>>{{ids[2], 2}, {ids[1], 3}}));
    // The own score comes along even outside the window.
    EXPECT_EQ(window["localScore"]["rank"]->int64Value(), 4);
    EXPECT_EQ(window.result()["maxRank"]->int64Value(), 4);

    auto named = load(
        3, {{"category", "classic"}, {"time-scope", "all-time"}, {"player-ids", SysArray{ids[1], "G:nobody", ids[0]}}});
    // The answer follows the order of the request and not of the ranks. An identifier that belongs
    // to nobody is left out without failing the call.
    EXPECT_EQ(ranks(named), (std::vector<std::pair<std::string, int>>{{ids[1], 3}, {ids[0], 1}}));
}

TEST_F(ArenetLeaderboardTest, TiesGetDistinctRanksAndTheBestScoreStays) {
    ASSERT_EQ(submit(0, 100).status(), 0);
    ASSERT_EQ(submit(1, 100).status(), 0);
    ASSERT_EQ(submit(0, 10).status(), 0); // worse: ignored
    auto reply = load(2, {{"category", "classic"}, {"count", 10}});
    // Equal values still get ranks 1 and 2, and the earlier score stands first. The later 10 from
    // player 0 costs it neither its value nor its place in time.
    EXPECT_EQ(ranks(reply), (std::vector<std::pair<std::string, int>>{{ids[0], 1}, {ids[1], 2}}));
    EXPECT_EQ(reply["scores"].array()->at(0)["value"]->int64Value(), 100);
    EXPECT_TRUE(reply["localScore"].isNull()); // player 2 has no score
}

TEST_F(ArenetLeaderboardTest, LowToHighBoardsRankTheSmallestFirstAndFormatTimes) {
    // The larger value is submitted first, so the expected order can come neither from arrival nor
    // from a high-to-low sort.
    submit(0, 6543, "speed");
    submit(1, 6000, "speed");
    auto reply = load(0, {{"category", "speed"}, {"count", 10}});
    EXPECT_EQ(ranks(reply), (std::vector<std::pair<std::string, int>>{{ids[1], 1}, {ids[0], 2}}));
    EXPECT_EQ(*reply["scores"].array()->at(1)["formattedValue"]->string(), "1:05.43");
}

TEST_F(ArenetLeaderboardTest, WithoutACategoryTheOverallBoardSumsTheAggregateBoards) {
    // Player 0 ends at 120 + 30 = 150: a better score replaces the old one within its board, and
    // the sum grows by the difference. That stays below player 1's 200.
    submit(0, 100, "classic");
    submit(0, 30, "bonus");
    submit(0, 120, "classic"); // raises the sum by 20
    submit(1, 200, "classic");
    submit(2, 1, "speed"); // not part of the overall board
    auto reply = load(0, {{"count", 10}});
    ASSERT_EQ(reply.status(), 0);
    // Player 2 is absent although it has a score, because "speed" does not count towards the sum.
    EXPECT_EQ(ranks(reply), (std::vector<std::pair<std::string, int>>{{ids[1], 1}, {ids[0], 2}}));
    EXPECT_EQ(reply["scores"].array()->at(1)["value"]->int64Value(), 150);
    EXPECT_NE(reply.result()["localizedTitle"], nullptr);
}

TEST_F(ArenetLeaderboardTest, ScoresWithoutCategoryGoToTheDefaultAndUnknownOnesAreRefused) {
    EXPECT_EQ(submit(0, 7, nullptr).status(), 0);
    // The score sent without a category turns up under "classic", the default of this game.
    EXPECT_EQ(load(0, {{"category", "classic"}})["localScore"]["value"]->int64Value(), 7);
    EXPECT_EQ(submit(0, 7, "nope").status(), 5035);
    auto unknown = load(0, {{"category", "nope"}});
    EXPECT_EQ(unknown.status(), 5035);
    EXPECT_TRUE(unknown.result().dictionary()); // a heading all the same
    ArenetTestDevice stranger(service.port(), service.fingerprint(), "org.example.unknown");
    // Borrowing a valid token makes the unknown game the reason for the refusal, which has a
    // status of its own, 5010 and not 5035.
    stranger.token = devices[0]->token;
    EXPECT_EQ(stranger.call("ld-submit-score", SysDictionary{{"score-value", 1}}).status(), 5010);
}

TEST_F(ArenetLeaderboardTest, CategoriesAndGameRecordsCarryThePlayersRanksAndRating) {
    submit(0, 10);
    submit(1, 20);
    auto categories = devices[0]->call("ld-get-leaderboard-categories",
                                       SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}}});
    ASSERT_EQ(categories.result().array()->size(), 3u);
    const SysValue& classic = categories.result().array()->at(0);
    EXPECT_EQ(*classic["categoryID"]->string(), "classic");
    // 10 against 20 gives rank 2 of 2 among all players. Nobody has made friends in this test, so
    // among friends the player is alone, at rank 1 of 1.
    EXPECT_EQ(classic["overallRank"]->int64Value(), 2);
    EXPECT_EQ(classic["overallRankCount"]->int64Value(), 2);
    EXPECT_EQ(classic["rankAmongFriends"]->int64Value(), 1);
    EXPECT_EQ(classic["friendCount"]->int64Value(), 1);

    SysDictionary game{{"bundle-id", "org.example.tiles"}, {"bundle-version", "1.0"}};
    ASSERT_EQ(devices[0]->call("ld-submit-game-rating", SysDictionary{{"rating", 4.0}, {"game", game}}).status(), 0);
    // The choice belongs to the player: it appears as the default category in that player's game
    // record below.
    ASSERT_EQ(devices[0]->call("ld-set-default-leaderboard", SysDictionary{{"category", "speed"}}).status(), 0);
    auto records = devices[0]->call("ld-get-games-played", SysDictionary{{"games-played", SysArray{game}}});
    ASSERT_EQ(records.result().array()->size(), 1u);
    const SysValue& record = records.result().array()->at(0);
    EXPECT_EQ(record["rating"]->doubleValue(), 4.0);
    EXPECT_EQ(*(*record["game"])["defaultCategory"]->string(), "speed");
    EXPECT_NE(record["lastPlayedDate"], nullptr);
    // A game never played still answers one record, with no rating.
    auto unplayed = devices[2]->call("ld-get-games-played", SysDictionary{{"games-played", SysArray{game}}});
    ASSERT_EQ(unplayed.result().array()->size(), 1u);
    EXPECT_EQ(unplayed.result().array()->at(0)["rating"]->doubleValue(), 0.0);
}

// The four threads share the service and the failure count but each uses its own device, so no
// device is called from two threads.
TEST_F(ArenetLeaderboardTest, DevicesReportingAtOnceLeaveOneConsistentBoard) {
    // Each device on a thread of its own, reporting rising scores and loading the board between them.
    std::vector<std::thread> threads;
    // Atomic because the threads count at the same time; the check itself waits until they have
    // been joined.
    std::atomic<int> failures{0};
    for (int player = 0; player < 4; ++player)
        threads.emplace_back([&, player] {
            // Scores are round * 10 + player, so they rise with each round and never tie. The last
            // round leaves 150, 151, 152 and 153, which fixes the final order however the threads
            // interleave.
            for (int round = 1; round <= 15; ++round) {
                if (submit(player, round * 10 + player).status() != 0)
                    ++failures;
                auto reply = load(player, {{"category", "classic"}, {"count", 10}});
                // The player's own score was accepted just before, so a board without it would
                // mean that the load missed a finished submission.
                if (reply.status() != 0 || reply["localScore"].isNull())
                    ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    auto reply = load(0, {{"category", "classic"}, {"count", 10}});
    EXPECT_EQ(ranks(reply),
              (std::vector<std::pair<std::string, int>>{{ids[3], 1}, {ids[2], 2}, {ids[1], 3}, {ids[0], 4}}));
    // Player 3's last score: 15 * 10 + 3.
    EXPECT_EQ(reply["scores"].array()->at(0)["value"]->int64Value(), 153);
}

TEST_F(ArenetLeaderboardTest, ScoresSurviveARestartOfTheService) {
    // A context of -1 has all 64 bits set and must come back from storage as UINT64_MAX.
    submit(0, 42, "classic", -1);
    submit(1, 43);
    service.stop();
    service.start();
    // Made after the restart, so that it takes the port and fingerprint from the service as it now
    // runs.
    ArenetTestDevice again(service.port(), service.fingerprint());
    // A token handed out before the restart is used again, so the sign-in has to survive as well
    // as the scores.
    again.token = devices[2]->token;
    auto reply =
        again.call("ld-get-leaderboard", SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}},
                                                       {"category", "classic"},
                                                       {"count", 10}});
    EXPECT_EQ(ranks(reply), (std::vector<std::pair<std::string, int>>{{ids[1], 1}, {ids[0], 2}}));
    EXPECT_EQ(reply["scores"].array()->at(1)["context"]->uint64Value(), UINT64_MAX);
}

} // namespace
} // namespace ludora::arenet::test
