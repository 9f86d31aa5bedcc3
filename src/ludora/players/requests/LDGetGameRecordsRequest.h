#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

class LDPlayer;

/// A player's records of games.
class LDGetGameRecordsRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-games-played"; }
    std::optional<SysDictionary> request() const override;

    std::vector<Ref<LDGame>> games;
    Ref<LDPlayer> player;
};

} // namespace ludora
