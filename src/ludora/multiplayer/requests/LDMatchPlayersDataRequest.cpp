#include "ludora/multiplayer/requests/LDMatchPlayersDataRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDCancelMatchPlayerDataRequest.h"
#include "ludora/peer/LDConnection.h"

namespace ludora {

namespace {

template <class T> std::optional<T> memberOf(const SysValue& result, const char* key);

template <> std::optional<std::string> memberOf(const SysValue& result, const char* key) {
    const SysValue* found = result[key];
    return found && found->string() ? std::optional<std::string>(*found->string()) : std::nullopt;
}

template <> std::optional<SysData> memberOf(const SysValue& result, const char* key) {
    const SysValue* found = result[key];
    return found && found->data() ? std::optional<SysData>(*found->data()) : std::nullopt;
}

template <> std::optional<SysArray> memberOf(const SysValue& result, const char* key) {
    const SysValue* found = result[key];
    return found && found->array() ? std::optional<SysArray>(*found->array()) : std::nullopt;
}

} // namespace

std::uint64_t LDMatchPlayersDataRequest::playerGroup() const {
    return matchRequest ? matchRequest->playerGroup() : 1;
}

std::optional<SysDictionary> LDMatchPlayersDataRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    (*header)["bucket-id"] = playerGroup();
    if (rid)
        (*header)["rid"] = *rid;
    return header;
}

std::optional<SysDictionary> LDMatchPlayersDataRequest::request() const {
    SysDictionary body{{"bucket-id", playerGroup()}};
    if (matchRequest) {
        body["min-peers"] = matchRequest->minPlayers();
        body["max-peers"] = matchRequest->maxPlayers();
        if (matchRequest->attributesSet())
            body["flags"] = SysFormat("%#.8x", matchRequest->playerAttributes());
    }
    if (serverHosted) {
        body[LDServerHostedKey] = 1;
        return body;
    }
    SysDictionary clientData{{"client-data-version", 1}, {"match-version", matchVersion}};
    if (connectionData) {
        clientData["conn-blob"] = *connectionData;
        clientData["nat-ip"] = LDConnection::externalAddressForSelfConnectionData(connectionData);
    }
    body[LDMatchClientDataKey] = std::move(clientData);
    if (connectedPeers != 0)
        body["num-players"] = connectedPeers;
    return body;
}

void LDMatchPlayersDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    const SysValue result = response ? response->result : SysValue();
    rid = memberOf<std::string>(result, "rid");
    matches = memberOf<SysArray>(result, "matches");
    sessionToken = memberOf<SysData>(result, "session-token");
    relayPushes = memberOf<SysArray>(result, "relay-pushes");
    rvxTicket = memberOf<SysData>(result, "ticket");
    LD_LOG(LDLogBitMatch, "response: %@ rid: %@ matches: %@", LDDescriptionHidingPushSecrets(result), rid,
           LDDescriptionHidingPushSecrets(SysValue(matches)));
    LDDataRequest::handleResponseFromServer(response);
}

void LDMatchPlayersDataRequest::cancelWithError(Ref<SysError> error) {
    // The cancel takes its place in line behind this search, so the service sees the search first.
    make<LDCancelMatchPlayerDataRequest>()->send();
    LDDataRequest::cancelWithError(std::move(error));
}

} // namespace ludora
