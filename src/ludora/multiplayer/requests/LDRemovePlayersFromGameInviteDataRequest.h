#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <vector>

namespace ludora {

class LDPlayer;

/// Withdraws the invitation from the listed players (reason 0). Sent without a handler.
class LDRemovePlayersFromGameInviteDataRequest : public LDDataRequest {
public:
    std::vector<Ref<LDPlayer>> players;

    std::string key() const override { return "ld-invitation-cancel"; }
    /// None without players.
    std::optional<SysDictionary> request() const override;
};

} // namespace ludora
