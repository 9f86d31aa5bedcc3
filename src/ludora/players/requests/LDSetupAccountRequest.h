#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Hands the daemon the parameters of a new account, which it sets up itself.
/// Every parameter may be a secret, so descriptions show none of their values.
class LDSetupAccountRequest : public LDDataRequest {
public:
    std::optional<SysDictionary> parameters;

    std::string key() const override { return "LDSetupAccountHandler"; }
    std::optional<SysDictionary> request() const override { return parameters ? *parameters : SysDictionary{}; }
    bool authenticationRequired() const override { return false; }
    bool shouldProcessInBackground() const override { return true; }
    std::string description() const override;
};

} // namespace ludora
