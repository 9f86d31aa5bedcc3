#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// The service's list of top games.
class LDGetTopGamesListDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-top-game-list"; }
    bool authenticationRequired() const override { return false; }
};

} // namespace ludora
