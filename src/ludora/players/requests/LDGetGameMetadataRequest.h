#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// The service's records of games, one for each game asked, in order.
class LDGetGameMetadataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-game-metadata"; }
    std::optional<SysDictionary> request() const override;

    std::vector<Ref<LDGame>> games;
};

} // namespace ludora
