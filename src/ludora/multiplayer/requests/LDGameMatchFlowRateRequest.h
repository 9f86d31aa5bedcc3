#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Asks for the game's matchmaking activity; the result is a number.
class LDGameMatchFlowRateRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-flow-rate"; }
};

} // namespace ludora
