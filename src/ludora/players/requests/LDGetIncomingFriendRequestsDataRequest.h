#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

inline constexpr const char* LDBagKeyGetIncomingFriendRequests = "ld-get-incoming-friend-requests";

/// Loads the friend requests that the local player received (LDFriendRequestInternal records).
class LDGetIncomingFriendRequestsDataRequest : public LDDataRequest {
public:
    std::string key() const override { return LDBagKeyGetIncomingFriendRequests; }
};

} // namespace ludora
