// Turn-based matches: who stands where, reloads that keep the participant objects, and the operations'
// checks, changes and requests.

#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDUsageCounters.h"

#include <filesystem>

using namespace ludora;

namespace {

// The length is passed explicitly, so the data holds just the characters, without a terminating
// zero. The tests compare it by content with what was sent or loaded.
SysData bytes(const std::string& text) {
    return SysData(text.data(), text.size());
}

/// What an operation's handler got.
struct Outcome {
    // Kept apart from the error, because a success calls back with a null error: without this flag
    // a finished operation would look like a pending one.
    bool called = false;
    Ref<SysError> error;
    Ref<LDTurnBasedMatch> match;
    // Zero stands for "no error", so a check for code 17 also fails when the operation succeeded.
    std::int64_t code() const { return error ? error->code() : 0; }
    // The returned function points at this Outcome, which must therefore stay alive and in place
    // until the handler has run. That is why the tests wait for `called` before the object goes
    // out of scope.
    LDTurnBasedMatch::ErrorHandler errorHandler() {
        return [this](const Ref<SysError>& e) {
            called = true;
            error = e;
        };
    }
    // Stores the match as well as the error, so that a test can check that a failure brought no
    // match.
    LDTurnBasedMatch::MatchHandler matchHandler() {
        return [this](const Ref<LDTurnBasedMatch>& m, const Ref<SysError>& e) {
            called = true;
            match = m;
            error = e;
        };
    }
};

} // namespace

TEST(LDTurnBasedMatchReading, CurrentPreviousAndTheMatchListsChoice) {
    // Two seats have the slots 0 and 1, so 2 is the first index past the end and -1 lies just
    // below the range. Both must give null, not an element read from outside the list.
    auto outOfRange = LDMatchOf("S", {{"G:a"}, {"G:b"}}, 2);
    EXPECT_FALSE(outOfRange->currentParticipant()) << "an index equal to the count";
    auto none = LDMatchOf("S", {{"G:a"}, {"G:b"}}, -1);
    EXPECT_FALSE(none->currentParticipant());
    EXPECT_EQ(LDMatchOf("S", {{"G:a"}, {"G:b"}}, 1)->currentParticipant()->playerID(), "G:b");

    // The dates are 100, 200 and 200. The latest date decides, and slot 2 doesn't replace slot 1
    // because its date is merely equal. The single seat below has no date, so it gives no previous
    // participant.
    auto tie = LDMatchOf("S", {{"G:a", "Active", 0, 100}, {"G:b", "Active", 0, 200}, {"G:c", "Active", 0, 200}});
    EXPECT_EQ(tie->previousParticipant()->playerID(), "G:b") << "of equal dates the earlier slot";
    EXPECT_FALSE(LDMatchOf("S", {{"G:a"}})->previousParticipant());

    struct Case {
        std::vector<LDSeat> seats;
        const char* expected;
    };
    // In order: the tie dated 10 is taken before the loss dated 5; with losses alone, the later
    // one, 20, is taken; with the winning outcomes Won at 30 and First at 20, slot 1 is taken, and
    // the tie dated 1 doesn't count, though it is the earliest.
    const Case choices[] = {
        {{{"G:a", "Inactive", LDTurnBasedMatchOutcomeTied, 10}, {"G:b", "Inactive", LDTurnBasedMatchOutcomeLost, 5}},
         "G:a"},
        {{{"G:a", "Inactive", LDTurnBasedMatchOutcomeLost, 10}, {"G:b", "Inactive", LDTurnBasedMatchOutcomeLost, 20}},
         "G:b"},
        {{{"G:a", "Inactive", LDTurnBasedMatchOutcomeWon, 30},
          {"G:b", "Inactive", LDTurnBasedMatchOutcomeFirst, 20},
          {"G:c", "Inactive", LDTurnBasedMatchOutcomeTied, 1}},
         "G:b"},
    };
    for (const Case& c : choices)
        EXPECT_EQ(LDMatchOf("S", c.seats)->firstWinnerOrTiedOrLastLoser()->playerID(), c.expected) << c.expected;
}

