// What the leaderboard requests send, built without a daemon.

#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/requests/LDGetAchievementLeaderboardDataRequest.h"
#include "ludora/players/requests/LDGetLeaderboardDataRequest.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

Ref<LDGame> gameWith(bool aggregate, std::optional<std::string> defaultCategory) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "org.example.board";
    record->bundleVersion = "1.0";
    record->hasAggregateLeaderboard = aggregate;
    record->defaultCategory = std::move(defaultCategory);
    return make<LDGame>(record);
}

} // namespace

TEST(LDLeaderboardRequest, APlayerListAsksForTheirRanksAndNothingElse) {
    auto request = make<LDGetLeaderboardDataRequest>();
    request->game = gameWith(false, "hi");
    request->setLeaderboard(make<LDLeaderboard>(std::vector<std::string>{"G:1", "G:2"}));
    SysDictionary body = *request->request();
    EXPECT_EQ(request->key(), "ld-get-leaderboard-rank");
    EXPECT_TRUE(body["player-ids"] == SysValue(SysArray{"G:1", "G:2"}));
    EXPECT_FALSE(body.contains("player-scope"));
    EXPECT_FALSE(body.contains("count"));
    EXPECT_FALSE(body.contains("starting-rank"));

    request->query.playerIDs = std::vector<std::string>{};
    EXPECT_EQ(request->key(), "ld-get-leaderboard-rank") << "an empty list is still a list";
}

TEST(LDLeaderboardRequest, RangeScopesAndWords) {
    auto request = make<LDGetLeaderboardDataRequest>();
    request->game = gameWith(false, std::nullopt);
    auto leaderboard = make<LDLeaderboard>();
    leaderboard->setPlayerScope(LDLeaderboardPlayerScope::FriendsOnly);
    leaderboard->setTimeScope(LDLeaderboardTimeScope::Week);
    request->setLeaderboard(leaderboard);
    SysDictionary body = *request->request();
    EXPECT_EQ(request->key(), "ld-get-leaderboard");
    EXPECT_TRUE(body["starting-rank"] == SysValue(1));
    EXPECT_TRUE(body["count"] == SysValue(10));
    EXPECT_TRUE(body["player-scope"] == SysValue("friends"));
    EXPECT_TRUE(body["time-scope"] == SysValue("this-week"));
    EXPECT_TRUE(body["game"] == SysValue(SysDictionary{{"bundle-id", "org.example.board"}, {"bundle-version", "1.0"}}));

    request->query.range = {0, 25};
    request->query.timeScope = static_cast<LDLeaderboardTimeScope>(3);
    body = *request->request();
    EXPECT_FALSE(body.contains("starting-rank"));
    EXPECT_TRUE(body["count"] == SysValue(25));
    EXPECT_FALSE(body.contains("time-scope"));
}

TEST(LDLeaderboardRequest, CategoryComesFromTheQueryThenTheGame) {
    struct Case {
        std::optional<std::string> asked;
        bool aggregate;
        std::optional<std::string> gameDefault;
        std::optional<std::string> sent;
    };
    const Case cases[] = {
        {"speed", true, "hi", "speed"},
        {std::nullopt, true, "hi", std::nullopt},
        {std::nullopt, false, "hi", "hi"},
        {std::nullopt, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto request = make<LDGetLeaderboardDataRequest>();
        request->game = gameWith(c.aggregate, c.gameDefault);
        request->query.category = c.asked;
        SysDictionary body = *request->request();
        if (c.sent)
            EXPECT_TRUE(body["category"] == SysValue(*c.sent)) << *c.sent;
        else
            EXPECT_FALSE(body.contains("category")) << c.aggregate;
    }
}

TEST(LDLeaderboardRequest, WithoutGameItNamesAndKeepsTheCurrentGame) {
    auto request = make<LDGetLeaderboardDataRequest>();
    SysDictionary body = *request->request();
    ASSERT_EQ(request->game, LDGame::currentGame());
    EXPECT_TRUE(body["game"] == SysValue(LDGame::currentGame()->gameDescriptor()));
}

TEST(LDLeaderboardRequest, TheAchievementLeaderboardNamesNoGameAndNoTime) {
    auto request = make<LDGetAchievementLeaderboardDataRequest>();
    request->game = gameWith(false, "hi");
    request->query.range = {1, 5};
    SysDictionary body = *request->request();
    EXPECT_EQ(request->game, nullptr);
    EXPECT_FALSE(body.contains("game"));
    EXPECT_FALSE(body.contains("time-scope"));
    EXPECT_FALSE(body.contains("category"));
    EXPECT_TRUE(body["count"] == SysValue(5));
}

TEST(LDLeaderboardRequest, TheRequestKeepsTheQueryOfItsCall) {
    auto leaderboard = make<LDLeaderboard>();
    auto request = make<LDGetLeaderboardDataRequest>();
    request->game = gameWith(false, std::nullopt);
    request->setLeaderboard(leaderboard);
    leaderboard->setRange({40, 20});
    leaderboard->setCategory("later");
    SysDictionary body = *request->request();
    EXPECT_TRUE(body["starting-rank"] == SysValue(1));
    EXPECT_FALSE(body.contains("category"));
}
