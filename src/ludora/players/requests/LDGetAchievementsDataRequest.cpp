#include "ludora/players/requests/LDGetAchievementsDataRequest.h"

#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetAchievementsDataRequest::request() const {
    SysDictionary body{{"game", LDDescriptorOfGameOrCurrent(game)}};
    if (!player)
        player = LDLocalPlayerAsPlayer();
    LDAddPlayerIdentifier(body, "friend-player-id", player);
    return body;
}

} // namespace ludora
