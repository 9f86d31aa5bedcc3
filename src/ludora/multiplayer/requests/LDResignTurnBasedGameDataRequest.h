/*
 * Builds a resignation from the match's identifier and `outcome`, which is sent as 0 unless set.
 * Without a match or an identifier the body holds the status code alone.
 */
#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"

namespace ludora {

/// Leaves a match out of turn with an outcome.
class LDResignTurnBasedGameDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-tb-resign"; }
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (match && match->matchID())
            body["session-id"] = *match->matchID();
        body["player-status-code"] = outcome;
        return body;
    }

    Ref<LDTurnBasedMatch> match;
    std::int32_t outcome = 0;
};

} // namespace ludora
