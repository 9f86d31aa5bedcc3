#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Hands the service this device's side of a relay, for the peer's channel binding.
class LDRelayUpdateDataRequest : public LDDataRequest {
public:
    /// The body, sent unchanged.
    std::optional<SysDictionary> updateRelayRequest;

    std::string key() const override { return "ld-invitation-relay-update"; }
    std::optional<SysDictionary> request() const override { return updateRelayRequest; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
