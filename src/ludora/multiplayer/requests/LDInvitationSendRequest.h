#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <cstdint>

namespace ludora {

/// Sends an invitation again, or withdraws it, for devices that the caller names
/// in `peers` ({"id", "push-token"} dictionaries) with its reason.
class LDInvitationSendRequest : public LDDataRequest {
public:
    std::optional<SysData> sessionToken;
    std::optional<SysArray> peers;
    std::uint8_t reason = 0;
    std::optional<std::string> message;

    std::string key() const override { return "ld-invitation-send"; }
    std::optional<SysDictionary> header() const override;
    std::optional<SysDictionary> request() const override;
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
