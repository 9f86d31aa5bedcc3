#pragma once

#include "ludora/players/LDPlayer.h"

namespace ludora {

/// An identifier that a load did not resolve; its identifier is "".
class LDUnknownPlayer : public LDPlayer {
public:
    LDUnknownPlayer();

    bool isUnknownPlayer() const override { return true; }
};

} // namespace ludora
