#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Asks arenad to bring up the service's notification settings. Sent without a handler.
class LDShowNotificationSettingsRequest : public LDDataRequest {
public:
    std::string key() const override { return "LDShowNotificationSettingsRequest"; }
    bool authenticationRequired() const override { return false; }
};

} // namespace ludora
