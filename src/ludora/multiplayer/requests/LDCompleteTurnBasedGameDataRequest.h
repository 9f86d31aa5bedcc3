#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"

namespace ludora {

/// Ends a match: its last data and message, and every participant done with its outcome.
class LDCompleteTurnBasedGameDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-tb-complete"; }
    std::optional<SysDictionary> request() const override;

    Ref<LDTurnBasedMatch> match;
};

} // namespace ludora
