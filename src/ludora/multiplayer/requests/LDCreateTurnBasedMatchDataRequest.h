#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// Starts a turn-based match, or seats the local player in a waiting one when nobody is invited.
class LDCreateTurnBasedMatchDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-tb-create-session"; }
    std::optional<SysDictionary> request() const override;
    void handleResponseFromServer(const Ref<LDResponse>& response) override;

    LDTurnBasedMatchCriteria criteria;
    std::vector<std::string> playersToInvite;
    std::map<std::string, std::string> inviteMessageDictionary; // player identifier to that player's message
    /// The answer's "session-id".
    std::optional<std::string> sessionID;
};

} // namespace ludora
