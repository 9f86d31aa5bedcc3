#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <cstdint>

namespace ludora {

class LDInvite;

/// Accepts an invitation. The body carries the invite dictionary's session
/// token and inviter facts and this device's connection facts; the answer's
/// result (the rendezvous ticket "self-ticket" and, for a relay the service
/// prepared, the relay fields) is kept in `acceptGameInviteResponse`.
class LDAcceptGameInviteDataRequest : public LDDataRequest {
public:
    Ref<LDInvite> invite;
    /// This device's connection data; none for a hosted match.
    std::optional<SysData> connectionData;
    /// From the answer.
    std::optional<SysDictionary> acceptGameInviteResponse;
    /// The invite dictionary's "invite-version"; 0 sends none.
    std::uint8_t inviteVersion = 0;

    std::string key() const override { return "ld-invitation-accept"; }
    std::optional<SysDictionary> header() const override;
    std::optional<SysDictionary> request() const override;
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