TEST(LDTurnBasedMatchReading, AReloadKeepsTheParticipantObjects) {
    auto match = LDMatchOf("S", {{"G:a"}, {"G:b"}, {"G:c"}});
    // A copy of the list, so that the participants from before the reload are still at hand to
    // compare with.
    auto kept = match->participants();
    // The new record has two seats for a match of three. Slots 0 and 1 take the new seats' values,
    // while slot 2 has nothing to take and goes on answering "G:c".
    match->setInternal(LDMatchRecord("S", {{"G:a", "Inactive", 2}, {"G:b", "Active"}}));
    ASSERT_EQ(match->participants().size(), 3u) << "a seat the record no longer names keeps its wrapper";
    for (std::size_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(match->participants()[slot], kept[slot]);
    // Read through the reference taken before the reload: it shows the new word "Inactive" as
    // Done, so a caller who holds a participant sees the new state without fetching it again.
    EXPECT_EQ(kept[0]->status(), LDTurnBasedParticipantStatus::Done) << "with the new record";
    EXPECT_EQ(kept[2]->playerID(), "G:c");
    // Seats given out of order or with a gap are taken without failing.
    auto gap = LDMatchRecord("T", {{"G:a"}, {"G:b"}});
    (*gap->participants)[1]->order = 5;
    // The orders are now 0 and 5 for two seats, so an order can't be used unchecked as an index
    // into the list. Both participants must still be there.
    auto odd = make<LDTurnBasedMatch>(gap);
    EXPECT_EQ(odd->participants().size(), 2u);
}

class LDTurnBasedMatchTest : public LDTurnBasedTest {
protected:
    // The restriction is a file in the device folder, not part of any object here, so it has to be
    // deleted or it could reach into the next test. Most tests never write it; the overload with
    // an error code doesn't throw in any case.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(SysDeviceFolder() / "device.json", ignored);
        LDTurnBasedTest::TearDown();
    }
    static void restrictMultiplayer() {
        // The file holds {"restrictions": {"multiplayer": 2}}. It must be written before the
        // operation under test is called.
        SysDictionary facts{{"restrictions", SysValue(SysDictionary{{"multiplayer", SysValue(2)}})}};
        ASSERT_TRUE(SysJSON::writeFile(SysDeviceFolder() / "device.json", SysValue(facts)));
    }
};

// Each call breaks a different precondition, and all must answer with the same code, 17. The
// checks at the end matter as much as the codes: an operation that changed the match first and
// refused afterwards would leave a trace in the turn, the status, the outcome or the data.
TEST_F(LDTurnBasedMatchTest, RefusedOperationsSendNothingAndChangeNothing) {
    auto match = LDMatchOf("S", {{"G:me"}, {"G:b"}}, 0);
    // It sits in slot 1, like `next`, but in match X. A check of the slot alone would let it
    // through.
    auto stranger = LDMatchOf("X", {{"G:me"}, {"G:b"}})->participants()[1];
    auto next = match->participants()[1];
    // Sized before the first handler is taken: the handlers point at the elements, and a vector
    // that grew would move them.
    std::vector<Outcome> outcomes(6);
    match->endTurnWithNextParticipantMatchDataCompletionHandler(next, std::nullopt, outcomes[0].errorHandler());
    match->endTurnWithNextParticipantMatchDataCompletionHandler(stranger, bytes("d"), outcomes[1].errorHandler());
    // A quit in turn without data is refused before the quitter is marked done.
    match->participantQuitInTurnWithOutcomeNextParticipantMatchDataCompletionHandler(
        LDTurnBasedMatchOutcomeQuit, next, std::nullopt, outcomes[2].errorHandler());
    // The value has bits only in its upper half. The lower half, where the basic outcome is, is
    // zero, so it doesn't count as an outcome for a player who is done.
    match->participantQuitOutOfTurnWithOutcomeWithCompletionHandler(0x00FF0000, outcomes[3].errorHandler());
    // Ending needs an outcome for every participant, empty seats too.
    match->participants()[0]->setMatchOutcome(LDTurnBasedMatchOutcomeWon);
    // Slot 0 has Won but slot 1 still has 0, so the end is refused.
    match->endMatchInTurnWithMatchDataCompletionHandler(bytes("d"), outcomes[4].errorHandler());
    // Put back to 0, so that the check of the outcome further down sees only what the operations
    // did, not this test's own change.
    match->participants()[0]->setMatchOutcome(0);
    // An optional, to tell "no list" from an empty list: the refusal must give none at all.
    std::optional<std::vector<Ref<LDTurnBasedMatch>>> loaded;
    LDTurnBasedMatch::loadTurnBasedMatchDetailsForMatchIDsLoadGameDataWithCompletionHandler(
        {}, false, [&](const auto& matches, const Ref<SysError>& error) {
            loaded = matches;
            outcomes[5].called = true;
            outcomes[5].error = error;
        });
    EXPECT_FALSE(outcomes[0].called) << "on the main queue, later";
    ASSERT_TRUE(LDRunMainUntil([&] {
        for (const auto& outcome : outcomes)
            if (!outcome.called)
                return false;
        return true;
    }));
    for (std::size_t index = 0; index < outcomes.size(); ++index)
        EXPECT_EQ(outcomes[index].code(), 17) << index;
    EXPECT_FALSE(loaded);
    // The handlers having run doesn't prove that nothing was sent. The extra time lets a stray
    // request reach the daemon before the list is checked.
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(daemon->requests().empty());
    // The refused quit named slot 1 as the next participant, so a turn passed on too early would
    // show here.
    EXPECT_EQ(match->currentParticipant(), match->participants()[0]);
    EXPECT_EQ(match->participants()[0]->status(), LDTurnBasedParticipantStatus::Active);
    EXPECT_EQ(match->participants()[0]->matchOutcome(), 0);
    EXPECT_FALSE(match->matchData());
}

