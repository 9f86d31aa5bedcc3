#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Clears the notices of a type for some players; kept for the service's own application.
class LDClearNotificationsDataRequest : public LDDataRequest {
public:
    std::int32_t type = 0;
    std::optional<SysArray> playerIDs;

    std::optional<SysDictionary> request() const override {
        SysDictionary body{{"type", type}};
        if (playerIDs)
            body["playerIDs"] = *playerIDs;
        return body;
    }
};

} // namespace ludora
