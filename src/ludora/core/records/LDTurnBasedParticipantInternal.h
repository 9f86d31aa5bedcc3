#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One participant of a turn-based match.
class LDTurnBasedParticipantInternal : public LDRecordClass<LDTurnBasedParticipantInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    /// Equal to a participant of this class with the same order in the same session (absent session: unequal).
    bool isEqual(const SysObject& other) const override;
    /// The order.
    std::size_t hash() const override;

    std::optional<std::string> sessionID; // the match's session
    std::optional<SysDate> lastTurnDate;
    std::optional<std::string> playerID;
    std::optional<std::string> invitedBy; // the inviting player
    std::optional<std::string> inviteMessage;
    std::optional<std::string> status;
    std::int32_t matchOutcome = 0;
    std::int32_t order = 0; // the place in the turn order
};

} // namespace ludora
