#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// Makes a category the local player's default leaderboard of the game.
class LDSetDefaultLeaderBoard : public LDDataRequest {
public:
    std::string key() const override { return "ld-set-default-leaderboard"; }
    std::optional<SysDictionary> request() const override;

    std::optional<std::string> categoryID;
};

} // namespace ludora
