#include "ludora/players/requests/LDPlayerBodyRequest.h"

#include "ludora/players/LDPlayer.h"

namespace ludora {

std::optional<SysDictionary> LDPlayerBodyRequest::request() const {
    SysDictionary body;
    if (player)
        if (auto identifier = player->playerID())
            body["player-id"] = *identifier;
    return body;
}

} // namespace ludora
