/*
 * Translates a participant record's status word and outcome number into enum values, localised
 * texts and a description. The record is the only store: status is looked up in one table at each
 * read, and the same table gives the word to write back. An outcome may combine a basic number
 * with the game's own bits in 0x00FF0000; texts and the validity check mask those bits off first,
 * while isWinner and the description use the raw number. The match operations rely on the validity
 * check before they mark a seat as done.
 */
#include "ludora/multiplayer/LDTurnBasedParticipant.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/players/LDLocalPlayer.h"

#include <array>

namespace ludora {

namespace {

// One status in its four forms: the enum value, the word kept in the record, the key of the
// localised text and the name used in descriptions.
struct StatusEntry {
    LDTurnBasedParticipantStatus status;
    const char* word;
    const char* textKey;
    const char* name; // for descriptions
};

// Word and name differ for Done, which the record stores as "Inactive"; changing the word would
// make stored records read as Unknown. Unknown must stay first, since matchOutcomeString falls
// back to entry 0.
const std::array<StatusEntry, 6> statuses{{
    {LDTurnBasedParticipantStatus::Unknown, "Unknown", "TURN_BASED_PARTICIPANT_STATUS_UNKNOWN", "Unknown"},
    {LDTurnBasedParticipantStatus::Invited, "Invited", "TURN_BASED_PARTICIPANT_STATUS_INVITED", "Invited "},
    {LDTurnBasedParticipantStatus::Declined, "Declined", "TURN_BASED_PARTICIPANT_STATUS_DECLINED", "Declined"},
    {LDTurnBasedParticipantStatus::Matching, "Matching", "TURN_BASED_PARTICIPANT_STATUS_MATCHING", "Matching"},
    {LDTurnBasedParticipantStatus::Active, "Active", "TURN_BASED_PARTICIPANT_STATUS_ACTIVE", "Active"},
    {LDTurnBasedParticipantStatus::Done, "Inactive", "TURN_BASED_PARTICIPANT_STATUS_DONE", "Done"},
}};

// Gives null for a number outside the enum, such as a cast 9, so callers test the result.
const StatusEntry* entryFor(LDTurnBasedParticipantStatus status) {
    for (const auto& entry : statuses)
        if (entry.status == status)
            return &entry;
    return nullptr;
}

// The texts of the basic outcomes 0 to 9, by number. The key of "tied" is spelt as the strings table has it.
const std::array<const char*, 10> outcomeTextKeys{
    "TURN_BASED_OUTCOME_NONE",  "TURN_BASED_OUTCOME_QUIT",     "TURN_BASED_OUTCOME_WON",   "TURN_BASED_OUTCOME_LOST",
    "TURN_BASED_OUTCOME_TRIED", "TURN_BASED_OUTCOME_TIME_EXP", "TURN_BASED_OUTCOME_FIRST", "TURN_BASED_OUTCOME_SECOND",
    "TURN_BASED_OUTCOME_THIRD", "TURN_BASED_OUTCOME_FOURTH",
};

// Indexed by the raw outcome, unlike the text keys above, and two entries longer, so the two
// arrays can't share a bound.
const std::array<const char*, 12> outcomeNames{"None",  "Quit",   "Won",   "Lost",   "Tied",   "TimeExpired",
                                               "First", "Second", "Third", "Fourth", "Custom", "INVALID"};

// The table is tried first, then the custom bits. Outcome 0x00010002 is past the table and has a
// custom bit, giving "Custom-10002"; 12 is past the table without one, giving "INVALID".
std::string outcomeName(std::int32_t outcome) {
    if (outcome >= 0 && outcome < static_cast<std::int32_t>(outcomeNames.size()))
        return outcomeNames[static_cast<std::size_t>(outcome)];
    if (outcome & LDTurnBasedMatchOutcomeCustomRange)
        return SysFormat("Custom-%x", static_cast<std::uint32_t>(outcome));
    return "INVALID";
}

} // namespace

// The record is never null, here or after setInternal, because the accessors dereference it
// without a test. It is shared, not copied: a setter's change shows to everyone else who holds the
// same record.
LDTurnBasedParticipant::LDTurnBasedParticipant(Ref<LDTurnBasedParticipantInternal> internal)
    : _internal(internal ? std::move(internal) : LDTurnBasedParticipantInternal::internalRepresentation()) {}

void LDTurnBasedParticipant::setInternal(Ref<LDTurnBasedParticipantInternal> internal) {
    _internal = internal ? std::move(internal) : LDTurnBasedParticipantInternal::internalRepresentation();
}

LDTurnBasedParticipantStatus LDTurnBasedParticipant::status() const {
    // The comparison is exact, case included, so "active" reads as Unknown, as does a record with
    // no status word.
    if (_internal->status)
        for (const auto& entry : statuses)
            if (*_internal->status == entry.word)
                return entry.status;
    return LDTurnBasedParticipantStatus::Unknown;
}

void LDTurnBasedParticipant::setStatus(LDTurnBasedParticipantStatus status) {
    _internal->status = statusWord(status);
}

const char* LDTurnBasedParticipant::statusWord(LDTurnBasedParticipantStatus status) {
    const StatusEntry* entry = entryFor(status);
    return entry ? entry->word : "Unknown";
}

std::string LDTurnBasedParticipant::basicMatchOutcomeString() const {
    // Masking lets an outcome with custom bits use the basic text: 0x00030002 becomes 2 and shows
    // the text for won. What is still outside 0 to 9, such as 10, is logged and shown as None,
    // which also keeps the index below in range.
    std::int32_t basic = basicOutcome(matchOutcome());
    if (basic < 0 || basic >= static_cast<std::int32_t>(outcomeTextKeys.size())) {
        LD_LOG(LDLogBitError, "invalid outcome encountered: %@", description());
        basic = LDTurnBasedMatchOutcomeNone;
    }
    return LDLocalizedString(outcomeTextKeys[static_cast<std::size_t>(basic)]);
}

std::string LDTurnBasedParticipant::matchOutcomeString() const {
    LDTurnBasedParticipantStatus current = status();
    // The order of the tests matters: a done seat shows only its outcome, a declined one only that
    // it declined, whatever outcome it holds. Other seats show None's text, or status and outcome
    // together once an outcome is set.
    if (current == LDTurnBasedParticipantStatus::Done)
        return basicMatchOutcomeString();
    if (current == LDTurnBasedParticipantStatus::Declined)
        return LDLocalizedString("TURN_BASED_PARTICIPANT_STATUS_DECLINED");
    if (matchOutcome() == LDTurnBasedMatchOutcomeNone)
        return LDLocalizedString(outcomeTextKeys[0]);
    std::string outcomeText = basicMatchOutcomeString();
    LD_LOG(LDLogBitDefault, "encountered matchOutcome %@ in a non done match: %@", outcomeText, description());
    // status() returns only values that the table has, so the fallback to entry 0 is just a guard
    // against a null entry.
    const StatusEntry* entry = entryFor(current);
    std::string statusText = LDLocalizedString(entry ? entry->textKey : statuses[0].textKey);
    return SysFormat(LDLocalizedString("TURN_BASED_PARTICIPANT_STATUS_OUTCOME_FORMAT"), statusText, outcomeText);
}

bool LDTurnBasedParticipant::isWinner() const {
    return matchOutcome() == LDTurnBasedMatchOutcomeWon || matchOutcome() == LDTurnBasedMatchOutcomeFirst;
}

bool LDTurnBasedParticipant::matchOutcomeIsValidForDoneState(std::int32_t outcome) {
    // 0x00FF0009 is masked to 9 and passes, while 0 and 10 fail. Bits outside the custom range
    // aren't masked, so 0x01000002 fails too. The refusal is logged here, and callers needn't log
    // it again.
    std::int32_t basic = basicOutcome(outcome);
    if (basic >= LDTurnBasedMatchOutcomeQuit && basic <= LDTurnBasedMatchOutcomeFourth)
        return true;
    LD_LOG(LDLogBitError, "invalid outcome encountered: %@", outcome);
    return false;
}

bool LDTurnBasedParticipant::isEqual(const SysObject& other) const {
    const auto* participant = dynamic_cast<const LDTurnBasedParticipant*>(&other);
    // Equality compares the records, not the objects, and hash() uses the same record, so the two
    // must change together. Another class fails the cast and is unequal.
    return participant && _internal->isEqual(*participant->_internal);
}

std::string LDTurnBasedParticipant::description() const {
    std::string identifier = playerID().value_or("(null)");
    auto local = LDLocalPlayer::localPlayer();
    // The seat's own ID is tested first because two absent optionals compare equal, and an open
    // seat could otherwise be labelled as the local player.
    if (playerID() && local && local->playerID() == playerID())
        identifier = SysFormat("%@ (local player)", identifier);
    auto number = static_cast<std::int32_t>(status());
    const StatusEntry* entry = entryFor(status());
    std::string statusName = number >= 0 && number <= 5 && entry ? entry->name : "INVALID";
    return SysFormat("<%@ %lx - id:%@ status:%@ outcome:%@ lastTurn:%@>", className(),
                     reinterpret_cast<std::uintptr_t>(this), identifier, statusName, outcomeName(matchOutcome()),
                     lastTurnDate() ? lastTurnDate()->description() : std::string("(null)"));
}

} // namespace ludora
