#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

class LDPlayer;

/// A request about one other player, named in the body as "player-id".
class LDPlayerBodyRequest : public LDDataRequest {
public:
    Ref<LDPlayer> player;

    /// "player-id" when the player has an identifier; else an empty body.
    std::optional<SysDictionary> request() const override;
};

} // namespace ludora
