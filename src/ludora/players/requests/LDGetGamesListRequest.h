#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

class LDPlayer;

/// The games that a player has played.
class LDGetGamesListRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-games-played-descriptor"; }
    std::optional<SysDictionary> request() const override;
    std::optional<SysDictionary> header() const override;

    Ref<LDPlayer> player;
    bool includeInstalledGames = false;
};

} // namespace ludora
