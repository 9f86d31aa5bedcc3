// What the game, score and achievement requests send, built without a daemon.

#include "ludora/players/LDGame.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/players/requests/LDGetGameMetadataRequest.h"
#include "ludora/players/requests/LDGetGamesListWithAchievementsDataRequest.h"
#include "ludora/players/requests/LDGetLeaderboardDataRequest.h"
#include "ludora/players/requests/LDGetRecentMatchesDataRequest.h"
#include "ludora/players/requests/LDSetDefaultLeaderBoard.h"
#include "ludora/players/requests/LDSubmitAchievementDataRequest.h"
#include "ludora/players/requests/LDSubmitGameRatingDataRequest.h"
#include "ludora/players/requests/LDSubmitScoreDataRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace ludora;

TEST(LDGameRequests, RecentMatchesSendTheCountAloneAndDatesInMilliseconds) {
    auto request = make<LDGetRecentMatchesDataRequest>();
    EXPECT_TRUE(SysValue(*request->request()) == SysValue(SysDictionary{{"count", 100}}));
    request->sinceDate = SysDate{1.0};
    EXPECT_TRUE((*request->request())["since-time"] == SysValue(1000));
    request->sinceDate = SysDate{1767000000.1239};
    EXPECT_TRUE((*request->request())["since-time"] == SysValue(std::int64_t{1767000000123}));
}

TEST(LDGameRequests, TheScoreGoesOutAsItWasAtTheCallWithItsFullNumbers) {
    auto score = make<LDScore>(std::optional<std::string>("speed"));
    score->setValue(std::numeric_limits<std::int64_t>::min() + 5);
    score->setContext(std::numeric_limits<std::uint64_t>::max() - 1);
    auto request = make<LDSubmitScoreDataRequest>();
    request->setScore(score);
    score->setValue(1);
    score->setCategory("other");
    SysDictionary body = *request->request();
    EXPECT_TRUE(body["score-value"] == SysValue(std::numeric_limits<std::int64_t>::min() + 5));
    EXPECT_TRUE(body["context"] == SysValue(std::int64_t{-2})) << "the unsigned context travels as its signed twin";
    EXPECT_TRUE(body["category"] == SysValue("speed"));
    EXPECT_TRUE(body["timestamp"].isNumber());
}

TEST(LDGameRequests, BodiesEndAtTheFirstAbsentValue) {
    auto score = make<LDScore>(std::optional<std::string>());
    score->setValue(7);
    score->setContext(9);
    auto submit = make<LDSubmitScoreDataRequest>();
    submit->setScore(score);
    SysDictionary body = *submit->request();
    EXPECT_TRUE(body.contains("score-value"));
    EXPECT_TRUE(body.contains("timestamp"));
    EXPECT_FALSE(body.contains("category"));
    EXPECT_FALSE(body.contains("context"));

    auto achievement = make<LDSubmitAchievementDataRequest>();
    achievement->percentComplete = 40;
    EXPECT_TRUE(achievement->request()->empty());
    achievement->achievementID = "first";
    body = *achievement->request();
    EXPECT_TRUE(body["is-hidden"] == SysValue(false));
    EXPECT_TRUE(body["achievement-pct"] == SysValue(40));

    auto board = make<LDSetDefaultLeaderBoard>();
    EXPECT_TRUE(board->request()->empty());
    auto rating = make<LDSubmitGameRatingDataRequest>();
    rating->rating = 4.5f;
    EXPECT_EQ(rating->request()->size(), 1u) << "no game, no descriptor";
}

TEST(LDGameRequests, TheGamesListAsksForInstalledGamesOnlyWhenSet) {
    auto request = make<LDGetGamesListWithAchievementsDataRequest>();
    EXPECT_EQ(request->key(), "ld-get-games-played-descriptors-with-achievements");
    EXPECT_FALSE(request->header()->contains("includeInstalledGames"));
    EXPECT_TRUE(request->request()->empty()) << "no player, no identifier";
    request->includeInstalledGames = true;
    EXPECT_TRUE((*request->header())["includeInstalledGames"] == SysValue(true));
}

TEST(LDGameRequests, MetadataNamesEveryGameInOrder) {
    auto request = make<LDGetGameMetadataRequest>();
    EXPECT_TRUE((*request->request())["game"] == SysValue(SysArray{}));
    for (const char* bundle : {"org.example.b", "org.example.a"}) {
        auto record = LDGameInternal::internalRepresentation();
        record->bundleIdentifier = bundle;
        request->games.push_back(make<LDGame>(record));
    }
    EXPECT_TRUE((*request->request())["game"] == SysValue(SysArray{SysDictionary{{"bundle-id", "org.example.b"}},
                                                                   SysDictionary{{"bundle-id", "org.example.a"}}}));
}

TEST(LDGameRequests, BodiesBuiltOffTheMainThreadReadGamesAndPlayersThatTheMainThreadChanges) {
    auto gameRecord = [](const char* bundle, const char* category) {
        auto record = LDGameInternal::internalRepresentation();
        record->bundleIdentifier = bundle;
        record->defaultCategory = category;
        return record;
    };
    auto playerRecord = [](const char* identifier) {
        auto record = LDPlayerInternal::internalRepresentation();
        record->playerID = identifier;
        return record;
    };
    auto game = make<LDGame>(gameRecord("org.example.one", "one"));
    auto player = make<LDPlayer>(playerRecord("G:1"));
    auto board = make<LDGetLeaderboardDataRequest>();
    board->game = game;
    auto played = make<LDGetGamesListRequest>();
    played->player = player;

    // Requests build their bodies as they start, off the main thread, while a sign-in answer may be
    // giving the current game and the local player new records on the main thread.
    std::atomic<bool> done{false};
    std::atomic<int> bodies{0}, wrong{0};
    std::thread starter([&] {
        while (!done) {
            SysValue body(*board->request());
            const SysValue* descriptor = body["game"];
            const SysValue* bundle = descriptor ? (*descriptor)["bundle-id"] : nullptr;
            const SysValue* category = body["category"];
            bool one = bundle && *bundle == SysValue("org.example.one");
            if (!bundle || !category || (one ? *category != SysValue("one") : *category != SysValue("two")))
                ++wrong;
            SysValue asked(*played->request());
            const SysValue* friendID = asked["friend-player-id"];
            if (!friendID || (*friendID != SysValue("G:1") && *friendID != SysValue("G:2")))
                ++wrong;
            ++bodies;
        }
    });
    for (int i = 0; i < 20000 || bodies < 100; ++i) {
        game->setInternal(i % 2 ? gameRecord("org.example.one", "one") : gameRecord("org.example.two", "two"));
        player->setInternal(playerRecord(i % 2 ? "G:1" : "G:2"));
    }
    done = true;
    starter.join();
    EXPECT_EQ(wrong, 0);
}
