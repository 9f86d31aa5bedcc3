#include "ludora/multiplayer/requests/LDCreateTurnBasedMatchDataRequest.h"

namespace ludora {

std::optional<SysDictionary> LDCreateTurnBasedMatchDataRequest::request() const {
    SysArray invites;
    for (const auto& player : playersToInvite) {
        SysDictionary invite{{"player-id", player}};
        if (auto message = inviteMessageDictionary.find(player); message != inviteMessageDictionary.end())
            invite["invite-message"] = message->second;
        invites.emplace_back(std::move(invite));
    }
    return SysDictionary{{"bucket-id", criteria.playerGroup},
                         {"min-players", criteria.minPlayers},
                         {"max-players", criteria.maxPlayers},
                         {"invites", std::move(invites)}};
}

void LDCreateTurnBasedMatchDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response)
        if (const SysValue* identifier = response->result["session-id"]; identifier && identifier->string())
            sessionID = *identifier->string();
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
