#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Loads player records; the answer's result is an array of LDPlayerInternal.
class LDGetProfilesRequest : public LDDataRequest {
public:
    std::vector<std::string> playerIDs;
    /// Which parts of each record to fill (the profile-piece mask).
    std::uint32_t profilePieces = 0;

    std::string key() const override { return "ld-get-profile-info"; }
    std::optional<SysDictionary> request() const override {
        SysArray identifiers(playerIDs.begin(), playerIDs.end());
        return SysDictionary{{"player-ids", std::move(identifiers)}, {"profilePieces", profilePieces}};
    }
};

} // namespace ludora
