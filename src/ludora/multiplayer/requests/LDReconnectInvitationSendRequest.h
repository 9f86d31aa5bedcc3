#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

class LDPlayer;

/// Invites a player of a running match back, on one of its devices (reason 2), under the match's session token.
class LDReconnectInvitationSendRequest : public LDDataRequest {
public:
    Ref<LDPlayer> player;
    std::optional<std::string> message;
    /// This device's connection data.
    std::optional<SysData> connectionData;
    std::optional<SysData> sessionToken;
    /// The device of the player to invite.
    std::optional<SysData> pushToken;

    std::string key() const override { return "ld-reconnect-send"; }
    std::optional<SysDictionary> header() const override;
    std::optional<SysDictionary> request() const override;
};

} // namespace ludora
