#include "ludora/core/records/LDTurnBasedParticipantInternal.h"

#include <typeinfo>

namespace ludora {

const LDRecordTable& LDTurnBasedParticipantInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("sessionID", &LDTurnBasedParticipantInternal::sessionID)
                              .field("lastTurnDate", &LDTurnBasedParticipantInternal::lastTurnDate)
                              .field("playerID", &LDTurnBasedParticipantInternal::playerID)
                              .field("invitedBy", &LDTurnBasedParticipantInternal::invitedBy)
                              .field("inviteMessage", &LDTurnBasedParticipantInternal::inviteMessage)
                              .field("status", &LDTurnBasedParticipantInternal::status)
                              .field("matchOutcome", &LDTurnBasedParticipantInternal::matchOutcome)
                              .field("order", &LDTurnBasedParticipantInternal::order));
    return *table;
}

bool LDTurnBasedParticipantInternal::isEqual(const SysObject& other) const {
    if (typeid(other) != typeid(*this))
        return false;
    const auto& participant = static_cast<const LDTurnBasedParticipantInternal&>(other);
    return order == participant.order && sessionID && participant.sessionID && *sessionID == *participant.sessionID;
}

std::size_t LDTurnBasedParticipantInternal::hash() const {
    return static_cast<std::size_t>(order);
}

} // namespace ludora
