#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Fetches the identifiers of the players that the user chose, outside the game, to invite.
class LDGetPlayersToInviteDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-players-to-invite"; }
    std::optional<SysDictionary> request() const override { return std::nullopt; }
};

} // namespace ludora
