/*
 * The message travels in the header and everything else in the body, each built from the fields as
 * they stand at the call. Unset fields are left out, but "peers" and "client-data" are sent even
 * when they hold nothing.
 */
#include "ludora/multiplayer/requests/LDReconnectInvitationSendRequest.h"

#include "ludora/peer/LDConnection.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

std::optional<SysDictionary> LDReconnectInvitationSendRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    if (header && message)
        (*header)["message"] = *message;
    return header;
}

std::optional<SysDictionary> LDReconnectInvitationSendRequest::request() const {
    SysDictionary body;
    if (sessionToken)
        body["session-token"] = *sessionToken;
    body["reason"] = 2;
    SysDictionary peer;
    if (player && player->playerID())
        peer["id"] = *player->playerID();
    if (pushToken)
        peer["push-token"] = *pushToken;
    // The peer list has one entry, even when neither identifier nor token was set and that entry
    // is empty.
    body["peers"] = SysArray{SysValue(std::move(peer))};
    SysDictionary clientData;
    if (connectionData) {
        clientData["B"] = *connectionData;
        clientData["A"] = LDConnection::externalAddressForSelfConnectionData(connectionData);
    }
    body["client-data"] = std::move(clientData);
    return body;
}

} // namespace ludora
