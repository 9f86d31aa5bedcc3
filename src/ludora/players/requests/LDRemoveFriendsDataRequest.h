#pragma once

#include "ludora/players/requests/LDPlayerBodyRequest.h"

namespace ludora {

/// Ends the friendship with `player`.
class LDRemoveFriendsDataRequest : public LDPlayerBodyRequest {
public:
    std::string key() const override { return "ld-remove-friend"; }
};

} // namespace ludora
