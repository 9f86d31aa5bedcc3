#include "ludora/players/requests/LDGetRecentMatchesDataRequest.h"

#include "ludora/core/LDServerTimestamp.h"
#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetRecentMatchesDataRequest::request() const {
    SysDictionary body{{"count", count}};
    if (otherPlayer && otherPlayer != LDLocalPlayerAsPlayer())
        LDAddPlayerIdentifier(body, "other-player-id", otherPlayer);
    if (game)
        body["game"] = game->gameDescriptor();
    if (sinceDate)
        body["since-time"] = _ldServerTimestamp(*sinceDate);
    return body;
}

} // namespace ludora