TEST_F(LDTurnBasedMatchTest, RestrictedMultiplayerRefusesFindAndAcceptWithoutARequest) {
    restrictMultiplayer();
    // The counters may already have been raised by other tests in this process, so the checks
    // compare with the values at the start, not with zero.
    auto finds = LDUsageCounters::value("turnBasedMatch.find");
    auto accepts = LDUsageCounters::value("turnBasedMatch.accept");
    Outcome find, accept;
    LDTurnBasedMatch::findMatchForCriteriaWithCompletionHandler({}, true, find.matchHandler());
    // The test keeps no reference to this match beyond the statement, yet the handler must still
    // be called.
    LDMatchOf("S", {{"G:me", "Invited"}})->acceptInviteWithCompletionHandler(accept.matchHandler());
    ASSERT_TRUE(LDRunMainUntil([&] { return find.called && accept.called; }));
    EXPECT_EQ(find.code(), 10);
    EXPECT_EQ(accept.code(), 10);
    EXPECT_FALSE(find.match);
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(daemon->requests().empty());
    EXPECT_EQ(LDUsageCounters::value("turnBasedMatch.find"), finds) << "nothing sent, nothing counted";
    EXPECT_EQ(LDUsageCounters::value("turnBasedMatch.accept"), accepts);

    Outcome invalid;
    // The restriction is still in force, so two refusals are possible. The same criteria gave 10
    // above with `true`; 13 here shows which check runs first.
    LDTurnBasedMatch::findMatchForCriteriaWithCompletionHandler({}, false, invalid.matchHandler());
    ASSERT_TRUE(LDRunMainUntil([&] { return invalid.called; }));
    EXPECT_EQ(invalid.code(), 13) << "an invalid request comes first";
}

