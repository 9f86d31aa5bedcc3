#include "ludora/players/requests/LDGetleaderboardCategoriesDataRequest.h"

#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetleaderboardCategoriesDataRequest::request() const {
    SysDictionary body{{"game", LDDescriptorOfGameOrCurrent(game)}};
    LDAddPlayerIdentifier(body, "player-id", player);
    return body;
}

} // namespace ludora
