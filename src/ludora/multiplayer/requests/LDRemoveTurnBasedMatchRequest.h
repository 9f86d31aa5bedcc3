#pragma once

#include "ludora/multiplayer/requests/LDTurnBasedSessionRequest.h"

namespace ludora {

/// Takes a match off the local player's list.
class LDRemoveTurnBasedMatchRequest : public LDTurnBasedSessionRequest {
public:
    std::string key() const override { return "ld-tb-remove-session"; }
};

} // namespace ludora
