#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"
#include "ludora/core/records/LDTurnBasedParticipantInternal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// A turn-based match; its session identifier is its identity.
class LDTurnBasedMatchInternal : public LDRecordClass<LDTurnBasedMatchInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    /// Equal to a match of this class with the same session identifier (absent: unequal).
    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;

    std::optional<std::string> sessionID;
    std::optional<std::string> status; // the match's state as the service gives it
    std::optional<SysDate> creationDate;
    std::optional<std::string> currentPlayerID; // the player whose turn it is
    std::optional<SysDate> lastTurnDate;
    std::optional<std::string> message; // the message of the last turn
    std::optional<std::string> matchID; // the match identifier shown to the game
    std::optional<std::string> reason;  // why the match ended
    std::int32_t minPlayers = 0;
    std::int32_t maxPlayers = 0;
    std::optional<SysDate> deletionDate;
    std::int32_t currentParticipant = 0; // index of the current participant
    std::int32_t turnNumber = 0;
    std::optional<std::string> lastTurnPlayerID;
    std::optional<SysData> matchData;                                             // the game's match data
    std::optional<std::vector<Ref<LDTurnBasedParticipantInternal>>> participants; // in turn order
};

} // namespace ludora
