#include "ludora/multiplayer/requests/LDInvitationSendRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"

namespace ludora {

std::optional<SysDictionary> LDInvitationSendRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    if (message)
        (*header)["message"] = *message;
    return header;
}

std::optional<SysDictionary> LDInvitationSendRequest::request() const {
    SysDictionary body{{"reason", reason}};
    if (sessionToken)
        body["session-token"] = *sessionToken;
    if (peers)
        body["peers"] = *peers;
    return body;
}

void LDInvitationSendRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response && !response->error)
        LD_LOG(LDLogBitMatch, "inivitation-send response: %@", LDDescriptionHidingSecrets(response->result));
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
