#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Gives a relay back to the service.
class LDRelayCancelDataRequest : public LDDataRequest {
public:
    /// The body, sent unchanged.
    std::optional<SysDictionary> cancelRelayRequest;

    std::string key() const override { return "ld-invitation-relay-cancel"; }
    std::optional<SysDictionary> request() const override { return cancelRelayRequest; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
