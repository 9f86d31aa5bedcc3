// Turn-based matches on the service: seats, turns and who may take them, invitations, endings, the
// events each player is told of, and what survives a restart.

#include "ArenetThreePlayers.h"

#include "arenet/ArenetCall.h"

#include <gtest/gtest.h>

#include <functional>

namespace ludora::arenet::test {
namespace {

// Plays turn-based matches through the public operations of a live service, with Ann, Bob and Carl
// each calling from a device of their own. The helpers build request bodies, create or join a
// match, load it back and empty a player's event queue. A test drives a match to some point, then
// checks the stored record and the events the others received. Seats count from 0 with the creator
// in seat 0, and a turn must carry the match's present turn number. Reading events removes them,
// so a test that checks for exact events first drains whatever the set-up left behind.
class ArenetTurnBasedTest : public ArenetThreePlayersTest {
protected:
    // The smallest and largest player counts are the same, so a match has exactly `seats` seats.
    // Invitees take the seats after the creator in list order: with Bob and then Carl invited, Bob
    // has seat 1 and Carl seat 2.
    static SysDictionary createBody(int seats, SysArray invites = {}) {
        return {{"bucket-id", 0u}, {"min-players", seats}, {"max-players", seats}, {"invites", std::move(invites)}};
    }
    // The same operation either opens a new match or joins one that waits on an open seat, so the
    // identifier may belong to another player's match. A refused call records a failure and gives
    // an empty string, which callers can test.
    std::string create(ArenetTestDevice& device, int seats, SysArray invites = {}) {
        auto reply = device.call("ld-tb-create-session", createBody(seats, std::move(invites)));
        EXPECT_EQ(reply.status(), 0) << SysDescribe(reply.answer);
        const SysValue* identifier = reply.result()["session-id"];
        return identifier && identifier->string() ? *identifier->string() : std::string();
    }
    /// The match as `device` loads it, with its data.
    SysValue load(ArenetTestDevice& device, const std::string& session) {
        auto reply =
            device.call("ld-tb-get-session", SysDictionary{{"session-ids", SysArray{session}}, {"get-game-state", 1}});
        // The array belongs to `reply`, which is why the reply is kept in a variable while the
        // record is read. A refusal, or any count other than one record, gives the null value.
        const SysArray* records = reply.result().array();
        return records && records->size() == 1 ? records->front() : SysValue();
    }
    // `turnNumber` is the number of the turn being played, not of the one to come, and `next` is
    // the seat that receives the turn. In a fresh match, (0, 1, "A1") plays turn 0 and hands turn
    // 1 to seat 1.
    static SysDictionary turnBody(const std::string& session, int turnNumber, int next, const std::string& data,
                                  SysArray players = {}) {
        return {{"session-id", session},
                {"current-turn-number", turnNumber},
                {"next-turn-on-slot", next},
                {"turn-at", 0},
                {"game-state", SysData(data.data(), data.size())},
                {"turn-message", "moved"},
                {"players", std::move(players)}};
    }
    // One entry of the players list sent with a turn or an ending. A player reported as "Inactive"
    // needs an outcome other than 0, or the service refuses the whole call.
    static SysDictionary player(const std::string& id, const char* status, int outcome) {
        return {{"player-id", id}, {"player-status", status}, {"player-status-code", outcome}};
    }
    /// The events waiting for `device`, taken off its queue, as (match, command).
    std::vector<std::pair<std::string, std::int64_t>> events(ArenetTestDevice& device) {
        std::vector<std::pair<std::string, std::int64_t>> taken;
        // The bound ends the loop even if the queue never empties. Without it, a service that kept
        // answering the same event would hang the test.
        for (int guard = 0; guard < 20; ++guard) {
            auto reply = device.call("ld-get-accepted-turnbased-event");
            EXPECT_EQ(reply.status(), 0);
            if (reply.result().isNull())
                break;
            taken.emplace_back(*reply.result()["match-id"]->string(), reply.result()["command"]->int64Value());
        }
        return taken;
    }
    // The match must be a loaded record that has this seat, because nothing is checked before it
    // is read.
    static std::string seatStatus(const SysValue& match, std::size_t slot) {
        return *(*match["participants"]->array())[slot]["status"]->string();
    }
    // A refused call and a player without matches both give an empty list. The records name the
    // match "sessionID", unlike the "session-id" that a create answers.
    static std::vector<std::string> listed(ArenetTestDevice& device) {
        std::vector<std::string> sessions;
        auto reply = device.call("ld-tb-find-sessions", SysDictionary{});
        if (const SysArray* records = reply.result().array())
            for (const SysValue& record : *records)
                sessions.push_back(*record["sessionID"]->string());
        return sessions;
    }

