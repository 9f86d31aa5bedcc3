#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// The store-bag key, and notice key, of the friend-identifier answer.
inline constexpr const char* LDBagKeyGetFriendIDs = "ld-get-friend-player-ids";

/// Loads a player's friends (or those in common with the local player) as identifiers.
class LDGetFriendIDsDataRequest : public LDDataRequest {
public:
    std::optional<std::string> playerID;
    bool findCommonFriends = false;

    std::string key() const override { return LDBagKeyGetFriendIDs; }
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (!playerID)
            return body;
        body["player-id"] = *playerID;
        if (findCommonFriends)
            body["common-friends"] = true;
        return body;
    }
};

} // namespace ludora
