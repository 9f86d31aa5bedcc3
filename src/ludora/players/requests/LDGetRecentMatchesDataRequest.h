#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

namespace ludora {

class LDPlayer;

/// The players whom the local player was recently matched with.
class LDGetRecentMatchesDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-recently-matched"; }
    std::optional<SysDictionary> request() const override;

    Ref<LDPlayer> otherPlayer; // only matches with this player; the local player object itself asks for all
    Ref<LDGame> game;
    std::optional<SysDate> sinceDate;
    std::uint32_t count = 100;
};

} // namespace ludora
