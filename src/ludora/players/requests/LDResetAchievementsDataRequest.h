#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// Forgets the local player's achievements in the game.
class LDResetAchievementsDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-reset-achievements"; }

    Ref<LDGame> game; // kept with the request, not sent: arenad knows its client's game
};

} // namespace ludora
