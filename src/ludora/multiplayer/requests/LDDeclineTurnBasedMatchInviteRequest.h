#pragma once

#include "ludora/multiplayer/requests/LDTurnBasedSessionRequest.h"

namespace ludora {

/// Declines the invitation to a match.
class LDDeclineTurnBasedMatchInviteRequest : public LDTurnBasedSessionRequest {
public:
    std::string key() const override { return "ld-tb-decline"; }
};

} // namespace ludora
