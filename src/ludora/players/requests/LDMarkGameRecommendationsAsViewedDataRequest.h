#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <vector>

namespace ludora {

class LDGameRecommendation;

/// Tells the service that game recommendations were shown, or looked at.
class LDMarkGameRecommendationsAsViewedDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-viewed-game-recommendations"; }
    /// Empty without recommendations; else "viewed-games" or "displayed-games", one entry
    /// of "game" and "engine-id" per recommendation whose game can be named.
    std::optional<SysDictionary> request() const override;

    std::vector<Ref<LDGameRecommendation>> recommendations;
    bool viewed = false;
};

} // namespace ludora
