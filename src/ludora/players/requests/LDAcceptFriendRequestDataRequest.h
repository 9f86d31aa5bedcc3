#pragma once

#include "ludora/players/requests/LDPlayerBodyRequest.h"

namespace ludora {

/// Accepts the friend request of `player`.
class LDAcceptFriendRequestDataRequest : public LDPlayerBodyRequest {
public:
    std::optional<std::string> handle;

    std::string key() const override { return "ld-accept-friend-request"; }
    std::optional<SysDictionary> request() const override {
        auto body = LDPlayerBodyRequest::request();
        if (handle && body && body->count("player-id"))
            (*body)["handle"] = *handle;
        return body;
    }
};

} // namespace ludora
