#pragma once

#include "ludora/multiplayer/requests/LDGameMatchFlowRateRequest.h"

#include <cstdint>

namespace ludora {

/// Asks for the matchmaking activity of one player group.
class LDMatchFlowRateRequest : public LDGameMatchFlowRateRequest {
public:
    std::uint32_t playerGroup = 0;

    std::optional<SysDictionary> request() const override {
        return SysDictionary{{"bucket-id", static_cast<std::uint64_t>(playerGroup)}};
    }
};

} // namespace ludora
