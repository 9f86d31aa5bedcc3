// The turn-based requests: their keys and bodies, and what they read out of the answers.

#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/multiplayer/requests/LDAcceptTurnBasedMatchInviteRequest.h"
#include "ludora/multiplayer/requests/LDCompleteTurnBasedGameDataRequest.h"
#include "ludora/multiplayer/requests/LDCreateTurnBasedMatchDataRequest.h"
#include "ludora/multiplayer/requests/LDDeclineTurnBasedMatchInviteRequest.h"
#include "ludora/multiplayer/requests/LDGetAcceptedTurnBasedEventDataRequest.h"
#include "ludora/multiplayer/requests/LDGetTurnBasedGameDataRequest.h"
#include "ludora/multiplayer/requests/LDGetTurnBasedGameWithDetailsDataRequest.h"
#include "ludora/multiplayer/requests/LDGetTurnBasedMatchesInfoDataRequest.h"
#include "ludora/multiplayer/requests/LDRemoveTurnBasedMatchRequest.h"
#include "ludora/multiplayer/requests/LDResignTurnBasedGameDataRequest.h"
#include "ludora/multiplayer/requests/LDSubmitTurnBasedGameTurnDataRequest.h"

using namespace ludora;

namespace {

/// Three seats: a done player, an invited one, and an open seat without a player.
Ref<LDTurnBasedMatch> threeSeats() {
    return LDMatchOf("S1", {{"G:a", "Inactive", 3}, {"G:b", "Invited"}, {std::nullopt, "Matching"}}, 1);
}

SysDictionary playerEntry(const char* id, const char* status, int outcome) {
    return {{"player-id", id}, {"player-status", status}, {"player-status-code", outcome}};
}

} // namespace

TEST(LDTurnBasedRequests, KeysAndBodiesFollowTheCatalogue) {
    auto create = make<LDCreateTurnBasedMatchDataRequest>();
    create->criteria = {7, 2, 4};
    auto invite = make<LDCreateTurnBasedMatchDataRequest>();
    invite->playersToInvite = {"G:x", "G:y"};
    invite->inviteMessageDictionary = {{"G:y", "come"}};
    auto accept = make<LDAcceptTurnBasedMatchInviteRequest>();
    accept->sessionID = "S1";
    auto decline = make<LDDeclineTurnBasedMatchInviteRequest>();
    decline->sessionID = "S1";
    auto remove = make<LDRemoveTurnBasedMatchRequest>();
    auto info = make<LDGetTurnBasedMatchesInfoDataRequest>();
    info->matchIDs = {"S1", "S2"};
    auto data = make<LDGetTurnBasedGameDataRequest>();
    data->match = threeSeats();
    auto details = make<LDGetTurnBasedGameWithDetailsDataRequest>();
    details->sessionID = "S2";
    auto resign = make<LDResignTurnBasedGameDataRequest>();
    resign->match = threeSeats();
    resign->outcome = 0x00010003;
    auto complete = make<LDCompleteTurnBasedGameDataRequest>();
    complete->match = threeSeats();

    struct Case {
        Ref<LDDataRequest> request;
        const char* key;
        std::optional<SysDictionary> body;
    };
    const Case cases[] = {
        {create, "ld-tb-create-session",
         SysDictionary{
             {"bucket-id", std::uint64_t{7}}, {"min-players", 2u}, {"max-players", 4u}, {"invites", SysArray{}}}},
        {invite, "ld-tb-create-session",
         SysDictionary{{"bucket-id", std::uint64_t{0}},
                       {"min-players", 2u},
                       {"max-players", 2u},
                       {"invites", SysArray{SysDictionary{{"player-id", "G:x"}},
                                            SysDictionary{{"player-id", "G:y"}, {"invite-message", "come"}}}}}},
        {accept, "ld-tb-accept", SysDictionary{{"session-id", "S1"}}},
        {decline, "ld-tb-decline", SysDictionary{{"session-id", "S1"}}},
        {remove, "ld-tb-remove-session", SysDictionary{}},
        {make<LDGetTurnBasedMatchesDataRequest>(), "ld-tb-find-sessions", SysDictionary{}},
        {info, "ld-tb-get-session", SysDictionary{{"session-ids", SysArray{"S1", "S2"}}, {"get-game-state", 0}}},
        {data, "ld-tb-get-session", SysDictionary{{"session-ids", SysArray{"S1"}}, {"get-game-state", 1}}},
        {details, "ld-tb-get-session", SysDictionary{{"session-ids", SysArray{"S2"}}, {"get-game-state", 1}}},
        {resign, "ld-tb-resign", SysDictionary{{"session-id", "S1"}, {"player-status-code", 0x00010003}}},
        {complete, "ld-tb-complete",
         SysDictionary{{"session-id", "S1"},
                       {"current-turn-number", 3},
                       {"reason", "Game Over"},
                       {"completion-message", ""},
                       {"game-state", SysData()},
                       {"players", SysArray{playerEntry("G:a", "Inactive", 3), playerEntry("G:b", "Inactive", 0)}}}},
        {make<LDGetAcceptedTurnBasedEventDataRequest>(), "ld-get-accepted-turnbased-event", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request->key(), c.key);
        auto body = c.request->request();
        ASSERT_EQ(body.has_value(), c.body.has_value()) << c.key;
        if (body) {
            EXPECT_EQ(SysValue(*body), SysValue(*c.body)) << c.key << ": " << SysDescribe(*body);
        }
        EXPECT_TRUE(c.request->authenticationRequired()) << c.key;
        EXPECT_FALSE(c.request->shouldProcessInBackground()) << c.key;
    }
}

