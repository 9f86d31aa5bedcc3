#include "ludora/players/requests/LDGetGameRecordsRequest.h"

#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetGameRecordsRequest::request() const {
    SysDictionary body{{"games-played", LDDescriptorsOfGames(games)}};
    LDAddPlayerIdentifier(body, "friend-player-id", player);
    return body;
}

} // namespace ludora
