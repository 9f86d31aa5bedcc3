/*
 * Collects the identifiers of the listed players, skipping null players and those without one; if
 * none remains there is no body at all.
 */
#include "ludora/multiplayer/requests/LDRemovePlayersFromGameInviteDataRequest.h"

#include "ludora/players/LDPlayer.h"

namespace ludora {

std::optional<SysDictionary> LDRemovePlayersFromGameInviteDataRequest::request() const {
    SysArray peers;
    for (const auto& player : players)
        if (player && player->playerID())
            peers.emplace_back(*player->playerID());
    if (peers.empty())
        return std::nullopt;
    return SysDictionary{{"peers", std::move(peers)}, {"reason", 0}};
}

} // namespace ludora
