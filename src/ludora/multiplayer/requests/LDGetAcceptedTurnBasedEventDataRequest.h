#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

/// Fetches (and so consumes) the turn-based event that arenad holds for this game.
class LDGetAcceptedTurnBasedEventDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-accepted-turnbased-event"; }
    std::optional<SysDictionary> request() const override { return std::nullopt; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;

    std::optional<std::string> matchID;
    std::optional<std::int64_t> command; // the kind of event, 80 to 85
};

} // namespace ludora
