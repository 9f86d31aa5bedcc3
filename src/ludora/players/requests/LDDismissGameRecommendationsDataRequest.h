#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <vector>

namespace ludora {

class LDGameRecommendation;

/// Tells the service that game recommendations were dismissed.
class LDDismissGameRecommendationsDataRequest : public LDDataRequest {
public:
    std::vector<Ref<LDGameRecommendation>> recommendations;

    std::string key() const override { return "ld-dismiss-game-recommendations"; }
    /// "dismissed-games": one entry of "game" and "engine-id" per recommendation whose game can be named.
    std::optional<SysDictionary> request() const override;
};

} // namespace ludora
