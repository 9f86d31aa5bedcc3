#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/core/records/LDAuthenticateResponse.h"

namespace ludora {

/// Tells the daemon that an account page created or signed in an account. When
/// the sign-in is finished, its answer signs the local player in.
class LDAccountCreatedRequest : public LDDataRequest {
public:
    std::optional<std::string> playerID;  // required
    std::optional<std::string> authToken; // required
    std::optional<std::string> accountName;
    std::optional<std::string> alias;
    bool authenticateFinished = false;

    std::optional<SysDictionary> request() const override;
    LDResponseClass responseClass() const override { return LDResponseClassOf<LDAuthenticateResponse>(); }
    bool authenticationRequired() const override { return false; }
    bool shouldProcessInBackground() const override { return true; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
