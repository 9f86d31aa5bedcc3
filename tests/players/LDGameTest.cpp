// Games: the service's records, store items, installed and downloading games.

#include "players/support/LDBoardsFixture.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/store/SysStoreFolder.h"
#include "ludora/players/LDDownloadObserver.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDGameRecommendation.h"
#include "ludora/players/LDLoadStoreItemContext.h"
#include "ludora/players/requests/LDGetLastScoreTimeScopeRequest.h"
#include "ludora/players/requests/LDGetRecentMatchesDataRequest.h"
#include "ludora/players/requests/LDMarkGameRecommendationsAsViewedDataRequest.h"
#include "ludora/players/requests/LDRemoveGameDataRequest.h"

#include <filesystem>

using namespace ludora;

namespace {

Ref<LDGame> gameOf(const char* bundle, std::optional<std::int64_t> tolvID = std::nullopt) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = bundle;
    record->tolvID = tolvID;
    return make<LDGame>(record);
}

void writeStoreFile(const char* name, const SysValue& value) {
    std::filesystem::create_directories(SysStoreFolder());
    ASSERT_TRUE(SysJSON::writeFile(SysStoreFolder() / name, value));
}

} // namespace

class LDGameTest : public LDBoardsTest {
protected:
    void SetUp() override {
        LDBoardsTest::SetUp();
        writeStoreFile("catalogue.json",
                       SysArray{SysDictionary{{"storeIdentifier", 7}, {"title", "Seven"}, {"expirationDate", 1.0}},
                                SysDictionary{{"storeIdentifier", 8}, {"title", "Eight"}}});
    }
};

TEST_F(LDGameTest, UpdatingGivesEveryObjectOfAGameTheOneRecordSentForIt) {
    auto first = gameOf("org.example.a");
    auto twin = gameOf("org.example.a");
    auto other = gameOf("org.example.b");
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        std::vector<Ref<LDGameInternal>> records;
        SysDictionary body = LDSentBody(r);
        for (const auto& descriptor : *body["game"].array()) {
            auto record = LDGameInternal::internalRepresentation();
            record->bundleIdentifier = *descriptor["bundle-id"]->string();
            record->name = "Name of " + *record->bundleIdentifier;
            records.push_back(record);
        }
        d.answer(r, LDAnswerOfRecords(records));
    });
    bool done = false;
    LDGame::updateGamesWithCompletionHandler({first, twin, other}, [&](const Ref<SysError>& error) {
        done = true;
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(LDSentBody(sent(0))["game"].array()->size(), 2u);
    EXPECT_EQ(first->name(), std::optional<std::string>("Name of org.example.a"));
    EXPECT_EQ(twin->internal(), first->internal());
    EXPECT_EQ(other->name(), std::optional<std::string>("Name of org.example.b"));
    EXPECT_TRUE(first->isEqual(*twin));
    EXPECT_FALSE(first->isEqual(*other));

    // An answer whose first member is no record: the second game still gets only its own record.
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        auto record = LDGameInternal::internalRepresentation();
        record->bundleIdentifier = "org.example.b";
        record->name = "Renamed b";
        auto response = LDResponse::response();
        response->result = SysArray{SysValue("not a game"), SysValue(record)};
        d.answer(r, response);
    });
    done = false;
    Ref<LDGameInternal> keptFirst = first->internal();
    LDGame::updateGamesWithCompletionHandler({first, other}, [&](const Ref<SysError>&) { done = true; });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(first->internal(), keptFirst);
    EXPECT_EQ(other->name(), std::optional<std::string>("Renamed b"));
}

TEST_F(LDGameTest, OneLookUpServesEveryCallerLatestFirstAndARetryIsServedToo) {
    auto game = gameOf("org.example.a", 8);
    std::vector<std::string> order;
    Ref<SysStoreItem> retried;
    game->loadStoreItemWithCompletionHandler([&](const Ref<SysStoreItem>& item, const Ref<SysError>&) {
        order.push_back("first");
        // Asking again from a handler starts a look-up of its own, and its handler is called.
        game->loadStoreItemWithCompletionHandler(
            [&](const Ref<SysStoreItem>& again, const Ref<SysError>&) { retried = again; });
    });
    auto context = game->storeItemLoadContext();
    ASSERT_TRUE(context);
    game->loadStoreItemWithCompletionHandler([&](const Ref<SysStoreItem>& item, const Ref<SysError>& error) {
        order.push_back("second");
        EXPECT_FALSE(error);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->storeIdentifier(), 8);
    });
    EXPECT_EQ(game->storeItemLoadContext(), context) << "one look-up";
    ASSERT_TRUE(LDRunMainUntil([&] { return retried != nullptr; }));
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(game->storeItem(), retried);
    EXPECT_FALSE(game->storeItemLoadContext());
}

