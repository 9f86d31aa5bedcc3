#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"

namespace ludora {

/// Sends a turn: the match as it stands after the turn (who moves next, the data, the message and
/// every known participant's status and outcome). The match must not change until the answer.
class LDSubmitTurnBasedGameTurnDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-tb-turn"; }
    std::optional<SysDictionary> request() const override;

    Ref<LDTurnBasedMatch> match;

    /// One entry for each participant with a player, in slot order: {"player-id", "player-status",
    /// "player-status-code"}, with `statusWord` in place of each one's own when given.
    static SysArray playerEntries(const LDTurnBasedMatch& match, const char* statusWord = nullptr);
};

} // namespace ludora
