#pragma once

#include "ludora/multiplayer/requests/LDGetTurnBasedMatchesDataRequest.h"

#include <string>
#include <vector>

namespace ludora {

/// Matches by identifier, with or without their data.
class LDGetTurnBasedMatchesInfoDataRequest : public LDGetTurnBasedMatchesDataRequest {
public:
    std::string key() const override { return "ld-tb-get-session"; }
    std::optional<SysDictionary> request() const override {
        SysArray identifiers(matchIDs.begin(), matchIDs.end());
        return SysDictionary{{"session-ids", std::move(identifiers)}, {"get-game-state", getGameStates ? 1 : 0}};
    }

    std::vector<std::string> matchIDs;
    bool getGameStates = false;
};

} // namespace ludora
