#pragma once

#include "ludora/players/requests/LDGetLeaderboardDataRequest.h"

namespace ludora {

/// The leaderboard of achievement points: no game and no time scope.
class LDGetAchievementLeaderboardDataRequest : public LDGetLeaderboardDataRequest {
public:
    std::string key() const override { return "ld-get-achievement-leaderboard"; }
    std::optional<SysDictionary> request() const override;
    static const char* categoryTitle() { return "Achievement Leaderboard"; }
};

} // namespace ludora
