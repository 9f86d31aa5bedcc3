#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Signs out: the local player is reset at once, before the daemon hears of it.
class LDSignOutPlayerRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-logout-user"; }
    bool authenticationRequired() const override { return false; }
    bool shouldProcessInBackground() const override { return true; }
    void send() override;
};

} // namespace ludora
