// Game records: loads, the shared cache, ratings.

#include "players/support/LDBoardsFixture.h"

#include "ludora/players/LDGameRecord.h"

#include <cmath>

using namespace ludora;

namespace {

Ref<LDGame> gameOf(const char* bundle) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = bundle;
    return make<LDGame>(record);
}

Ref<LDGameRecordInternal> recordOf(const char* bundle, float rating) {
    auto record = LDGameRecordInternal::internalRepresentation();
    record->game = gameOf(bundle)->internal();
    record->rating = rating;
    record->lastPlayedDate = SysDate::now();
    return record;
}

} // namespace

class LDGameRecordTest : public LDBoardsTest {};

TEST_F(LDGameRecordTest, NoGamesAnswerNoneWithoutARequest) {
    bool called = false;
    LDGameRecord::loadGameRecordsForPlayerGamesWithCompletionHandler(nullptr, {},
                                                                     [&](const auto& records, const auto& error) {
                                                                         called = true;
                                                                         EXPECT_FALSE(records);
                                                                         EXPECT_FALSE(error);
                                                                     });
    EXPECT_FALSE(called) << "on the main queue, later";
    ASSERT_TRUE(LDRunMainUntil([&] { return called; }));
    EXPECT_TRUE(daemon->requests().empty());
}

TEST_F(LDGameRecordTest, EveryGameAskedGetsARecordInTheCallersOrder) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector{recordOf("org.example.load-b", 3.5f)}));
    });
    auto a = gameOf("org.example.load-a");
    auto b = gameOf("org.example.load-b");
    std::optional<std::vector<Ref<LDGameRecord>>> loaded;
    LDGameRecord::loadGameRecordsForPlayerGamesWithCompletionHandler(
        nullptr, {a, b, a}, [&](const auto& records, const auto&) { loaded = records; });
    ASSERT_TRUE(LDRunMainUntil([&] { return loaded.has_value(); }));
    EXPECT_EQ(LDSentBody(sent(0))["games-played"].array()->size(), 2u) << "each game once";
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ((*loaded)[0]->game(), a);
    EXPECT_FALSE((*loaded)[0]->played()) << "the service had no record of it";
    EXPECT_EQ((*loaded)[1]->game(), b);
    EXPECT_FLOAT_EQ((*loaded)[1]->rating(), 3.5f);
    EXPECT_TRUE((*loaded)[1]->played());

    auto cache = LDGameRecord::internalRepresentationCache().objectForKey<LDGameRecordInternal>(
        LDGameRecord::cacheKeyForPlayerGame(nullptr, b));
    EXPECT_EQ(cache, (*loaded)[1]->internal()) << "found records are shared";
    EXPECT_FALSE(
        LDGameRecord::internalRepresentationCache().objectForKey(LDGameRecord::cacheKeyForPlayerGame(nullptr, a)))
        << "the empty one is not";
}

TEST_F(LDGameRecordTest, AFailedLoadOfOneRecordAnswersNoneWithTheError) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, LDAnswerOfError(3)); });
    bool called = false;
    LDGameRecord::loadGameRecordForPlayerGameWithCompletionHandler(
        nullptr, gameOf("org.example.fail"), [&](const Ref<LDGameRecord>& record, const Ref<SysError>& error) {
            called = true;
            EXPECT_FALSE(record);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), 3);
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return called; }));
}

TEST_F(LDGameRecordTest, AnUncachedRecordStartsEmptyForItsGame) {
    auto game = gameOf("org.example.fresh");
    auto record = LDGameRecord::gameRecordForPlayerGame(nullptr, game);
    EXPECT_EQ(record->internal()->game, game->internal());
    EXPECT_FALSE(record->played());
    EXPECT_EQ(LDGameRecord::internalRepresentationForPlayerGame(nullptr, game), record->internal());
}

TEST_F(LDGameRecordTest, RatingsOutsideZeroToFiveAreRefusedAtOnce) {
    auto record = make<LDGameRecord>(recordOf("org.example.rate", 2.0f), nullptr, gameOf("org.example.rate"));
    for (float bad : {5.01f, -0.5f, std::nanf("")}) {
        std::int64_t code = 0;
        record->submitRatingWithCompletionHandler(
            bad, [&](const Ref<SysError>& error) { code = error ? error->code() : -1; });
        EXPECT_EQ(code, 17) << bad;
    }
    EXPECT_TRUE(daemon->requests().empty());
    EXPECT_FLOAT_EQ(record->rating(), 2.0f);
}

