#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/multiplayer/requests/LDInvitationPeers.h"

#include <algorithm>
#include <vector>

namespace ludora {

/// Clears an accepted invitation from the accepting player's other devices (reason 1).
class LDClearInvitationSendRequest : public LDDataRequest {
public:
    std::optional<SysData> sessionToken;
    std::optional<std::string> playerID;
    /// The devices to clear; each token once.
    std::vector<SysData> pushTokens;

    std::string key() const override { return "ld-invitation-send"; }
    std::optional<SysDictionary> request() const override {
        SysArray peers;
        std::vector<SysData> seen;
        for (const auto& token : pushTokens) {
            if (std::find(seen.begin(), seen.end(), token) != seen.end())
                continue;
            seen.push_back(token);
            peers.emplace_back(LDInvitationPeer(playerID, token));
        }
        return LDInvitationBody(sessionToken, 1, std::move(peers));
    }
};

} // namespace ludora
