// The read side of a turn-based match: its record, its participants and who stands where.

#include "ludora/multiplayer/LDTurnBasedMatch.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

namespace {

// Nullopt covers both a missing local player and one without an identifier; callers treat the two
// alike.
std::optional<std::string> localPlayerID() {
    auto local = LDLocalPlayer::localPlayer();
    return local ? local->playerID() : std::nullopt;
}

} // namespace

// Substitutes an empty record for null, so _internal is never null afterwards. The accessors
// depend on this, as they dereference it without a check.
LDTurnBasedMatch::LDTurnBasedMatch(Ref<LDTurnBasedMatchInternal> internal) {
    setInternal(internal ? std::move(internal) : LDTurnBasedMatchInternal::internalRepresentation());
}

// Null is ignored to keep _internal valid. Passing the record already held does nothing either, so
// participants added to that same record in place are not picked up.
void LDTurnBasedMatch::setInternal(Ref<LDTurnBasedMatchInternal> internal) {
    if (!internal || internal == _internal)
        return;
    _internal = std::move(internal);
    // The wrappers keep their slots: a reload hands the new records to the same objects. A slot that the
    // new record no longer names keeps its wrapper; one past the end (slots out of order, or a gap)
    // goes at the end, so a record of any shape is taken without failing.
    std::vector<Ref<LDTurnBasedParticipant>> rebuilt = _participants;
    // On a first load with orders 0, 1, 2 the list is empty and grows by one wrapper per record. A
    // reload with the same orders finds three slots and only swaps the records inside them, so
    // participant references held by the game stay valid. Null records and negative orders are
    // skipped.
    if (_internal->participants)
        for (const auto& record : *_internal->participants) {
            if (!record)
                continue;
            auto slot = record->order;
            if (slot >= 0 && static_cast<std::size_t>(slot) < rebuilt.size())
                rebuilt[static_cast<std::size_t>(slot)]->setInternal(record);
            else if (slot >= 0)
                rebuilt.push_back(make<LDTurnBasedParticipant>(record));
        }
    _participants = std::move(rebuilt);
}

// Maps the record's status word by exact, case-sensitive comparison; any other word gives Unknown.
LDTurnBasedMatchStatus LDTurnBasedMatch::status() const {
    const auto& word = _internal->status;
    if (word == "Active")
        return LDTurnBasedMatchStatus::Open;
    if (word == "Complete")
        return LDTurnBasedMatchStatus::Ended;
    if (word == "Matching")
        return LDTurnBasedMatchStatus::Matching;
    return LDTurnBasedMatchStatus::Unknown;
}

std::optional<SysDate> LDTurnBasedMatch::dateSortKey() const {
    return lastTurnDate() ? lastTurnDate() : creationDate();
}

Ref<LDTurnBasedParticipant> LDTurnBasedMatch::currentParticipant() const {
    // The index comes from the record, so both ends are checked before it is used as a position in
    // the list.
    auto index = _internal->currentParticipant;
    if (index < 0 || static_cast<std::size_t>(index) >= _participants.size())
        return nullptr;
    return _participants[static_cast<std::size_t>(index)];
}

// Stores the participant's order, which currentParticipant() later reads as a position in
// _participants, so the two must agree. Null is ignored and leaves the turn where it was; clearing
// the turn is not possible through this method.
void LDTurnBasedMatch::setCurrentParticipant(const Ref<LDTurnBasedParticipant>& participant) {
    if (participant)
        _internal->currentParticipant = participant->order();
}

Ref<LDTurnBasedParticipant> LDTurnBasedMatch::previousParticipant() const {
    Ref<LDTurnBasedParticipant> latest;
    // Participants who have not taken a turn are skipped, so latest has a date whenever it is set
    // and can be dereferenced in the comparison. The strict comparison keeps the earlier slot on
    // equal dates. Before the first turn the result is null.
    for (const auto& participant : _participants)
        if (participant->lastTurnDate() && (!latest || *participant->lastTurnDate() > *latest->lastTurnDate()))
            latest = participant;
    return latest;
}

