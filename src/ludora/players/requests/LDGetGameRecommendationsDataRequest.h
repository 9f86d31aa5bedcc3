#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

class LDGame;

/// Loads recommended games (LDGameRecommendationInternal records) for the device's
/// store front. It is sent once the store front is known, or could not be found.
class LDGetGameRecommendationsDataRequest : public LDDataRequest {
public:
    /// Games shown lately, which the service should not recommend again.
    std::vector<Ref<LDGame>> recentlyShownGames;

    std::string key() const override { return "ld-get-game-recommendations"; }
    std::optional<SysDictionary> request() const override;
    void send() override;
};

} // namespace ludora
