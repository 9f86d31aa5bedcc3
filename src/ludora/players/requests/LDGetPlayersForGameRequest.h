#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// The friends who recently played a game.
class LDGetPlayersForGameRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-friends-who-played-game"; }
    std::optional<SysDictionary> request() const override;

    Ref<LDGame> game;
};

} // namespace ludora
