#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <optional>
#include <string>

namespace ludora {

/// The base of the turn-based requests that name one match by its session identifier:
/// the body is {"session-id"}, empty when there is none.
class LDTurnBasedSessionRequest : public LDDataRequest {
public:
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (sessionID)
            body["session-id"] = *sessionID;
        return body;
    }

    std::optional<std::string> sessionID;
};

} // namespace ludora