TEST_F(LDGameTest, AStoreItemIsReusedUntilItExpires) {
    auto game = gameOf("org.example.a", 7);
    auto fresh = make<SysStoreItem>(7, "Kept", SysDate::now().adding(3600));
    game->setStoreItem(fresh);
    Ref<SysStoreItem> answered;
    game->loadStoreItemWithCompletionHandler(
        [&](const Ref<SysStoreItem>& item, const Ref<SysError>&) { answered = item; });
    EXPECT_FALSE(game->storeItemLoadContext());
    ASSERT_TRUE(LDRunMainUntil([&] { return answered != nullptr; }));
    EXPECT_EQ(answered, fresh);

    game->setStoreItem(make<SysStoreItem>(7, "Old", SysDate::now().adding(-1)));
    answered = nullptr;
    game->loadStoreItemWithCompletionHandler(
        [&](const Ref<SysStoreItem>& item, const Ref<SysError>&) { answered = item; });
    EXPECT_TRUE(game->storeItemLoadContext());
    ASSERT_TRUE(LDRunMainUntil([&] { return answered != nullptr; }));
    EXPECT_EQ(answered->title(), std::optional<std::string>("Seven"));
    EXPECT_EQ(game->name(), std::optional<std::string>("Seven")) << "a record without name takes the item's title";
}

TEST_F(LDGameTest, GamesWithoutStoreIdentifierAreNotLookedUp) {
    auto game = gameOf("org.example.a");
    bool called = false;
    game->loadStoreItemWithCompletionHandler([&](const Ref<SysStoreItem>& item, const Ref<SysError>& error) {
        called = true;
        EXPECT_FALSE(item);
        EXPECT_FALSE(error);
    });
    EXPECT_FALSE(game->storeItemLoadContext() && game->storeItemLoadContext()->request());
    ASSERT_TRUE(LDRunMainUntil([&] { return called; }));

    auto context = make<LDLoadStoreItemContext>();
    context->setGames({gameOf("org.example.a", 7), gameOf("org.example.b"), gameOf("org.example.c", 8)});
    std::optional<std::vector<Ref<SysStoreItem>>> items;
    context->setCompletionHandler([&](const auto& found, const Ref<SysError>&) { items = found; });
    context->start();
    EXPECT_EQ(context->games().size(), 2u);
    ASSERT_TRUE(LDRunMainUntil([&] { return items.has_value(); }));
    EXPECT_EQ(items->size(), 2u);

    bool emptyCalled = false;
    LDGame::loadStoreItemsForGamesWithCompletionHandler({}, [&](const auto& found, const Ref<SysError>& error) {
        emptyCalled = true;
        EXPECT_FALSE(found);
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return emptyCalled; }));
}

TEST_F(LDGameTest, InstalledAndDownloadingGames) {
    writeStoreFile("installed.json", SysDictionary{{"org.example.a", SysDictionary{}}});
    EXPECT_TRUE(gameOf("org.example.a")->isInstalled());
    EXPECT_FALSE(gameOf("org.example.b")->isInstalled());
    EXPECT_FALSE(make<LDGame>()->isInstalled());

    bool noticed = false;
    SysSubscription subscription = SysNotificationCenter::defaultCenter().addObserver(
        LDGameDownloadsStateDidChangeNotification, nullptr, [&](const SysNotification&) { noticed = true; });
    ASSERT_FALSE(gameOf("org.example.b", 8)->isDownloading());
    writeStoreFile("downloads.json", SysArray{SysDictionary{{"applicationIdentifier", 8}},
                                              SysDictionary{{"bundleIdentifier", "org.example.c"}}});
    EXPECT_TRUE(gameOf("org.example.b", 8)->isDownloading());
    EXPECT_TRUE(gameOf("org.example.c")->isDownloading());
    EXPECT_FALSE(gameOf("org.example.d", 9)->isDownloading());
    ASSERT_TRUE(LDRunMainUntil([&] { return noticed; }));
}

