#pragma once

#include "ludora/players/requests/LDAcceptFriendRequestDataRequest.h"

namespace ludora {

/// Declines the friend request of `player`; the handle is not sent.
class LDDeclineFriendRequestDataRequest : public LDAcceptFriendRequestDataRequest {
public:
    std::string key() const override { return "ld-reject-friend-request"; }
    std::optional<SysDictionary> request() const override { return LDPlayerBodyRequest::request(); }
};

} // namespace ludora
