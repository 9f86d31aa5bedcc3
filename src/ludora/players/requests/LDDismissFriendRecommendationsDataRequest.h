#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Dismisses friend recommendations by player identifier.
class LDDismissFriendRecommendationsDataRequest : public LDDataRequest {
public:
    std::optional<SysArray> playerIDs;

    std::string key() const override { return "ld-dismiss-friend-recommendations"; }
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (playerIDs)
            body["player-ids"] = *playerIDs;
        return body;
    }
};

} // namespace ludora
