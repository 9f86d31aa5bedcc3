#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Asks whether the service's notices reach this device; the result is a boolean.
class LDIsPushEnabledRequest : public LDDataRequest {
public:
    std::string key() const override { return "LDIsPushEnabledRequest"; }
    bool authenticationRequired() const override { return false; }
};

} // namespace ludora
