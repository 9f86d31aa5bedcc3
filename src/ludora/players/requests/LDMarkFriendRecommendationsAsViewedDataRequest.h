#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <vector>

namespace ludora {

class LDPlayer;

/// Tells the service that friend recommendations were shown, or looked at.
class LDMarkFriendRecommendationsAsViewedDataRequest : public LDDataRequest {
public:
    std::vector<Ref<LDPlayer>> recommendations;
    bool viewed = false;

    std::string key() const override { return "ld-viewed-friend-recommendations"; }
    /// Empty without recommendations; else "viewed-friends" or "displayed-friends" = the players'
    /// identifiers, players without one left out.
    std::optional<SysDictionary> request() const override;
};

} // namespace ludora