TEST_F(LDTurnBasedMatchTest, FindingCreatesThenLoadsTheOneMatch) {
    // The second answer depends on the first: the record comes only if the load asks for exactly
    // "S7", the identifier that the create request was answered with. A null answer falls back to
    // "ok", which holds no match, so the search can't succeed by accident.
    answerByKey([](const std::string& key, const SysDictionary& body) -> Ref<LDResponse> {
        if (key == "ld-tb-create-session")
            return resultAnswer(SysDictionary{{"session-id", "S7"}});
        if (key == "ld-tb-get-session" && SysValue(body)["session-ids"] &&
            *SysValue(body)["session-ids"] == SysValue(SysArray{"S7"}))
            return LDAnswerOfRecords(std::vector{LDMatchRecord("S7", {{"G:me"}, {std::nullopt, "Matching"}})});
        return nullptr;
    });
    auto finds = LDUsageCounters::value("turnBasedMatch.find");
    Outcome found;
    // The 3 in the criteria must arrive as the request's "bucket-id", which is checked below.
    LDTurnBasedMatch::findMatchForCriteriaWithCompletionHandler({3, 2, 2}, true, found.matchHandler());
    // Checked before the main queue runs, so the counter goes up within the call, not when the
    // answer comes.
    EXPECT_EQ(LDUsageCounters::value("turnBasedMatch.find"), finds + 1) << "counted once the request is sent";
    ASSERT_TRUE(LDRunMainUntil([&] { return found.called; }));
    ASSERT_TRUE(found.match) << (found.error ? found.error->description() : "");
    EXPECT_FALSE(found.error);
    EXPECT_EQ(found.match->matchID(), "S7");
    EXPECT_EQ(keysSent(), (std::vector<std::string>{"ld-tb-create-session", "ld-tb-get-session"}));
    EXPECT_EQ(LDSentBody(sent(0))["bucket-id"].uint64Value(), 3u);

    // From a match request: its values as they were at the call.
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(2);
    request->setMaxPlayers(3);
    request->setPlayerGroup(9);
    Outcome fromRequest;
    LDTurnBasedMatch::findMatchForRequestWithCompletionHandler(request, fromRequest.matchHandler());
    // Changed while the search is still pending: the body must carry 9 and 3, not 4 and 2.
    request->setPlayerGroup(4);
    request->setMaxPlayers(2);
    ASSERT_TRUE(LDRunMainUntil([&] { return fromRequest.called; }));
    // Requests 0 and 1 were the create and the load of the first search, so 2 is the second
    // search's create.
    auto body = LDSentBody(sent(2));
    EXPECT_EQ(body["bucket-id"].uint64Value(), 9u);
    EXPECT_EQ(body["max-players"].int64Value(), 3);
}

TEST_F(LDTurnBasedMatchTest, ALoadWithoutExactlyOneMatchIsAnError) {
    // One identifier is asked for, so both no record and two records are unusable. With two, the
    // first one is even the "S0" that was asked for, and still it must not be picked.
    const std::size_t counts[] = {0, 2};
    for (std::size_t count : counts) {
        daemon->setScript([count](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            std::vector<Ref<LDTurnBasedMatchInternal>> records;
            for (std::size_t index = 0; index < count; ++index)
                records.push_back(LDMatchRecord("S" + std::to_string(index), {{"G:me"}}));
            d.answer(r, LDAnswerOfRecords(records));
        });
        Outcome loaded;
        LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler("S0", loaded.matchHandler());
        ASSERT_TRUE(LDRunMainUntil([&] { return loaded.called; }));
        EXPECT_FALSE(loaded.match) << count;
        EXPECT_EQ(loaded.code(), 1) << count;
    }
}

TEST_F(LDTurnBasedMatchTest, TurnsChangeTheMatchBeforeSendingAndAQuitOutOfTurnWithoutASeatStillSends) {
    auto match = LDMatchOf("S", {{"G:me"}, {"G:b"}}, 0);
    Outcome turn;
    match->participantQuitInTurnWithOutcomeNextParticipantMatchDataCompletionHandler(
        LDTurnBasedMatchOutcomeLost, match->participants()[1], bytes("q"), turn.errorHandler());
    ASSERT_TRUE(LDRunMainUntil([&] { return turn.called; }));
    EXPECT_FALSE(turn.error);
    auto body = LDSentBody(sent(0));
    EXPECT_EQ(sent(0).key(), "ld-tb-turn");
    EXPECT_EQ(body["next-turn-on-slot"].int64Value(), 1);
    EXPECT_EQ(*body["game-state"].data(), bytes("q"));
    // The body already has the quitter as "Inactive", so the seat is marked before the request is
    // built. The word and its number, 3, travel side by side.
    EXPECT_EQ(*(*body["players"].array())[0]["player-status"]->string(), "Inactive");
    EXPECT_EQ((*body["players"].array())[0]["player-status-code"]->int64Value(), 3);

    // The local player holds no seat here: nothing is marked, and the resignation still goes out.
    auto foreign = LDMatchOf("T", {{"G:a"}, {"G:b"}});
    Outcome resign;
    foreign->participantQuitOutOfTurnWithOutcomeWithCompletionHandler(LDTurnBasedMatchOutcomeQuit,
                                                                      resign.errorHandler());
    ASSERT_TRUE(LDRunMainUntil([&] { return resign.called; }));
    EXPECT_EQ(sent(1).key(), "ld-tb-resign");
    // The current participant is "G:a" here. If the quit fell back on that seat for want of a
    // local one, its status would no longer be Active.
    for (const auto& participant : foreign->participants())
        EXPECT_EQ(participant->status(), LDTurnBasedParticipantStatus::Active);

    // Ending marks everyone done, the current participant first, and sends the whole match.
    auto ending = LDMatchOf("U", {{"G:me", "Active", LDTurnBasedMatchOutcomeWon}, {"G:b", "Active", 3}}, -1);
    Outcome end;
    ending->endMatchInTurnWithMatchDataCompletionHandler(bytes("e"), end.errorHandler());
    ASSERT_TRUE(LDRunMainUntil([&] { return end.called; }));
    for (const auto& participant : ending->participants())
        EXPECT_EQ(participant->status(), LDTurnBasedParticipantStatus::Done);
    EXPECT_EQ(sent(2).key(), "ld-tb-complete");
}

