#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

class LDPlayer;

/// A game's leaderboard categories with a player's ranks.
class LDGetleaderboardCategoriesDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-leaderboard-categories"; }
    std::optional<SysDictionary> request() const override;

    mutable Ref<LDGame> game; // the current game when unset
    Ref<LDPlayer> player;
};

} // namespace ludora
