#pragma once

#include "ludora/players/requests/LDGetGamesListRequest.h"

namespace ludora {

/// The games that a player has played, with the player's achievements in each.
class LDGetGamesListWithAchievementsDataRequest : public LDGetGamesListRequest {
public:
    std::string key() const override { return "ld-get-games-played-descriptors-with-achievements"; }
};

} // namespace ludora