TEST_F(LDTurnBasedMatchTest, LoadingTheDataRefreshesTheMatchInPlace) {
    auto match = LDMatchOf("S", {{"G:me"}, {"G:b"}});
    auto participant = match->participants()[1];
    // The same session with other content: slot 1 has become "Inactive", and there is data that
    // the match in hand lacks.
    auto fresh = LDMatchRecord("S", {{"G:me"}, {"G:b", "Inactive", 3}});
    fresh->matchData = bytes("new");
    daemon->setScript([fresh](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector{fresh}));
    });
    std::optional<SysData> data;
    bool done = false;
    match->loadMatchDataWithCompletionHandler([&](const std::optional<SysData>& d, const Ref<SysError>&) {
        data = d;
        done = true;
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(data, bytes("new"));
    // The load takes over the whole record, not just the data, and it does so in the existing
    // objects: the participant fetched beforehand is still the one in the list.
    EXPECT_EQ(match->participants()[1], participant);
    EXPECT_EQ(participant->status(), LDTurnBasedParticipantStatus::Done);
}

TEST_F(LDTurnBasedMatchTest, TheMatchListLoadsDetailsOfEverySummaryWithAnIdentifier) {
    answerByKey([](const std::string& key, const SysDictionary& body) -> Ref<LDResponse> {
        if (key == "ld-tb-find-sessions") {
            // A summary without an identifier stands between two that have one. It can't be asked
            // for, so it must drop out without disturbing the order of the others: "S1", "S2".
            auto unnamed = LDTurnBasedMatchInternal::internalRepresentation();
            return LDAnswerOfRecords(std::vector{LDMatchRecord("S1", {}), unnamed, LDMatchRecord("S2", {})});
        }
        if (key == "ld-tb-get-session") {
            // The list is loaded without the matches' game data.
            EXPECT_EQ(SysValue(body)["get-game-state"]->int64Value(), 0);
            EXPECT_EQ(*SysValue(body)["session-ids"], SysValue(SysArray{"S1", "S2"}));
            // The summaries had no seats and these records have one each, so the number of
            // participants tells which of the two the caller received.
            return LDAnswerOfRecords(std::vector{LDMatchRecord("S1", {{"G:me"}}), LDMatchRecord("S2", {{"G:me"}})});
        }
        return nullptr;
    });
    std::optional<std::vector<Ref<LDTurnBasedMatch>>> matches;
    bool done = false;
    LDTurnBasedMatch::loadMatchesWithCompletionHandler([&](const auto& loaded, const Ref<SysError>&) {
        matches = loaded;
        done = true;
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    ASSERT_TRUE(matches);
    ASSERT_EQ(matches->size(), 2u);
    EXPECT_EQ((*matches)[1]->participants().size(), 1u) << "fresh objects, not the summaries";

    // No matches at all: none, and no error.
    daemon->setScript(
        [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, LDResponse::response()); });
    // Still true from the first load; without the reset the wait below would end at once.
    done = false;
    Ref<SysError> error;
    LDTurnBasedMatch::loadMatchesWithCompletionHandler([&](const auto& loaded, const Ref<SysError>& e) {
        matches = loaded;
        error = e;
        done = true;
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    // `matches` still held the two matches of the first load, so this also shows that the handler
    // was given no list and overwrote them.
    EXPECT_FALSE(matches);
    EXPECT_FALSE(error);
}
