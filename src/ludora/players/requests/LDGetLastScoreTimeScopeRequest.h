#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

namespace ludora {

class LDPlayer;

/// The time scope of a player's last score in a game.
class LDGetLastScoreTimeScopeRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-last-score-timescope"; }
    std::optional<SysDictionary> request() const override;
    /// Reads the time scope, 1 when the answer names none.
    void handleResponseFromServer(const Ref<LDResponse>& response) override;

    std::uint32_t timeScope() const { return _timeScope; }

    mutable Ref<LDGame> game; // the current game when unset
    Ref<LDPlayer> player;

private:
    std::uint32_t _timeScope = 1;
};

} // namespace ludora
