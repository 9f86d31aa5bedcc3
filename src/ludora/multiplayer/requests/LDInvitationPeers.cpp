#include "ludora/multiplayer/requests/LDInvitationPeers.h"

namespace ludora {

SysDictionary LDInvitationPeer(const std::optional<std::string>& playerID, const std::optional<SysData>& pushToken) {
    SysDictionary peer;
    if (playerID)
        peer["id"] = *playerID;
    if (pushToken)
        peer["push-token"] = *pushToken;
    return peer;
}

SysDictionary LDInvitationBody(const std::optional<SysData>& sessionToken, std::uint8_t reason, SysArray peers) {
    SysDictionary body{{"reason", reason}, {"peers", std::move(peers)}};
    if (sessionToken)
        body["session-token"] = *sessionToken;
    return body;
}

} // namespace ludora
