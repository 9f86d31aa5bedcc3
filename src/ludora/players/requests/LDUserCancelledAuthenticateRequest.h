#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Tells the daemon that the user declined to sign in. Its answer says whether
/// sign-in prompts are now switched off.
class LDUserCancelledAuthenticateRequest : public LDDataRequest {
public:
    /// Asks to switch the prompts off; after the answer, whether they are off.
    bool loginDisabled = false;

    std::optional<SysDictionary> request() const override;
    bool authenticationRequired() const override { return false; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
