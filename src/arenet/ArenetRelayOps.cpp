// Relay requests of real-time matches: a member asks for a relay to another member of its match (or
// invitation), and tells the service how the relay looks from its side. The service checks that the caller and
// the named peer both took part under the session token, answers from the one allocation of that pair, and
// pushes the other side what it needs: into its match answer when its device has not fetched that yet,
// otherwise to its device for the game's processes.

#include "ArenetOperations.h"
#include "ArenetRelay.h"
#include "ArenetService.h"

#include "ludora/host/base/SysBase64.h"

namespace ludora::arenet {

namespace {

constexpr int UpdateCommand = 6;
constexpr std::size_t LargestRelayBlob = 4096;

/// Both sides of a relay request, as the service knows them (never as the body says).
struct RelayParties {
    std::string selfPlayerID;
    std::int64_t peerAccount = 0;
    std::string peerPlayerID;
    std::string peerDevice;
    /// The peer's search, while its answer may not have been fetched.
    std::string peerSearchID;
};

std::optional<RelayParties> partiesOf(ArenetCall& call, const SysData& token, const std::string& peerPlayerID) {
    ArenetService& service = call.service;
    if (auto members =
            service.matchmaker().membersOf(token, call.bundleID, call.caller().id, call.deviceID, peerPlayerID))
        return RelayParties{members->first.playerID, members->second.account, members->second.playerID,
                            members->second.device, members->second.searchID};
    std::lock_guard guard(service.database().lock());
    if (auto parties =
            service.invitations().partiesOf(token, call.bundleID, call.caller().id, call.deviceID, peerPlayerID))
        return RelayParties{parties->first.playerID,
                            parties->second.account,
                            parties->second.playerID,
                            parties->second.device.identifier,
                            {}};
    return std::nullopt;
}

SysData addressBytes(std::uint32_t host) {
    return SysData(&host, 4);
}

/// Delivers a push for the peer's match: in its answer while that waits, otherwise to its device.
void deliver(ArenetCall& call, const RelayParties& parties, const SysDictionary& push) {
    if (!parties.peerSearchID.empty() && call.service.matchmaker().addRelayPush(parties.peerSearchID, push))
        return;
    call.service.push().postToDevice(parties.peerAccount, parties.peerDevice, "x-ld-relay",
                                     SysDictionary{{"bundle-id", call.bundleID}, {"push", push}});
}

const SysData* dataField(const ArenetCall& call, std::string_view name) {
    const SysValue* value = call.field(name);
    return value ? value->data() : nullptr;
}

} // namespace

ArenetAnswer relayInitiate(ArenetCall& call) {
    const SysData* token = dataField(call, "session-token");
    auto peerID = call.text("peer-id");
    for (const char* key : {"self-nat-ip", "self-blob", "peer-push-token", "peer-nat-type", "peer-nat-ip", "peer-blob"})
        if (!call.field(key))
            return ArenetAnswer::failure(ArenetStatus::InvalidParameter, std::string("the request lacks ") + key);
    if (!token || token->empty() || !peerID || peerID->empty())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the request names no match or peer");
    auto parties = partiesOf(call, *token, *peerID);
    if (!parties)
        return ArenetAnswer::failure(ArenetStatus::Forbidden, "the caller and the peer share no match");
    auto grant = call.service.relay().allocate(*token, parties->selfPlayerID, parties->peerPlayerID, call.now);
    if (!grant)
        return ArenetAnswer::failure(ArenetStatus::Internal, "no relay can be made now");
    ArenetPlaceGrant(call.service.relay(), *grant, call.reachedHost,
                     call.service.relay().reachedBy(parties->peerAccount, parties->peerDevice));

    ArenetAnswer answer;
    answer.result = ArenetRelayAnswer(*grant);
    SysDictionary push = ArenetRelayStartPush(*grant, *token);
    deliver(call, *parties, push);
    return answer;
}

ArenetAnswer relayUpdate(ArenetCall& call) {
    const SysData* token = dataField(call, "session-token");
    auto peerID = call.text("peer-id");
    const SysData* connectionID = dataField(call, "relay-connection-id");
    if (!token || token->empty() || !peerID || peerID->empty() || !connectionID)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the request names no relay");
    const SysValue* blob = call.field("self-relay-blob");
    if (blob && (!blob->data() || blob->data()->size() > LargestRelayBlob))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the relay data is malformed");
    auto parties = partiesOf(call, *token, *peerID);
    if (!parties)
        return ArenetAnswer::failure(ArenetStatus::Forbidden, "the caller and the peer share no match");
    auto grant = call.service.relay().find(*token, parties->selfPlayerID, parties->peerPlayerID);
    if (!grant || grant->connectionID != *connectionID)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the relay is not known");

    // Where the caller's end sends from, as the relay saw it; before it bound, as the caller says.
    SysData natIP;
    std::int64_t natPort = 0;
    if (grant->self.bound) {
        natIP = addressBytes(grant->self.bound->first);
        natPort = grant->self.bound->second;
    } else {
        const SysData* said = dataField(call, "self-relay-nat-ip");
        const SysValue* port = call.field("self-relay-nat-port");
        if (said && said->size() == 4)
            natIP = *said;
        if (port && port->isNumber())
            natPort = port->int64Value();
    }
    SysDictionary push{{"I", parties->selfPlayerID},
                       {"s", SysBase64::encode(*token)},
                       {"c", UpdateCommand},
                       {"t", ArenetRelay::RelayType},
                       {"k", SysBase64::encode(grant->connectionID)},
                       {"q", SysBase64::encode(ArenetRandomBytes(12))},
                       {"r", SysBase64::encode(grant->peer.token)},
                       {"U", SysBase64::encode(natIP)},
                       {"V", natPort},
                       {"L", SysBase64::encode(blob ? *blob->data() : SysData())}};
    deliver(call, *parties, push);
    return {};
}

} // namespace ludora::arenet
