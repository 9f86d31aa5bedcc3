#pragma once

#include "ludora/core/records/LDTurnBasedParticipantInternal.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

/// Where a participant stands in its match.
enum class LDTurnBasedParticipantStatus : std::int32_t {
    Unknown = 0,
    Invited = 1,
    Declined = 2,
    Matching = 3, // an open seat, waiting for a player
    Active = 4,
    Done = 5,
};

/// How a participant's match ended for it. A game may put a value of its own in the
/// custom bits (LDTurnBasedMatchOutcomeCustomRange) beside one of these.
enum LDTurnBasedMatchOutcome : std::int32_t {
    LDTurnBasedMatchOutcomeNone = 0,
    LDTurnBasedMatchOutcomeQuit = 1,
    LDTurnBasedMatchOutcomeWon = 2,
    LDTurnBasedMatchOutcomeLost = 3,
    LDTurnBasedMatchOutcomeTied = 4,
    LDTurnBasedMatchOutcomeTimeExpired = 5,
    LDTurnBasedMatchOutcomeFirst = 6,
    LDTurnBasedMatchOutcomeSecond = 7,
    LDTurnBasedMatchOutcomeThird = 8,
    LDTurnBasedMatchOutcomeFourth = 9,
    LDTurnBasedMatchOutcomeCustomRange = 0x00FF0000,
};

/// One seat of a turn-based match, over its record. A game reads its player, status and outcome, names it as
/// the next participant when it ends a turn, and sets every seat's outcome before it ends the match.
class LDTurnBasedParticipant : public SysObject {
public:
    /// A participant over `internal`, or over an empty record.
    explicit LDTurnBasedParticipant(Ref<LDTurnBasedParticipantInternal> internal = nullptr);

    const Ref<LDTurnBasedParticipantInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDTurnBasedParticipantInternal> internal);

    const std::optional<std::string>& playerID() const { return _internal->playerID; }
    void setPlayerID(std::optional<std::string> identifier) { _internal->playerID = std::move(identifier); }
    const std::optional<SysDate>& lastTurnDate() const { return _internal->lastTurnDate; }
    void setLastTurnDate(std::optional<SysDate> date) { _internal->lastTurnDate = date; }
    std::int32_t matchOutcome() const { return _internal->matchOutcome; }
    void setMatchOutcome(std::int32_t outcome) { _internal->matchOutcome = outcome; }
    const std::optional<std::string>& invitedBy() const { return _internal->invitedBy; }
    void setInvitedBy(std::optional<std::string> identifier) { _internal->invitedBy = std::move(identifier); }
    const std::optional<std::string>& inviteMessage() const { return _internal->inviteMessage; }
    /// The seat's place in the turn order.
    std::int32_t order() const { return _internal->order; }

    /// Read from the record's status word; an unknown word is Unknown.
    LDTurnBasedParticipantStatus status() const;
    /// Writes the status word; a number outside the known ones writes "Unknown".
    void setStatus(LDTurnBasedParticipantStatus status);

    /// The localised text of the outcome, its custom bits cleared.
    std::string basicMatchOutcomeString() const;
    /// The text a match list shows for this participant.
    std::string matchOutcomeString() const;
    /// Won or first, exactly: an outcome with custom bits is never a winner.
    bool isWinner() const;

    /// Whether a participant who is done may end with `outcome`: 1 to 9 once the custom bits are cleared.
    static bool matchOutcomeIsValidForDoneState(std::int32_t outcome);
    /// The outcome without the game's custom bits.
    static std::int32_t basicOutcome(std::int32_t outcome) { return outcome & ~LDTurnBasedMatchOutcomeCustomRange; }

    /// The status word sent and stored for `status`.
    static const char* statusWord(LDTurnBasedParticipantStatus status);

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override { return _internal->hash(); }
    std::string description() const override;

private:
    Ref<LDTurnBasedParticipantInternal> _internal;
};

} // namespace ludora
