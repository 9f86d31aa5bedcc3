#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// The descriptions of a game's achievements, in display order.
class LDGetAchievementDescriptionsDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-game-achievements"; }
    std::optional<SysDictionary> request() const override;

    mutable Ref<LDGame> game; // the current game when unset
};

} // namespace ludora
