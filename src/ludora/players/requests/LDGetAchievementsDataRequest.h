#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

class LDPlayer;

/// A player's achievements in a game.
class LDGetAchievementsDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-player-achievements"; }
    std::optional<SysDictionary> request() const override;

    mutable Ref<LDGame> game;     // the current game when unset
    mutable Ref<LDPlayer> player; // the local player when unset
};

} // namespace ludora
