#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <vector>

namespace ludora {

class LDPlayer;

/// Invites players to a real-time match. The answer's "rid" is kept in `rid`;
/// its "peers" say, per device, whether the invitation went out.
class LDSendGameInviteDataRequest : public LDDataRequest {
public:
    std::vector<Ref<LDPlayer>> players;
    std::optional<std::string> message;
    /// This device's connection data; none for a hosted match.
    std::optional<SysData> connectionData;
    /// From the answer.
    std::optional<std::string> rid;
    bool hosted = false;
    std::optional<SysData> sessionToken;

    std::string key() const override { return "ld-invitation-initiate"; }
    std::optional<SysDictionary> header() const override;
    std::optional<SysDictionary> request() const override;
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