TEST(LDTurnBasedRequests, ATurnCarriesTheWholeMatchAfterIt) {
    auto match = threeSeats();
    auto request = make<LDSubmitTurnBasedGameTurnDataRequest>();
    request->match = match;
    auto body = *request->request();
    EXPECT_EQ(*body["session-id"].string(), "S1");
    EXPECT_EQ(body["next-turn-on-slot"].int64Value(), 1);
    EXPECT_EQ(body["current-turn-number"].int64Value(), 3);
    EXPECT_GT(body["turn-at"].int64Value(), 1700000000000) << "milliseconds since 1970";
    EXPECT_EQ(*body["game-state"].data(), SysData()) << "no data is empty data";
    EXPECT_EQ(*body["turn-message"].string(), "");
    // The open seat has no player and is left out; the done one is "Inactive", the invited one "Invited".
    EXPECT_EQ(body["players"], SysValue(SysArray{playerEntry("G:a", "Inactive", 3), playerEntry("G:b", "Invited", 0)}));

    match->setMessage("hello");
    match->setCurrentParticipant(match->participants()[0]);
    auto again = *request->request();
    EXPECT_EQ(again["next-turn-on-slot"].int64Value(), 0);
    EXPECT_EQ(*again["turn-message"].string(), "hello");
}

class LDTurnBasedAnswersTest : public LDTurnBasedTest {};

TEST_F(LDTurnBasedAnswersTest, TwoRecordsMakeNoSingleMatchButReplaceTheRecordOfAReload) {
    auto first = LDMatchRecord("S1", {{"G:me"}, {"G:b"}});
    auto second = LDMatchRecord("S2", {{"G:me"}});
    daemon->setScript([&](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector{first, second}));
    });
    auto details = make<LDGetTurnBasedGameWithDetailsDataRequest>();
    details->sessionID = "S1";
    auto reload = make<LDGetTurnBasedGameDataRequest>();
    reload->match = LDMatchOf("S1", {{"G:me"}});
    int answered = 0;
    for (Ref<LDDataRequest> request : std::initializer_list<Ref<LDDataRequest>>{details, reload}) {
        request->setCompletionBlock([&](const Ref<LDResponse>&) { ++answered; });
        request->send();
    }
    ASSERT_TRUE(LDRunMainUntil([&] { return answered == 2; }));
    EXPECT_FALSE(details->match);
    EXPECT_EQ(reload->match->matchID(), "S1");
    EXPECT_EQ(reload->match->participants().size(), 2u) << "the first record, with its two seats";
    EXPECT_EQ(reload->matches.size(), 2u);
}

TEST_F(LDTurnBasedAnswersTest, AnEventWithoutCommandLeavesItAbsent) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, resultAnswer(SysDictionary{{"match-id", "S9"}}));
    });
    auto request = make<LDGetAcceptedTurnBasedEventDataRequest>();
    bool done = false;
    request->setCompletionBlock([&](const Ref<LDResponse>&) { done = true; });
    request->send();
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(request->matchID, "S9");
    EXPECT_FALSE(request->command);
    EXPECT_FALSE(sent(0).body.size()) << "the event request has no body";
}
