#include "ludora/players/requests/LDGetGamesListRequest.h"

#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetGamesListRequest::request() const {
    SysDictionary body;
    LDAddPlayerIdentifier(body, "friend-player-id", player);
    return body;
}

std::optional<SysDictionary> LDGetGamesListRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    if (header && includeInstalledGames)
        (*header)["includeInstalledGames"] = true;
    return header;
}

} // namespace ludora
