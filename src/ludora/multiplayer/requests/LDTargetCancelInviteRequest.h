#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/multiplayer/requests/LDInvitationPeers.h"

namespace ludora {

/// Withdraws an invitation from one device of a player who is no longer invited (reason 4).
class LDTargetCancelInviteRequest : public LDDataRequest {
public:
    std::optional<SysData> sessionToken;
    std::optional<std::string> playerID;
    std::optional<SysData> pushToken;

    std::string key() const override { return "ld-target-cancel-invitation"; }
    std::optional<SysDictionary> request() const override {
        return LDInvitationBody(sessionToken, 4, SysArray{LDInvitationPeer(playerID, pushToken)});
    }
};

} // namespace ludora
