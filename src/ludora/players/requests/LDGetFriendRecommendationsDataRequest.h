#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Loads recommended friends (LDFriendRecommendationInternal records).
class LDGetFriendRecommendationsDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-friend-recommendations"; }
};

} // namespace ludora
