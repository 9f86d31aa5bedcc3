#include "ludora/multiplayer/requests/LDAcceptGameInviteDataRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/requests/LDConnectionDataBody.h"

namespace ludora {

std::optional<SysDictionary> LDAcceptGameInviteDataRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    if (inviteVersion != 0)
        (*header)["invite-version"] = inviteVersion;
    return header;
}

std::optional<SysDictionary> LDAcceptGameInviteDataRequest::request() const {
    const SysDictionary none;
    const SysDictionary& invitation = invite && invite->inviteDictionary() ? *invite->inviteDictionary() : none;
    SysDictionary body;
    auto copy = [&](const char* key) {
        if (auto found = invitation.find(key); found != invitation.end() && !found->second.isNull())
            body[key] = found->second;
    };
    copy("session-token");
    LDAddConnectionData(body, connectionData, false);
    for (const char* key : {"peer-id", "peer-push-token", "peer-nat-type", "peer-nat-ip", "peer-blob"})
        copy(key);
    LD_LOG(LDLogBitMatch, "inviteDictionary: %@", LDDescriptionHidingSecrets(invitation));
    return body;
}

void LDAcceptGameInviteDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response && response->result.dictionary())
        acceptGameInviteResponse = *response->result.dictionary();
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
