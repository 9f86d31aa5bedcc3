// Participants: status words, outcomes and their texts, winners.

#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/multiplayer/LDTurnBasedParticipant.h"

using namespace ludora;

TEST(LDTurnBasedParticipant, StatusWordsReadAndWrite) {
    // The word for Done is "Inactive". "Done" itself and the lower-case "active" read as Unknown,
    // so a word must match exactly, in its letters and their case.
    const std::pair<const char*, LDTurnBasedParticipantStatus> reads[] = {
        {"Invited", LDTurnBasedParticipantStatus::Invited},   {"Declined", LDTurnBasedParticipantStatus::Declined},
        {"Matching", LDTurnBasedParticipantStatus::Matching}, {"Active", LDTurnBasedParticipantStatus::Active},
        {"Inactive", LDTurnBasedParticipantStatus::Done},     {"Done", LDTurnBasedParticipantStatus::Unknown},
        {"active", LDTurnBasedParticipantStatus::Unknown},
    };
    auto participant = make<LDTurnBasedParticipant>();
    EXPECT_EQ(participant->status(), LDTurnBasedParticipantStatus::Unknown) << "no word";
    for (const auto& [word, status] : reads) {
        // Written straight into the record, past setStatus, so that reading is tested apart from
        // writing and with words that setStatus would not produce.
        participant->internal()->status = word;
        EXPECT_EQ(participant->status(), status) << word;
    }
    participant->setStatus(LDTurnBasedParticipantStatus::Done);
    EXPECT_EQ(participant->internal()->status, "Inactive");
    // A number without a word of its own must still leave a word in the record, not an empty or
    // stale one: here "Unknown" replaces "Inactive".
    participant->setStatus(static_cast<LDTurnBasedParticipantStatus>(7));
    EXPECT_EQ(participant->internal()->status, "Unknown");
}

TEST(LDTurnBasedParticipant, OutcomesWithCustomBits) {
    struct Case {
        std::int32_t outcome;
        bool validWhenDone;
        bool winner;
        const char* basicKey; // the text key, as the table without texts gives it back
    };
    // A value has the basic outcome in its lower 16 bits and custom bits above. 0x00010002 has the
    // lower half 2 and so the same text as Won, but it isn't a winner, since that test takes the
    // whole value. 10 has no custom bits and names no outcome, so it is treated like none.
    const Case cases[] = {
        {LDTurnBasedMatchOutcomeWon, true, true, "TURN_BASED_OUTCOME_WON"},
        {LDTurnBasedMatchOutcomeFirst, true, true, "TURN_BASED_OUTCOME_FIRST"},
        {0x00010002, true, false, "TURN_BASED_OUTCOME_WON"},
        {LDTurnBasedMatchOutcomeTied, true, false, "TURN_BASED_OUTCOME_TRIED"},
        {LDTurnBasedMatchOutcomeNone, false, false, "TURN_BASED_OUTCOME_NONE"},
        {0x00FF0000, false, false, "TURN_BASED_OUTCOME_NONE"},
        {10, false, false, "TURN_BASED_OUTCOME_NONE"},
        {LDTurnBasedMatchOutcomeFourth, true, false, "TURN_BASED_OUTCOME_FOURTH"},
    };
    for (const Case& c : cases) {
        auto participant = make<LDTurnBasedParticipant>();
        participant->setMatchOutcome(c.outcome);
        EXPECT_EQ(LDTurnBasedParticipant::matchOutcomeIsValidForDoneState(c.outcome), c.validWhenDone) << c.outcome;
        EXPECT_EQ(participant->isWinner(), c.winner) << c.outcome;
        // Both sides go through the same lookup, so the check holds whether or not a text is found
        // for the key.
        std::string expected = LDLocalizedString(c.basicKey);
        EXPECT_EQ(participant->basicMatchOutcomeString(), expected) << c.outcome;
    }
}

TEST(LDTurnBasedParticipant, TheListTextDependsOnTheStatus) {
    auto participant = make<LDTurnBasedParticipant>();
    participant->setMatchOutcome(LDTurnBasedMatchOutcomeLost);
    // The outcome stays Lost while the status changes, so each difference in the text comes from
    // the status: Done shows the outcome alone, Declined the status alone.
    participant->setStatus(LDTurnBasedParticipantStatus::Done);
    EXPECT_EQ(participant->matchOutcomeString(), LDLocalizedString("TURN_BASED_OUTCOME_LOST"));
    participant->setStatus(LDTurnBasedParticipantStatus::Declined);
    EXPECT_EQ(participant->matchOutcomeString(), LDLocalizedString("TURN_BASED_PARTICIPANT_STATUS_DECLINED"));
    // An active participant with an outcome: the status text and the outcome text in the format.
    participant->setStatus(LDTurnBasedParticipantStatus::Active);
    std::string text = participant->matchOutcomeString();
    EXPECT_EQ(text, SysFormat(LDLocalizedString("TURN_BASED_PARTICIPANT_STATUS_OUTCOME_FORMAT"),
                              LDLocalizedString("TURN_BASED_PARTICIPANT_STATUS_ACTIVE"),
                              LDLocalizedString("TURN_BASED_OUTCOME_LOST")));
    // Still Active, but without an outcome the format isn't used: the text for no outcome stands
    // by itself.
    participant->setMatchOutcome(LDTurnBasedMatchOutcomeNone);
    EXPECT_EQ(participant->matchOutcomeString(), LDLocalizedString("TURN_BASED_OUTCOME_NONE"));
}

TEST(LDTurnBasedParticipant, DescriptionsNameStatusAndOutcome) {
    auto participant = make<LDTurnBasedParticipant>();
    participant->setPlayerID("G:x");
    participant->setStatus(LDTurnBasedParticipantStatus::Invited);
    // Custom bits 3 over the basic outcome 2. The description gives the whole value in hexadecimal
    // without leading zeros, hence "Custom-30002", and not the name of the basic outcome.
    participant->setMatchOutcome(0x00030002);
    std::string text = participant->description();
    // Only this stretch of the text is fixed, its double space after the status included; what
    // stands around it is left open.
    EXPECT_NE(text.find("id:G:x status:Invited  outcome:Custom-30002 "), std::string::npos) << text;
    participant->setMatchOutcome(LDTurnBasedMatchOutcomeTimeExpired);
    EXPECT_NE(participant->description().find("outcome:TimeExpired"), std::string::npos);
}

TEST(LDTurnBasedParticipant, EqualByOrderAndSession) {
    // `a` and `b` share the session but no player, while `a` and `other` share the player of slot
    // 0 but not the session. So the comparison can't be resting on the player.
    auto a = LDMatchOf("S1", {{"G:a"}, {"G:b"}});
    auto b = LDMatchOf("S1", {{"G:c"}, {"G:d"}});
    auto other = LDMatchOf("S2", {{"G:a"}});
    EXPECT_TRUE(a->participants()[0]->isEqual(*b->participants()[0])) << "same seat of the same match";
    EXPECT_FALSE(a->participants()[0]->isEqual(*a->participants()[1]));
    EXPECT_FALSE(a->participants()[0]->isEqual(*other->participants()[0]));
    // Slot 1 hashes to 1. Equal participants have the same order, so a hash that follows the order
    // agrees with isEqual.
    EXPECT_EQ(a->participants()[1]->hash(), 1u);
}
