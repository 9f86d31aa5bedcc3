#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"

#include <vector>

namespace ludora {

/// The local player's matches of this game, as the match list gives them.
class LDGetTurnBasedMatchesDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-tb-find-sessions"; }
    /// Wraps each match record of the answer, in answer order, into `matches`.
    void handleResponseFromServer(const Ref<LDResponse>& response) override;

    std::vector<Ref<LDTurnBasedMatch>> matches;

protected:
    /// The match records of an answer, in its order.
    static std::vector<Ref<LDTurnBasedMatchInternal>> recordsOf(const Ref<LDResponse>& response);
};

} // namespace ludora
