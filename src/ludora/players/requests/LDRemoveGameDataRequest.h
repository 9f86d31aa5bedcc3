#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// Forgets the device's history of a game.
class LDRemoveGameDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-remove-game"; }
    std::optional<SysDictionary> request() const override;
    bool authenticationRequired() const override { return false; }

    SysDictionary gameDescriptor;
};

} // namespace ludora
