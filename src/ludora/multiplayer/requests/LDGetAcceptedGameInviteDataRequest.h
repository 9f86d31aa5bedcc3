#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Fetches the invite dictionary of the invitation that the user accepted
/// outside the game; the result is none when there is none. A fetch consumes it.
class LDGetAcceptedGameInviteDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-accepted-invite"; }
    std::optional<SysDictionary> request() const override { return std::nullopt; }
};

} // namespace ludora
