#include "ludora/core/records/LDTurnBasedMatchInternal.h"

#include <typeinfo>

namespace ludora {

const LDRecordTable& LDTurnBasedMatchInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("sessionID", &LDTurnBasedMatchInternal::sessionID)
                              .field("status", &LDTurnBasedMatchInternal::status)
                              .field("creationDate", &LDTurnBasedMatchInternal::creationDate)
                              .field("currentPlayerID", &LDTurnBasedMatchInternal::currentPlayerID)
                              .field("lastTurnDate", &LDTurnBasedMatchInternal::lastTurnDate)
                              .field("message", &LDTurnBasedMatchInternal::message)
                              .field("matchID", &LDTurnBasedMatchInternal::matchID)
                              .field("reason", &LDTurnBasedMatchInternal::reason)
                              .field("minPlayers", &LDTurnBasedMatchInternal::minPlayers)
                              .field("maxPlayers", &LDTurnBasedMatchInternal::maxPlayers)
                              .field("deletionDate", &LDTurnBasedMatchInternal::deletionDate)
                              .field("currentParticipant", &LDTurnBasedMatchInternal::currentParticipant)
                              .field("turnNumber", &LDTurnBasedMatchInternal::turnNumber)
                              .field("lastTurnPlayerID", &LDTurnBasedMatchInternal::lastTurnPlayerID)
                              .field("matchData", &LDTurnBasedMatchInternal::matchData)
                              .field("participants", &LDTurnBasedMatchInternal::participants));
    return *table;
}

bool LDTurnBasedMatchInternal::isEqual(const SysObject& other) const {
    if (typeid(other) != typeid(*this))
        return false;
    const auto& match = static_cast<const LDTurnBasedMatchInternal&>(other);
    return sessionID && match.sessionID && *sessionID == *match.sessionID;
}

std::size_t LDTurnBasedMatchInternal::hash() const {
    return sessionID ? std::hash<std::string>{}(*sessionID) : 0;
}

} // namespace ludora
