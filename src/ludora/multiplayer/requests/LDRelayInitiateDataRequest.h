#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Asks the service to allocate a relay between this device and one peer of a match.
class LDRelayInitiateDataRequest : public LDDataRequest {
public:
    /// The body, sent unchanged.
    std::optional<SysDictionary> initRelayRequest;
    /// The answer's result: the relay fields.
    std::optional<SysDictionary> initRelayResponse;

    std::string key() const override { return "ld-invitation-relay-initiate"; }
    std::optional<SysDictionary> request() const override { return initRelayRequest; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