TEST_F(LDGameRecordTest, ARefusedRatingIsRolledBack) {
    holdRequests();
    auto record = make<LDGameRecord>(recordOf("org.example.rate", 2.0f), nullptr, gameOf("org.example.rate"));
    std::vector<std::int64_t> codes;
    record->submitRatingWithCompletionHandler(
        5.0f, [&](const Ref<SysError>& error) { codes.push_back(error ? error->code() : 0); });
    EXPECT_FLOAT_EQ(record->rating(), 5.0f) << "shown at once";
    ASSERT_TRUE(daemon->waitForRequests(1));
    EXPECT_TRUE(LDSentBody(sent(0))["rating"] == SysValue(5.0));
    daemon->answer(sent(0), LDAnswerOfError(3));
    ASSERT_TRUE(LDRunMainUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes[0], 3);
    EXPECT_FLOAT_EQ(record->rating(), 2.0f);

    record->submitRatingWithCompletionHandler(
        0.0f, [&](const Ref<SysError>& error) { codes.push_back(error ? error->code() : 0); });
    ASSERT_TRUE(daemon->waitForRequests(2));
    daemon->answer(sent(1), LDResponse::response());
    ASSERT_TRUE(LDRunMainUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes[1], 0);
    EXPECT_FLOAT_EQ(record->rating(), 0.0f);
}

TEST_F(LDGameRecordTest, ARefreshAsksOncePerPlayerAndReportsTheFirstError) {
    holdRequests();
    auto game = gameOf("org.example.shared");
    auto other = gameOf("org.example.other");
    auto kim = make<LDPlayer>(playerRecord("G:kim", "Kim"));
    auto lee = make<LDPlayer>(playerRecord("G:lee", "Lee"));
    auto kimsRecord = recordOf("org.example.shared", 1.0f);
    std::vector records{make<LDGameRecord>(kimsRecord, kim, game), make<LDGameRecord>(nullptr, kim, other),
                        make<LDGameRecord>(recordOf("org.example.shared", 2.0f), lee, game)};
    Ref<LDGameRecordInternal> keptOther = records[1]->internal();
    int calls = 0;
    std::int64_t code = 0;
    LDGameRecord::updateGameRecordsWithCompletionHandlerAndError(records, [&](const Ref<SysError>& error) {
        ++calls;
        code = error ? error->code() : 0;
    });
    ASSERT_TRUE(daemon->waitForRequests(2));
    auto first = sent(0);
    auto second = sent(1);
    bool kimFirst = LDSentBody(first)["friend-player-id"] == SysValue("G:kim");
    auto kimsRequest = kimFirst ? first : second;
    auto leesRequest = kimFirst ? second : first;
    EXPECT_EQ(LDSentBody(kimsRequest)["games-played"].array()->size(), 2u);

    // Kim's answer fails but still carries one record; Lee's succeeds later.
    daemon->answer(kimsRequest, LDAnswerOfRecords(std::vector{recordOf("org.example.shared", 4.0f)}, 3));
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_EQ(calls, 0);
    daemon->answer(leesRequest, LDAnswerOfRecords(std::vector{recordOf("org.example.shared", 5.0f)}));
    ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, 3) << "one player's failure is not lost behind another's success";
    EXPECT_FLOAT_EQ(records[0]->rating(), 4.0f);
    EXPECT_EQ(records[1]->internal(), keptOther) << "a record that the answer did not return stays";
    EXPECT_FLOAT_EQ(records[2]->rating(), 5.0f);
    EXPECT_TRUE(records[0]->isEqual(*make<LDGameRecord>(nullptr, kim, gameOf("org.example.shared"))));
    EXPECT_EQ(records[0]->hash(), make<LDGameRecord>(nullptr, kim, gameOf("org.example.shared"))->hash());
    EXPECT_FALSE(records[0]->isEqual(*records[2]));
}