    /// Ann's two-seat match that Bob has joined: Ann moved with "A1", and it is Bob's turn (number 1).
    std::string joinedMatch() {
        // The order matters: Ann has to move before Bob searches. Until then the match waits on
        // her own seat, and Bob's search would open a second match instead of joining this one.
        std::string session = create(ann, 2);
        EXPECT_EQ(ann.call("ld-tb-turn", turnBody(session, 0, 1, "A1")).status(), 0);
        EXPECT_EQ(create(bob, 2), session) << "Bob's search takes the open seat";
        return session;
    }
};

// A search joins a match only when the seat whose turn it is stands open. The test searches once
// before Ann's move and once after it, with the same seat count both times.
TEST_F(ArenetTurnBasedTest, ASearchTakesTheOpenSeatWhoseTurnItIsAndSeesTheData) {
    std::string session = create(ann, 2);
    SysValue fresh = load(ann, session);
    EXPECT_EQ(*fresh["status"]->string(), "Matching");
    EXPECT_EQ(fresh["currentParticipant"]->int64Value(), 0);
    const SysValue& open = (*fresh["participants"]->array())[1];
    EXPECT_EQ(*open["status"]->string(), "Matching");
    EXPECT_EQ(open["playerID"], nullptr) << "an open seat has no player, not an empty one";
    EXPECT_EQ(*open["sessionID"]->string(), session);
    // Before Ann has moved, her match waits on her, not on a seat: Carl gets a match of his own.
    std::string carls = create(carl, 2);
    EXPECT_NE(carls, session);

    // Turn 0 passes to the open seat 1, which is what makes the match available to Bob's search.
    ASSERT_EQ(ann.call("ld-tb-turn", turnBody(session, 0, 1, "A1")).status(), 0);
    EXPECT_EQ(create(bob, 2), session);
    SysValue joined = load(bob, session);
    EXPECT_EQ(*joined["status"]->string(), "Active");
    EXPECT_EQ(*(*joined["participants"]->array())[1]["playerID"]->string(), bobID);
    EXPECT_EQ(*joined["matchData"]->data(), SysData(std::string("A1").data(), 2));
    EXPECT_EQ(joined["turnNumber"]->int64Value(), 1);
    // Ann has made the only move so far, so her seat's date and the match's date must be the same.
    EXPECT_EQ(*(*joined["participants"]->array())[0]["lastTurnDate"]->date(), *joined["lastTurnDate"]->date());
    // A match without its data when not asked for; and never for someone outside it.
    auto plain =
        bob.call("ld-tb-get-session", SysDictionary{{"session-ids", SysArray{session}}, {"get-game-state", 0}});
    EXPECT_EQ(plain.result().array()->front()["matchData"], nullptr);
    // Carl has no seat in this match, so the call itself fails instead of answering an empty list.
    EXPECT_NE(carl.call("ld-tb-get-session", SysDictionary{{"session-ids", SysArray{session}}}).status(), 0);
    // A different seat count is another group.
    EXPECT_NE(create(carl, 3), carls);
}

// The legal call at this point is Bob playing turn 1 and passing to seat 0. The table departs from
// it in different ways, and the test ends by making that very move to show that it was still open.
TEST_F(ArenetTurnBasedTest, OnlyTheCurrentPlayerMovesAndOnlyWithTheMatchesTurnNumber) {
    std::string session = joinedMatch();
    // This is 71,680 bytes, more than a match may hold as its data.
    std::string big(70 * 1024, 'x');
    struct Case {
        const char* what;
        ArenetTestDevice* device;
        const char* key;
        SysDictionary body;
    };
    // The accept comes from Ann, who created the match, and the decline from Bob, who joined by
    // search: both have seats, but neither was invited. The resignation carries a code that is not
    // 0, so a code is not accepted just for being nonzero.
    const Case refused[] = {
        {"not the current player", &ann, "ld-tb-turn", turnBody(session, 1, 0, "A2")},
        {"a stale turn number", &bob, "ld-tb-turn", turnBody(session, 0, 0, "B1")},
        {"a seat that does not exist", &bob, "ld-tb-turn", turnBody(session, 1, 2, "B1")},
        {"someone outside the match", &carl, "ld-tb-turn", turnBody(session, 1, 0, "C1")},
        {"data beyond the bound", &bob, "ld-tb-turn", turnBody(session, 1, 0, big)},
        {"a quit without an outcome", &bob, "ld-tb-turn",
         turnBody(session, 1, 0, "B1", {player(bobID, "Inactive", 0)})},
        {"an ending by a player who is not current",
         &ann,
         "ld-tb-complete",
         {{"session-id", session}, {"current-turn-number", 1}, {"players", SysArray{player(annID, "Inactive", 2)}}}},
        {"an ending without every outcome",
         &bob,
         "ld-tb-complete",
         {{"session-id", session}, {"current-turn-number", 1}, {"players", SysArray{player(annID, "Inactive", 0)}}}},
        {"an accept without an invitation", &ann, "ld-tb-accept", {{"session-id", session}}},
        {"a decline without an invitation", &bob, "ld-tb-decline", {{"session-id", session}}},
        {"a resignation without a done outcome",
         &ann,
         "ld-tb-resign",
         {{"session-id", session}, {"player-status-code", 0x00FF0000}}},
        {"an unknown match", &bob, "ld-tb-turn", turnBody("no-such-session", 1, 0, "B1")},
    };
    // The exact status is compared, so a call that failed for some other reason would not pass as
    // the expected refusal.
    for (const Case& c : refused)
        EXPECT_EQ(c.device->call(c.key, c.body).status(), ArenetStatus::InvalidParameter) << c.what;
    // A refused call must leave no trace: turn number, current seat and data are as Ann's move
    // left them, and the rejected quit has not closed Bob's seat.
    SysValue unchanged = load(bob, session);
    EXPECT_EQ(unchanged["turnNumber"]->int64Value(), 1);
    EXPECT_EQ(unchanged["currentParticipant"]->int64Value(), 1);
    EXPECT_EQ(*unchanged["matchData"]->data(), SysData(std::string("A1").data(), 2));
    EXPECT_EQ(seatStatus(unchanged, 1), "Active");

    // Empties Ann's queue, so that the next reading can hold only what Bob's move causes.
    events(ann);
    ASSERT_EQ(bob.call("ld-tb-turn", turnBody(session, 1, 0, "B1")).status(), 0);
    EXPECT_EQ(events(ann), (std::vector<std::pair<std::string, std::int64_t>>{{session, 81}}));
    EXPECT_TRUE(events(bob).empty()) << "the mover is not told of its own turn";
}

// A turn carries the sender's own view of the players, which may be older than the service's. The
// service must not let that view reopen a seat that has been given up.
TEST_F(ArenetTurnBasedTest, StalePlayersNeverReviveAResignedParticipant) {
    std::string session = create(ann, 3, {SysDictionary{{"player-id", bobID}}, SysDictionary{{"player-id", carlID}}});
    // Both invitees accept while seat 0 is still current, so the accept operation does not wait
    // for the invited seat's turn.
    ASSERT_EQ(bob.call("ld-tb-accept", SysDictionary{{"session-id", session}}).status(), 0);
    ASSERT_EQ(carl.call("ld-tb-accept", SysDictionary{{"session-id", session}}).status(), 0);
    ASSERT_EQ(ann.call("ld-tb-turn", turnBody(session, 0, 1, "A1")).status(), 0);
    // Carl resigns while the turn is Bob's. That does not use up a turn: Bob still plays number 1
    // below.
    ASSERT_EQ(carl.call("ld-tb-resign", SysDictionary{{"session-id", session}, {"player-status-code", 3}}).status(), 0);
    // Bob's copy still shows Carl active: the turn cannot go to Carl, and naming him active changes nothing.
    SysArray stale{player(annID, "Active", 0), player(bobID, "Active", 0), player(carlID, "Active", 0)};
    // Seat 2 is closed, so it cannot receive the turn. The refusal leaves turn 1 unplayed, and the
    // next call repeats it with the same list but passes to seat 0.
    EXPECT_NE(bob.call("ld-tb-turn", turnBody(session, 1, 2, "B1", stale)).status(), 0);
    ASSERT_EQ(bob.call("ld-tb-turn", turnBody(session, 1, 0, "B1", stale)).status(), 0);
    SysValue match = load(ann, session);
    EXPECT_EQ(seatStatus(match, 2), "Inactive");
    // The outcome Carl resigned with is still there, although Bob's list gave him 0.
    EXPECT_EQ((*match["participants"]->array())[2]["matchOutcome"]->int64Value(), 3);
    // Ann and Bob both still play, so one resignation out of three seats does not end the match.
    EXPECT_EQ(*match["status"]->string(), "Active");
}

TEST_F(ArenetTurnBasedTest, AQuitInTurnThatLeavesOnePlayerEndsTheMatch) {
    std::string session = joinedMatch();
    events(ann);
    // Bob lists himself as inactive with outcome 1, which makes this turn a quit. It names seat 0
    // as next, but with only Ann left the match ends instead of passing on.
    ASSERT_EQ(bob.call("ld-tb-turn", turnBody(session, 1, 0, "B1", {player(bobID, "Inactive", 1)})).status(), 0);
    SysValue match = load(ann, session);
    EXPECT_EQ(*match["status"]->string(), "Complete");
    // A finished match has no current seat, which is stored as -1.
    EXPECT_EQ(match["currentParticipant"]->int64Value(), -1);
    // Ann never quit, yet the end of the match closes her seat too.
    EXPECT_EQ(seatStatus(match, 0), "Inactive");
    EXPECT_EQ(seatStatus(match, 1), "Inactive");
    // One event with command 82 tells her of the end, and no 81 comes for the turn that named her
    // seat.
    EXPECT_EQ(events(ann), (std::vector<std::pair<std::string, std::int64_t>>{{session, 82}}));
}

// The seat is reserved for the invitee from the start, but the match enters the invitee's list and
// raises an event only when the turn reaches that seat.
TEST_F(ArenetTurnBasedTest, AnInvitationShowsOnceItsSeatIsCurrentAndADeclineMovesTheTurnOnOrEndsTheMatch) {
    // Two invitees: Bob declines when the turn reaches him, and it goes on to Carl.
    std::string three = create(
        ann, 3,
        {SysDictionary{{"player-id", bobID}, {"invite-message", "play?"}}, SysDictionary{{"player-id", carlID}}});
    SysValue invited = load(ann, three);
    EXPECT_EQ(seatStatus(invited, 1), "Invited");
    EXPECT_EQ(*(*invited["participants"]->array())[1]["invitedBy"]->string(), annID);
    EXPECT_EQ(*(*invited["participants"]->array())[1]["inviteMessage"]->string(), "play?");
    EXPECT_TRUE(listed(bob).empty()) << "not Bob's turn yet";
    ASSERT_EQ(ann.call("ld-tb-turn", turnBody(three, 0, 1, "A1")).status(), 0);
    EXPECT_EQ(listed(bob), std::vector<std::string>{three});
    EXPECT_EQ(events(bob), (std::vector<std::pair<std::string, std::int64_t>>{{three, 81}}));
    // The turn number is right and Bob's seat is current, so the unanswered invitation is all that
    // stands in the way.
    EXPECT_NE(bob.call("ld-tb-turn", turnBody(three, 1, 2, "B1")).status(), 0) << "accept first";
    ASSERT_EQ(bob.call("ld-tb-decline", SysDictionary{{"session-id", three}}).status(), 0);
    EXPECT_TRUE(listed(bob).empty()) << "a declined match leaves the list";
    SysValue moved = load(ann, three);
    // The decline hands the turn from seat 1 to seat 2, and Ann need not act. She and Carl remain,
    // so the match stays active.
    EXPECT_EQ(moved["currentParticipant"]->int64Value(), 2);
    EXPECT_EQ(*moved["status"]->string(), "Active");
    // Carl gets the same command 81 as after an ordinary move, although it was a decline that
    // passed him the turn.
    EXPECT_EQ(events(carl), (std::vector<std::pair<std::string, std::int64_t>>{{three, 81}}));

    // One invitee who declines: nobody is left to play with Ann.
    std::string two = create(ann, 2, {SysDictionary{{"player-id", bobID}}});
    ASSERT_EQ(ann.call("ld-tb-turn", turnBody(two, 0, 1, "A1")).status(), 0);
    events(ann);
    ASSERT_EQ(bob.call("ld-tb-decline", SysDictionary{{"session-id", two}}).status(), 0);
    EXPECT_EQ(*load(ann, two)["status"]->string(), "Complete");
    EXPECT_EQ(events(ann), (std::vector<std::pair<std::string, std::int64_t>>{{two, 82}}));
}

// An invitation can also be answered through a separate operation. A yes only queues an event that
// asks the game to accept, while a no declines the seat at once.
TEST_F(ArenetTurnBasedTest, AnInvitationAnsweredOutsideTheGameIsAcceptedByTheGameOrDeclined) {
    auto pending = [](ArenetTestDevice& device) {
        std::vector<std::string> identifiers;
        SysValue listed = device.call("ld-get-pending-invitations").result(); // kept: the loop reads into it
        // The array is read without a check, so a player with no invitations must still get an
        // empty array and not a missing result.
        for (const SysValue& entry : *listed.array())
            identifiers.push_back(*entry["invite-id"]->string());
        return identifiers;
    };
    // The invitation has no identifier of its own: the match's identifier serves as "invite-id".
    auto answer = [](ArenetTestDevice& device, const std::string& session, bool accept) {
        return device.call("ld-answer-invitation", SysDictionary{{"invite-id", session}, {"accept", accept}}).status();
    };
    std::string three = create(
        ann, 3,
        {SysDictionary{{"player-id", bobID}, {"invite-message", "play?"}}, SysDictionary{{"player-id", carlID}}});
    EXPECT_TRUE(pending(bob).empty()) << "not shown before its seat is current";
    EXPECT_NE(answer(bob, three, true), 0);
    ASSERT_EQ(ann.call("ld-tb-turn", turnBody(three, 0, 1, "A1")).status(), 0);
    // `auto` makes a copy here. The reply is a temporary that is gone after this statement, and
    // `entry` below refers into the copy.
    auto listedForBob = bob.call("ld-get-pending-invitations").result();
    ASSERT_EQ(listedForBob.array()->size(), 1u);
    const SysValue& entry = listedForBob.array()->front();
    EXPECT_EQ(*entry["invite-id"]->string(), three);
    EXPECT_EQ(*entry["player-id"]->string(), annID);
    EXPECT_EQ(*entry["message"]->string(), "play?");
    EXPECT_EQ(*entry["bundle-id"]->string(), "org.example.tiles");
    // Carl is invited to seat 2 of this match, while the turn is at seat 1.
    EXPECT_NE(answer(carl, three, true), 0) << "only the invited player answers";
    // Takes off the 81 that Ann's move queued for Bob, so that the 80 from his yes stands alone
    // below.
    events(bob);

    // The user's yes becomes event 80, which makes the game accept on its own; the invitation then waits no more.
    ASSERT_EQ(answer(bob, three, true), 0);
    EXPECT_TRUE(pending(bob).empty());
    EXPECT_NE(answer(bob, three, true), 0) << "answered once";
    EXPECT_EQ(seatStatus(load(ann, three), 1), "Invited") << "the game accepts, not the answer";
    EXPECT_EQ(events(bob), (std::vector<std::pair<std::string, std::int64_t>>{{three, 80}}));
    EXPECT_TRUE(pending(bob).empty()) << "nor once the game has taken the event, before its accept arrives";
    // This accept is what changes the seat: it stayed "Invited" through the yes and through the
    // taking of event 80.
    ASSERT_EQ(bob.call("ld-tb-accept", SysDictionary{{"session-id", three}}).status(), 0);
    EXPECT_EQ(seatStatus(load(ann, three), 1), "Active");

    // A no declines the seat as the game's own decline does: a two-seat match with nobody left ends.
    std::string two = create(ann, 2, {SysDictionary{{"player-id", carlID}}});
    ASSERT_EQ(ann.call("ld-tb-turn", turnBody(two, 0, 1, "A1")).status(), 0);
    events(ann);
    // Ann's move queued an 81 for Carl as well. It has to go before the check that his no leaves
    // him no event.
    events(carl);
    ASSERT_EQ(answer(carl, two, false), 0);
    // The seat remains "Declined" after the match is complete, so the record still shows how it
    // was left.
    EXPECT_EQ(seatStatus(load(ann, two), 1), "Declined");
    EXPECT_EQ(*load(ann, two)["status"]->string(), "Complete");
    EXPECT_EQ(events(ann), (std::vector<std::pair<std::string, std::int64_t>>{{two, 82}}));
    EXPECT_TRUE(events(carl).empty()) << "no event 80 for a no";
}

TEST_F(ArenetTurnBasedTest, EndingStoresEveryOutcomeTellsTheOthersAndRemovingHidesItForTheCallerAlone) {
    std::string session = joinedMatch();
    events(ann);
    // Bob may end the match because turn 1 is his, and he has to give an outcome for both players:
    // 3 for Ann and 2 for himself.
    auto end =
        bob.call("ld-tb-complete",
                 SysDictionary{{"session-id", session},
                               {"current-turn-number", 1},
                               {"reason", "Game Over"},
                               {"completion-message", "good game"},
                               {"game-state", SysData(std::string("end").data(), 3)},
                               {"players", SysArray{player(annID, "Inactive", 3), player(bobID, "Inactive", 2)}}});
    ASSERT_EQ(end.status(), 0);
    SysValue match = load(ann, session);
    EXPECT_EQ(*match["status"]->string(), "Complete");
    EXPECT_EQ(*match["message"]->string(), "good game");
    EXPECT_EQ(*match["reason"]->string(), "Game Over");
    EXPECT_EQ((*match["participants"]->array())[0]["matchOutcome"]->int64Value(), 3);
    EXPECT_EQ((*match["participants"]->array())[1]["matchOutcome"]->int64Value(), 2);
    EXPECT_EQ(events(ann), (std::vector<std::pair<std::string, std::int64_t>>{{session, 82}}));
    EXPECT_TRUE(events(bob).empty());
    EXPECT_NE(ann.call("ld-tb-turn", turnBody(session, 1, 1, "late")).status(), 0) << "a complete match takes no turn";

    // Removing takes the match out of Ann's own list only. Bob's list still has it.
    ASSERT_EQ(ann.call("ld-tb-remove-session", SysDictionary{{"session-id", session}}).status(), 0);
    EXPECT_TRUE(listed(ann).empty());
    EXPECT_EQ(listed(bob), std::vector<std::string>{session});
}

TEST_F(ArenetTurnBasedTest, TooManyMatchesAnswerAnErrorAndTheStatusAsResult) {
    // Ann never moves, so these matches all wait on her own seat and no search can join an earlier
    // one. Fifty creates therefore make fifty matches, and the next one is over the limit.
    for (int made = 0; made < 50; ++made)
        ASSERT_FALSE(create(ann, 2).empty());
    // Calls the operation directly, because `create` would record the expected refusal as a
    // failure.
    auto reply = ann.call("ld-tb-create-session", createBody(2));
    EXPECT_EQ(reply.status(), 5068);
    EXPECT_EQ(reply.result(), SysValue(SysDictionary{{"status", 5068}}));
}

// A notice only says that something waits; the event itself is fetched by a call. The test builds
// up two events for Ann, Bob's turn and then his resignation, and follows the notices as she takes
// them one by one.
TEST_F(ArenetTurnBasedTest, WaitingEventsAreAnnouncedWhilePendingAtEachSignInAndToANewPushConnection) {
    ArenetTestPush push(service.port(), service.fingerprint(), ann.token);
    ASSERT_TRUE(push.connected());
    std::string first = joinedMatch();
    ASSERT_EQ(bob.call("ld-tb-turn", turnBody(first, 1, 0, "B1")).status(), 0);
    auto notice = push.next();
    ASSERT_TRUE(notice);
    EXPECT_EQ(*SysValue(*notice)["name"]->string(), "LDAcceptedTurnBasedGameEvent");
    EXPECT_EQ(*(*SysValue(*notice)["userInfo"])["x-ld-bundle-id"]->string(), "org.example.tiles");
    // A second event: taking one announces the rest again, taking the last announces nothing.
    ASSERT_EQ(bob.call("ld-tb-resign", SysDictionary{{"session-id", first}, {"player-status-code", 1}}).status(), 0);
    ASSERT_TRUE(push.next());
    ASSERT_EQ(ann.call("ld-get-accepted-turnbased-event").status(), 0);
    EXPECT_TRUE(push.next()) << "one more waits";
    // Signing in again, or a device that connects afresh, hears of the event that still waits.
    ann.signIn("ann@example.org", password);
    // This connection was opened before the new sign-in and still hears the notice.
    EXPECT_TRUE(push.next());
    ArenetTestPush later(service.port(), service.fingerprint(), ann.token);
    EXPECT_TRUE(later.next());
    auto last = ann.call("ld-get-accepted-turnbased-event");
    // Events come off in the order they were queued: the 81 went first, so the 82 is last.
    EXPECT_EQ(last.result()["command"]->int64Value(), 82);
    // Showing that no notice comes takes the whole wait, so it is far shorter than the default of
    // five seconds.
    EXPECT_FALSE(later.next(std::chrono::milliseconds(200)));
    EXPECT_TRUE(ann.call("ld-get-accepted-turnbased-event").result().isNull()) << "an empty queue has no result";
}

TEST_F(ArenetTurnBasedTest, MatchesAndEventsSurviveARestartOfTheService) {
    std::string session = joinedMatch();
    ASSERT_EQ(bob.call("ld-tb-turn", turnBody(session, 1, 0, "B1")).status(), 0);
    service.stop();
    service.start();
    // A new device connects with the port and fingerprint read after the start. It takes over
    // Ann's token and does not sign in, so the test also needs the token to outlive the restart.
    ArenetTestDevice annAgain(service.port(), service.fingerprint());
    annAgain.token = ann.token;
    SysValue match = load(annAgain, session);
    ASSERT_FALSE(match.isNull());
    // Turns 0 and 1 were played before the stop, so the stored match stands at 2.
    EXPECT_EQ(match["turnNumber"]->int64Value(), 2);
    EXPECT_EQ(*match["matchData"]->data(), SysData(std::string("B1").data(), 2));
    EXPECT_EQ(events(annAgain), (std::vector<std::pair<std::string, std::int64_t>>{{session, 81}}));
}

} // namespace
} // namespace ludora::arenet::test