TEST(LDGameRecommendationTest, ARecommendationWithoutRecordHasAnEmptyGame) {
    auto recommendation = make<LDGameRecommendation>();
    ASSERT_TRUE(recommendation->game());
    EXPECT_FALSE(recommendation->game()->bundleIdentifier());
}

TEST_F(LDGameTest, ForgettingAGameNeedsNoSignInAndNamesItsBundle) {
    EXPECT_FALSE(make<LDRemoveGameDataRequest>()->authenticationRequired());
    bool called = false;
    LDGame::removeHistoryForGameWithBundleIdentifierCompletionHandler("org.example.gone",
                                                                      [&](const Ref<SysError>& error) {
                                                                          called = true;
                                                                          EXPECT_FALSE(error);
                                                                      });
    ASSERT_TRUE(LDRunMainUntil([&] { return called; }));
    EXPECT_EQ(sent(0).key(), "ld-remove-game");
    EXPECT_TRUE(LDSentBody(sent(0))["game"] == SysValue(SysDictionary{{"bundle-id", "org.example.gone"}}));
}

TEST_F(LDGameTest, TheLastScoresTimeScopeIsWeekWhenTheAnswerNamesNone) {
    struct Case {
        SysValue result;
        std::uint32_t scope;
    };
    const Case cases[] = {{SysDictionary{{"time-scope", 2}}, 2}, {SysDictionary{}, 1}, {SysValue("odd"), 1}};
    for (const auto& c : cases) {
        daemon->setScript([result = c.result](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            d.answer(r, resultAnswer(result));
        });
        auto request = make<LDGetLastScoreTimeScopeRequest>();
        bool done = false;
        request->setCompletionBlock([&](const Ref<LDResponse>&) { done = true; });
        request->send();
        ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
        EXPECT_EQ(request->timeScope(), c.scope);
    }
}

TEST_F(LDGameTest, RecentMatchesNameAnotherPlayerButNotTheLocalOne) {
    auto request = make<LDGetRecentMatchesDataRequest>();
    request->otherPlayer = LDLocalPlayer::localPlayer();
    EXPECT_FALSE(request->request()->contains("other-player-id"));
    request->otherPlayer = make<LDPlayer>(playerRecord("G:kim", "Kim"));
    EXPECT_TRUE((*request->request())["other-player-id"] == SysValue("G:kim"));
}

TEST_F(LDGameTest, FriendsWhoPlayedComeAsMatchesInThisGame) {
    auto match = LDRecentMatchInternal::internalRepresentation();
    match->playerID = "G:kim";
    daemon->setScript([match](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector{match}));
    });
    auto game = gameOf("org.example.a");
    std::optional<std::vector<Ref<LDGameMatch>>> matches;
    game->loadRecentFriendPlayersWithCompletionHandler(
        [&](const auto& found, const Ref<SysError>&) { matches = found; });
    ASSERT_TRUE(LDRunMainUntil([&] { return matches.has_value(); }));
    EXPECT_EQ(sent(0).key(), "ld-get-friends-who-played-game");
    ASSERT_EQ(matches->size(), 1u);
    EXPECT_EQ((*matches)[0]->playerID(), std::optional<std::string>("G:kim"));
    EXPECT_EQ((*matches)[0]->game(), game);
}

TEST_F(LDGameTest, MarkingRecommendationsNamesTheirGamesAndEngines) {
    auto named = LDGameRecommendationInternal::internalRepresentation();
    named->game = gameOf("org.example.a")->internal();
    named->engineID = "engine-1";
    std::vector recommendations{make<LDGameRecommendation>(named), make<LDGameRecommendation>()};
    bool completed = false;
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, LDAnswerOfError(3)); });
    LDGameRecommendation::markGameRecommendationsViewedComplete(recommendations, [&] { completed = true; });
    ASSERT_TRUE(LDRunMainUntil([&] { return completed; })) << "also after an error";
    EXPECT_EQ(sent(0).key(), "ld-viewed-game-recommendations");
    EXPECT_TRUE(LDSentBody(sent(0))["viewed-games"] ==
                SysValue(SysArray{
                    SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.a"}}}, {"engine-id", "engine-1"}}}))
        << "a recommendation whose game cannot be named is left out";

    auto request = make<LDMarkGameRecommendationsAsViewedDataRequest>();
    request->viewed = true;
    EXPECT_TRUE(request->request()->empty());
    request->recommendations = recommendations;
    request->viewed = false;
    EXPECT_TRUE(request->request()->contains("displayed-games"));
}
