#include "ludora/players/requests/LDGetAchievementLeaderboardDataRequest.h"

namespace ludora {

std::optional<SysDictionary> LDGetAchievementLeaderboardDataRequest::request() const {
    game = nullptr;
    SysDictionary body;
    if (query.category)
        body["category"] = *query.category;
    addRanks(body);
    return body;
}

} // namespace ludora
