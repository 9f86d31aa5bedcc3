#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// The local player's rating of a game.
class LDSubmitGameRatingDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-submit-game-rating"; }
    std::optional<SysDictionary> request() const override;

    Ref<LDGame> game;
    float rating = 0;
};

} // namespace ludora