Ref<LDTurnBasedParticipant> LDTurnBasedMatch::previousParticipantOrFirstKnownPlayer() const {
    if (auto previous = previousParticipant())
        return previous;
    auto local = localPlayerID();
    // Before any turn was taken, picks the first slot filled by someone other than the local
    // player. Slots with a missing or empty identifier are passed over. With no local identifier
    // any filled slot qualifies, and null remains when only the local player is known.
    for (const auto& participant : _participants)
        if (participant->playerID() && !participant->playerID()->empty() && participant->playerID() != local)
            return participant;
    return nullptr;
}

Ref<LDTurnBasedParticipant> LDTurnBasedMatch::localPlayerParticipant() const {
    auto local = localPlayerID();
    // This return is needed: two empty optionals compare equal, so without it a participant with
    // no identifier would be taken for the local player.
    if (!local)
        return nullptr;
    for (const auto& participant : _participants)
        if (participant->playerID() == local)
            return participant;
    return nullptr;
}

// Keeps a best candidate for each of three groups in one pass and chooses between them at the end,
// so slot order matters only for equal dates, where the earlier slot stays. With dates 10 and 20,
// two winners or two tied participants give the one at 10, two others the one at 20.
Ref<LDTurnBasedParticipant> LDTurnBasedMatch::firstWinnerOrTiedOrLastLoser() const {
    Ref<LDTurnBasedParticipant> winner, tied, other;
    // A participant without a date stands before every date.
    auto dateOf = [](const Ref<LDTurnBasedParticipant>& participant) {
        return participant->lastTurnDate().value_or(SysDate{-1e300});
    };
    for (const auto& participant : _participants) {
        if (participant->isWinner()) {
            if (!winner || dateOf(participant) < dateOf(winner))
                winner = participant;
        } else if (participant->matchOutcome() == LDTurnBasedMatchOutcomeTied) {
            if (!tied || dateOf(participant) < dateOf(tied))
                tied = participant;
        } else if (!other || dateOf(participant) > dateOf(other)) {
            other = participant;
        }
    }
    return winner ? winner : tied ? tied : other;
}

// Compares object identity, not player identifiers: a participant taken from another match object
// is not found, even if it stands for the same player.
bool LDTurnBasedMatch::isParticipant(const Ref<LDTurnBasedParticipant>& participant) const {
    for (const auto& each : _participants)
        if (each == participant)
            return true;
    return false;
}

// Sets status and outcome together, so a participant marked here is not left Done with its old
// outcome. Null is ignored.
void LDTurnBasedMatch::markDone(const Ref<LDTurnBasedParticipant>& participant, std::int32_t outcome) {
    if (!participant)
        return;
    participant->setStatus(LDTurnBasedParticipantStatus::Done);
    participant->setMatchOutcome(outcome);
}

// Equality is left to the records, so two separately loaded match objects can be equal. hash()
// also comes from the record; both must keep the same basis, or hashed collections would misplace
// matches.
bool LDTurnBasedMatch::isEqual(const SysObject& other) const {
    const auto* match = dynamic_cast<const LDTurnBasedMatch*>(&other);
    return match && _internal->isEqual(*match->_internal);
}

std::string LDTurnBasedMatch::description() const {
    // Indexed by the numeric value of LDTurnBasedMatchStatus, so the names must stay in the order
    // of the enum. A new status needs a name here and a higher bound in the check below.
    static const char* const names[] = {"Unknown", "Open", "Ended", "Matching"};
    auto number = static_cast<std::int32_t>(status());
    std::string statusName = number >= 0 && number <= 3 ? names[number] : "LDTurnBasedParticipantStatusINVALID";
    auto dateText = [](const std::optional<SysDate>& date) {
        return date ? date->description() : std::string("(null)");
    };
    std::string text = SysFormat("<%@ %lx", className(), reinterpret_cast<std::uintptr_t>(this));
    text += SysFormat("\tid:%@ status:%@ message:%@ taken:%@ created:%@\ncurrent:%@\nparticipants:\n", matchID(),
                      statusName, message(), dateText(lastTurnDate()), dateText(creationDate()), currentParticipant());
    for (const auto& participant : _participants)
        text += SysFormat("\t\t%@\n", participant);
    return text + "\t>";
}

} // namespace ludora
