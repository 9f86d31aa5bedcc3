#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Stores the players to invite to a game, for that game's next look-up.
class LDSetPlayersToInviteDataRequest : public LDDataRequest {
public:
    std::optional<std::string> bundleIdentifier;
    /// Player identifiers.
    std::optional<SysArray> players;

    std::string key() const override { return "ld-set-players-to-invite"; }
    /// None unless both fields are set.
    std::optional<SysDictionary> request() const override {
        if (!bundleIdentifier || !players)
            return std::nullopt;
        return SysDictionary{{"playersToInvite", *players}, {"bundle-id", *bundleIdentifier}};
    }
};

} // namespace ludora
