#pragma once

#include "ludora/multiplayer/requests/LDTurnBasedSessionRequest.h"

namespace ludora {

/// Accepts the invitation to a match.
class LDAcceptTurnBasedMatchInviteRequest : public LDTurnBasedSessionRequest {
public:
    std::string key() const override { return "ld-tb-accept"; }
};

} // namespace ludora
