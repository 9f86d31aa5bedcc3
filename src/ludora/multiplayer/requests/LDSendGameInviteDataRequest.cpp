/*
 * Turns the invitation's fields into a header and a body and takes the "rid" out of the answer.
 * The session token goes into both header and body when set, while the message and the hosted flag
 * go into the header only.
 */
#include "ludora/multiplayer/requests/LDSendGameInviteDataRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/multiplayer/requests/LDConnectionDataBody.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

std::optional<SysDictionary> LDSendGameInviteDataRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    if (sessionToken)
        (*header)["session-token"] = *sessionToken;
    if (hosted)
        (*header)["hosted"] = true;
    if (message)
        (*header)["message"] = *message;
    return header;
}

std::optional<SysDictionary> LDSendGameInviteDataRequest::request() const {
    SysArray peers;
    // A player without an identifier still gets an empty entry, so "peers" keeps the length and
    // order of `players`: three players with the second unidentified give an entry, {}, an entry.
    for (const auto& player : players) {
        SysDictionary peer;
        if (player && player->playerID())
            peer["raw-id"] = *player->playerID();
        peers.emplace_back(std::move(peer));
    }
    SysDictionary body{{"peers", std::move(peers)}};
    LDAddConnectionData(body, connectionData, true);
    if (sessionToken)
        body["session-token"] = *sessionToken;
    LD_LOG(LDLogBitMatch, "invitationRequest: %@", LDDescriptionHidingSecrets(body));
    return body;
}

void LDSendGameInviteDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response) {
        // An answer without a text "rid" clears an earlier one; a null response leaves it alone.
        const SysValue* found = response->result["rid"];
        rid = found && found->string() ? std::optional<std::string>(*found->string()) : std::nullopt;
    }
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
