// Relays: gathering a relay's fields per player from pushes, the service's answers and the peer library, and
// handing them to the connection.

#include "ludora/multiplayer/LDMatch.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysBase64.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/multiplayer/requests/LDRelayInitiateDataRequest.h"
#include "ludora/multiplayer/requests/LDRelayUpdateDataRequest.h"
#include "ludora/peer/LDConnection.h"

namespace ludora {

namespace {

using Fields = std::vector<std::pair<const char*, const char*>>;

// Record keys of the relay flow.
constexpr const char* RelayType = "relay-type";
constexpr const char* ConnectionID = "relay-connection-id";
// Arrives as "q" in a start push or by name in the service's answer, and is handed to the
// connection as the transaction ID of the start.
constexpr const char* TransactionAlloc = "relay-transaction-id-alloc";
// An update push reuses "q" for this value. Its own record key keeps it from overwriting the
// allocation's ID.
constexpr const char* TransactionChanBind = "relay-transaction-id-chan-bind";
constexpr const char* TokenAllocReq = "relay-token-alloc-req";
// Comes from the peer library's update callback and goes out in the update request; the connection
// is not given it back.
constexpr const char* TokenAllocRes = "relay-token-alloc-res";
constexpr const char* TokenChanBind = "relay-token-chan-bind";
constexpr const char* SelfRelayIP = "self-relay-ip";
constexpr const char* SelfRelayPort = "self-relay-port";
constexpr const char* PeerRelayIP = "peer-relay-ip";
constexpr const char* PeerRelayPort = "peer-relay-port";
// The self pair travels from the library to the service; the peer pair below comes in by update
// push and goes to the connection.
constexpr const char* SelfRelayNatIP = "self-relay-nat-ip";
constexpr const char* SelfRelayNatPort = "self-relay-nat-port";
constexpr const char* PeerRelayNatIP = "peer-relay-nat-ip";
constexpr const char* PeerRelayNatPort = "peer-relay-nat-port";
/// This device's relay data, from the peer library; sent to the service as "self-relay-blob".
constexpr const char* SelfRelayClientData = "self-relay-client-data";
/// The peer's relay data, from an update push ("L"); handed to the connection. Kept apart from this device's
/// own, which arrives on another thread.
constexpr const char* PeerRelayClientData = "client-data";

// The fields of a start push and of an update push, by record key and push key. The Base64 ones are decoded.
const Fields& startPushText() {
    // Each table is built once, on first use, which the language makes safe between threads. It is
    // never freed, so no destructor can take it away from a thread still running at exit.
    static const auto* fields = new Fields{{RelayType, "t"}, {SelfRelayPort, "o"}, {PeerRelayPort, "O"}};
    return *fields;
}
// These values travel as text in a push but are kept in the record as bytes, hence a separate list
// for the decoding pass.
const Fields& startPushBase64() {
    static const auto* fields = new Fields{
        {ConnectionID, "k"}, {TransactionAlloc, "q"}, {SelfRelayIP, "h"}, {PeerRelayIP, "H"}, {TokenAllocReq, "r"}};
    return *fields;
}
const Fields& updatePushText() {
    static const auto* fields = new Fields{{RelayType, "t"}, {PeerRelayNatPort, "V"}};
    return *fields;
}
// "k", "q" and "r" also occur in a start push, but here "q" and "r" fill the channel-bind keys.
// Reading an update push with the start table would overwrite the allocation's transaction ID and
// token.
const Fields& updatePushBase64() {
    static const auto* fields = new Fields{{ConnectionID, "k"},
                                           {TransactionChanBind, "q"},
                                           {TokenChanBind, "r"},
                                           {PeerRelayNatIP, "U"},
                                           {PeerRelayClientData, "L"}};
    return *fields;
}
// The service answers with the record's own key names, so both sides of each pair are equal. The
// list still matters as a filter: other keys in the answer, such as a session token, never reach
// the record.
const Fields& serverAnswer() {
    static const auto* fields =
        new Fields{{RelayType, RelayType},         {ConnectionID, ConnectionID},   {TransactionAlloc, TransactionAlloc},
                   {SelfRelayIP, SelfRelayIP},     {SelfRelayPort, SelfRelayPort}, {PeerRelayIP, PeerRelayIP},
                   {PeerRelayPort, PeerRelayPort}, {TokenAllocReq, TokenAllocReq}};
    return *fields;
}
// The three peer entries use the same record keys as the peer dictionary, so values from the
// library replace any that the record already holds.
const Fields& libraryStart() {
    static const auto* fields = new Fields{{LDMatchSelfBlobKey, LDSRelayParameter_SelfBlob},
                                           {LDMatchSelfNatIPKey, LDSRelayParameter_SelfExternalAddr},
                                           {"self-nat-type", LDSRelayParameter_SelfNatType},
                                           {LDMatchPeerBlobKey, LDSRelayParameter_PeerBlob},
                                           {LDMatchPeerNatIPKey, LDSRelayParameter_PeerExternalAddr},
                                           {LDMatchPeerNatTypeKey, LDSRelayParameter_PeerNatType}};
    return *fields;
}
// The library has one name each for transaction ID and token. Coming from it they belong to the
// allocation; relayUpdateInfo uses the same two names for the channel-bind values going the other
// way.
const Fields& libraryUpdate() {
    static const auto* fields = new Fields{{RelayType, LDSRelayType},
                                           {ConnectionID, LDSRelayParameter_ConnectionID},
                                           {TransactionAlloc, LDSRelayParameter_TransactionID},
                                           {TokenAllocRes, LDSRelayParameter_Token},
                                           {SelfRelayIP, LDSRelayParameter_SelfRelayIP},
                                           {SelfRelayPort, LDSRelayParameter_SelfRelayPort},
                                           {PeerRelayIP, LDSRelayParameter_PeerRelayIP},
                                           {PeerRelayPort, LDSRelayParameter_PeerRelayPort},
                                           {SelfRelayNatIP, LDSRelayParameter_SelfRelayNatIP},
                                           {SelfRelayNatPort, LDSRelayParameter_SelfRelayNatPort},
                                           {SelfRelayClientData, LDSRelayParameter_ClientData}};
    return *fields;
}

/// The request body keys copied from the record, in order.
const std::vector<const char*>& initiateBodyKeys() {
    static const auto* keys = new std::vector<const char*>{
        LDMatchSessionTokenKey,  LDMatchSelfNatIPKey,   LDMatchSelfBlobKey,  LDMatchPeerIDKey,
        LDMatchPeerPushTokenKey, LDMatchPeerNatTypeKey, LDMatchPeerNatIPKey, LDMatchPeerBlobKey};
    return *keys;
}
// This device's client data is not listed because it changes its key on the way out;
// requestRelayUpdateForPlayer adds it separately.
const std::vector<const char*>& updateBodyKeys() {
    static const auto* keys = new std::vector<const char*>{LDMatchSessionTokenKey,
                                                           LDMatchPeerIDKey,
                                                           LDMatchPeerPushTokenKey,
                                                           RelayType,
                                                           ConnectionID,
                                                           TransactionAlloc,
                                                           SelfRelayIP,
                                                           SelfRelayPort,
                                                           PeerRelayIP,
                                                           PeerRelayPort,
                                                           SelfRelayNatIP,
                                                           SelfRelayNatPort,
                                                           TokenAllocRes};
    return *keys;
}

// A key missing from the source is left out of the target rather than written as an empty value.
void copyPresent(const SysDictionary& from, SysDictionary& to, const std::vector<const char*>& keys) {
    for (const char* key : keys)
        if (auto found = from.find(key); found != from.end())
            to[key] = found->second;
}

// Works in the opposite direction to copyRelayFields: it reads by the first name of each pair and
// writes by the second. Fields the record lacks are simply absent from the result.
SysDictionary translated(const SysDictionary& from, const Fields& fields) {
    SysDictionary to;
    for (const auto& [recordKey, wireKey] : fields)
        if (auto found = from.find(recordKey); found != from.end())
            to[wireKey] = found->second;
    return to;
}

// Only the low byte counts, so 0x106 is read as command 6. A push without a command gives 0, which
// relayPush ignores.
std::int64_t commandOf(const SysDictionary& push) {
    auto found = push.find(LDPushCommandKey);
    return found == push.end() ? 0 : (found->second.int64Value() & 0xFF);
}

} // namespace

std::optional<SysData> LDMatch::dataFromBase64String(const std::string& text) {
    return SysBase64::decode(text);
}

// Every relay source writes to the record through here. Fields absent from the source keep the
// value they had, so a relay can be gathered from several partial messages. Without a record for
// the player nothing is stored, and none is created.
void LDMatch::copyRelayFields(const SysDictionary& source, const std::string& playerID, const Fields& fields,
                              bool base64) {
    std::lock_guard guard(_lock);
    auto record = _playerEventQueues.find(playerID);
    if (record == _playerEventQueues.end())
        return;
    for (const auto& [recordKey, sourceKey] : fields) {
        auto found = source.find(sourceKey);
        if (found == source.end())
            continue;
        // With `base64` set, a text value is decoded and a value that is already bytes is taken as
        // it is. Anything else, including text that fails to decode, is skipped and leaves the
        // earlier value in place.
        if (base64) {
            const std::string* text = found->second.string();
            std::optional<SysData> decoded = text ? dataFromBase64String(*text) : std::nullopt;
            if (decoded)
                record->second.connectionInfo[recordKey] = *decoded;
            else if (found->second.data()) // already bytes
                record->second.connectionInfo[recordKey] = found->second;
        } else {
            record->second.connectionInfo[recordKey] = found->second;
        }
    }
}

void LDMatch::initRelayInfoFromPushForPlayer(const SysDictionary& push, const std::string& playerID) {
    copyRelayFields(push, playerID, startPushText(), false);
    copyRelayFields(push, playerID, startPushBase64(), true);
}

void LDMatch::updateRelayInfoForPlayer(const SysDictionary& push, const std::string& playerID) {
    copyRelayFields(push, playerID, updatePushText(), false);
    copyRelayFields(push, playerID, updatePushBase64(), true);
    // The flag goes up only after both copies, so a thread that sees it in
    // initRelayConnectionForPlayer also finds the fields that came with it.
    std::lock_guard guard(_lock);
    if (auto record = _playerEventQueues.find(playerID); record != _playerEventQueues.end())
        record->second.hasUpdateRelayInfo = true;
}

void LDMatch::initRelayInfoFromServerResponseForPlayer(const SysDictionary& response, const std::string& playerID) {
    copyRelayFields(response, playerID, serverAnswer(), false);
}

void LDMatch::initRelayInfoFromCallbackForPlayer(const SysDictionary& info, const std::string& playerID) {
    copyRelayFields(info, playerID, libraryStart(), false);
}

void LDMatch::updateRelayInfoFromCallbackForPlayer(const SysDictionary& info, const std::string& playerID) {
    copyRelayFields(info, playerID, libraryUpdate(), false);
}

// Claims the start of a player's relay. A preemptive start, a start push, an accepted response and
// the library's callback can all compete for it; since test and mark happen under one lock, only
// the first gets true for a recorded player. A connected player needs no relay and is refused.
// This has a side effect, so call it only when the start really follows.
bool LDMatch::shouldStartRelay(const std::string& playerID) {
    std::lock_guard guard(_lock);
    auto record = _playerEventQueues.find(playerID);
    if (record == _playerEventQueues.end())
        return true;
    if (record->second.relayInitiated || record->second.playerState == LDMatchPlayerStateConnected)
        return false;
    record->second.relayInitiated = true;
    return true;
}

// Starts the relay without waiting for the library to ask, so the request carries only what the
// record already holds. If the library's start callback comes later, it finds the claim taken and
// does nothing.
void LDMatch::preemptRelay(const std::string& playerID) {
    LD_LOG(LDLogBitMatch, "preemptive Relay for player:%@", playerID);
    if (shouldStartRelay(playerID))
        requestRelayInitForPlayer(playerID);
}

// Takes relay data that this match did not request, so the start must be claimed first. A response
// that comes after another start is dropped before it can change the record.
void LDMatch::acceptRelayResponsePlayerID(const SysDictionary& response, const std::string& playerID) {
    if (!shouldStartRelay(playerID))
        return;
    initRelayInfoFromServerResponseForPlayer(response, playerID);
    initRelayConnectionForPlayer(playerID);
}

// Handles the answer to requestRelayInitForPlayer. The callers of that method have already claimed
// the start, so asking shouldStartRelay again here would return false and throw the answer away.
void LDMatch::initRelayResponsePlayerID(const SysDictionary& response, const std::string& playerID) {
    LD_LOG(LDLogBitMatch, "initRelayResponse: %@", LDDescriptionHidingSecrets(SysValue(response)));
    initRelayInfoFromServerResponseForPlayer(response, playerID);
    initRelayConnectionForPlayer(playerID);
}

// Asks the service for a relay: the body is copied from the record, and the answer comes back
// through initRelayResponsePlayerID, which stores it and starts the connection's relay. Claim the
// start with shouldStartRelay before calling.
void LDMatch::requestRelayInitForPlayer(const std::string& playerID) {
    if (connected(playerID))
        return;
    SysDictionary body;
    {
        // The lock covers only the copying of the fields; the request is built and sent after it
        // is released.
        std::lock_guard guard(_lock);
        if (auto record = _playerEventQueues.find(playerID); record != _playerEventQueues.end()) {
            const SysDictionary& info = record->second.connectionInfo;
            // A player whose record is marked as missing client data gets no request at all.
            if (auto missing = info.find(LDMatchMissingClientDataKey);
                missing != info.end() && missing->second.boolValue())
                return;
            copyPresent(info, body, initiateBodyKeys());
        }
    }
    auto request = make<LDRelayInitiateDataRequest>();
    request->initRelayRequest = body;
    // Both references are weak. The block belongs to the request, so a strong reference to the
    // request would keep it alive in a cycle, and the match may be gone by the time the answer
    // arrives.
    WeakRef<LDMatch> weak = weakSelf<LDMatch>();
    WeakRef<LDRelayInitiateDataRequest> sent = request;
    request->setCompletionBlock([weak, sent, playerID](const Ref<LDResponse>& response) {
        Ref<LDMatch> match = weak.lock();
        if (!match)
            return;
        if (response->error) {
            LD_LOG(LDLogBitMatch, "error: %@", response->error);
            return;
        }
        // The request's own parsed response is preferred, with the raw result dictionary as the
        // fallback. If there is neither, no relay is started.
        auto request = sent.lock();
        const SysDictionary* result = response->result.dictionary();
        if (request && request->initRelayResponse)
            match->initRelayResponsePlayerID(*request->initRelayResponse, playerID);
        else if (result)
            match->initRelayResponsePlayerID(*result, playerID);
    });
    request->send();
}

// Sends the service what the library reported for this side once its relay was allocated: relay
// and NAT addresses, the allocation's token and the client data. Call it after
// updateRelayInfoFromCallbackForPlayer, which puts those values in the record.
void LDMatch::requestRelayUpdateForPlayer(const std::string& playerID) {
    if (connected(playerID))
        return;
    SysDictionary body;
    {
        std::lock_guard guard(_lock);
        if (auto record = _playerEventQueues.find(playerID); record != _playerEventQueues.end()) {
            const SysDictionary& info = record->second.connectionInfo;
            copyPresent(info, body, updateBodyKeys());
            if (auto own = info.find(SelfRelayClientData); own != info.end())
                body["self-relay-blob"] = own->second;
        }
    }
    auto request = make<LDRelayUpdateDataRequest>();
    request->updateRelayRequest = body;
    // The block needs no reference to the match, since the answer is only logged and nothing from
    // it enters the record.
    request->setCompletionBlock([](const Ref<LDResponse>& response) {
        if (response->error)
            LD_LOG(LDLogBitMatch, "updateRelayRequest error: %@", response->error);
        else
            LD_LOG(LDLogBitMatch, "updateRelayRequest no error");
    });
    request->send();
}

// Builds the library's view of a start, with the allocation's transaction ID and request token
// under the library's general names. It reads the record without locking, so the caller must hold
// the match lock, as relayForConnection does.
SysDictionary LDMatch::relayStartInfo(const LDMatchEventQueue& record) const {
    static const auto* fields = new Fields{{RelayType, LDSRelayType},
                                           {ConnectionID, LDSRelayParameter_ConnectionID},
                                           {TransactionAlloc, LDSRelayParameter_TransactionID},
                                           {TokenAllocReq, LDSRelayParameter_Token},
                                           {PeerRelayIP, LDSRelayParameter_PeerRelayIP},
                                           {PeerRelayPort, LDSRelayParameter_PeerRelayPort},
                                           {SelfRelayIP, LDSRelayParameter_SelfRelayIP},
                                           {SelfRelayPort, LDSRelayParameter_SelfRelayPort}};
    return translated(record.connectionInfo, *fields);
}

// Here the same library names for transaction ID and token carry the channel-bind values. The
// peer's relay address comes from the start data, its NAT address and client data from the update
// push. The caller must hold the match lock.
SysDictionary LDMatch::relayUpdateInfo(const LDMatchEventQueue& record) const {
    static const auto* fields = new Fields{{RelayType, LDSRelayType},
                                           {ConnectionID, LDSRelayParameter_ConnectionID},
                                           {TransactionChanBind, LDSRelayParameter_TransactionID},
                                           {TokenChanBind, LDSRelayParameter_Token},
                                           {PeerRelayNatIP, LDSRelayParameter_PeerRelayNatIP},
                                           {PeerRelayNatPort, LDSRelayParameter_PeerRelayNatPort},
                                           {PeerRelayClientData, LDSRelayParameter_ClientData},
                                           {PeerRelayIP, LDSRelayParameter_PeerRelayIP},
                                           {PeerRelayPort, LDSRelayParameter_PeerRelayPort}};
    return translated(record.connectionInfo, *fields);
}

// Copies out everything the connection needs, so that it can be called without the match lock.
// Returns false, with both outputs untouched, when the player has no record. `peerBlob` also stays
// empty when the stored blob is absent or is not bytes.
bool LDMatch::relayForConnection(const std::string& playerID, bool update, SysDictionary& info,
                                 std::optional<SysData>& peerBlob) const {
    std::lock_guard guard(_lock);
    auto record = _playerEventQueues.find(playerID);
    if (record == _playerEventQueues.end())
        return false;
    info = update ? relayUpdateInfo(record->second) : relayStartInfo(record->second);
    if (auto blob = record->second.connectionInfo.find(LDMatchPeerBlobKey);
        blob != record->second.connectionInfo.end() && blob->second.data())
        peerBlob = *blob->second.data();
    return true;
}

// Hands the gathered start data to the connection, then passes on an update that came too early.
// The record must be filled before this is called, because the data is read from it and not from
// arguments.
void LDMatch::initRelayConnectionForPlayer(const std::string& playerID) {
    if (connected(playerID))
        return;
    SysDictionary info;
    std::optional<SysData> peerBlob;
    if (!relayForConnection(playerID, false, info, peerBlob))
        return; // the player left while the relay was being asked for
    _connection->initiateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(playerID, peerBlob, info);
    LD_LOG(LDLogBitMatch, "called connection initiateRelay info:%@ for player: %@",
           LDDescriptionHidingSecrets(SysValue(info)), playerID);
    bool update = false;
    {
        // The player may have left during the call, so the record is looked up again. Setting one
        // flag and reading the other under a single lock pairs with relayPush, which sets
        // hasUpdateRelayInfo before it reads hasInitRelayInfo. Whichever side comes second sees
        // the other's flag, so an update is not lost. For example, if command 6 arrives before
        // command 2, it only stores its fields, and the start then sends the update from here.
        std::lock_guard guard(_lock);
        auto record = _playerEventQueues.find(playerID);
        if (record == _playerEventQueues.end())
            return;
        record->second.hasInitRelayInfo = true;
        update = record->second.hasUpdateRelayInfo;
    }
    if (update)
        updateRelayConnectionForPlayer(playerID);
}

// Valid only after the connection has been given the start. Both callers see to that:
// initRelayConnectionForPlayer has just made that call, and relayPush checks hasInitRelayInfo
// first.
void LDMatch::updateRelayConnectionForPlayer(const std::string& playerID) {
    if (connected(playerID))
        return;
    SysDictionary info;
    std::optional<SysData> peerBlob;
    if (!relayForConnection(playerID, true, info, peerBlob))
        return;
    _connection->updateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(playerID, peerBlob, info);
    LD_LOG(LDLogBitMatch, "called connection updateRelay info:%@ for player:%@",
           LDDescriptionHidingSecrets(SysValue(info)), playerID);
}

void LDMatch::relayPushNotification(const SysNotification& notice) {
    relayPush(notice.userInfo);
}

// Accepts a push only if it names a player of this match and carries the session token recorded
// for that player. The command then decides whether its fields start a relay or update one.
void LDMatch::relayPush(const SysDictionary& push) {
    LD_LOG(LDLogBitMatch, "userInfo: %@", LDDescriptionHidingPushSecrets(SysValue(push)));
    auto named = push.find(LDMatchNoticePlayerKey);
    const std::string* player = named == push.end() ? nullptr : named->second.string();
    if (!player)
        return;
    std::optional<SysData> recorded;
    {
        // The token is copied out under the lock, so decoding and comparing the push's token need
        // no lock.
        std::lock_guard guard(_lock);
        auto record = _playerEventQueues.find(*player);
        if (record == _playerEventQueues.end())
            return; // a push for nobody of this match
        if (auto token = record->second.connectionInfo.find(LDMatchSessionTokenKey);
            token != record->second.connectionInfo.end() && token->second.data())
            recorded = *token->second.data();
    }
    // The push carries the token as Base64 text while the record holds bytes, so it is decoded
    // before comparing. A token missing on either side counts as a mismatch; two missing tokens do
    // not match each other.
    auto sent = push.find(LDPushSessionTokenKey);
    std::optional<SysData> token =
        sent != push.end() && sent->second.string() ? dataFromBase64String(*sent->second.string()) : std::nullopt;
    if (!token || !recorded || *token != *recorded)
        return; // another match's, or an old one's
    switch (commandOf(push)) {
    // An update is stored even when the relay has not started yet. It goes to the connection now
    // only if the start has been handed over; otherwise initRelayConnectionForPlayer passes it on
    // later.
    case 6: {
        updateRelayInfoForPlayer(push, *player);
        bool initiated = false;
        {
            std::lock_guard guard(_lock);
            auto record = _playerEventQueues.find(*player);
            initiated = record != _playerEventQueues.end() && record->second.hasInitRelayInfo;
        }
        if (initiated)
            updateRelayConnectionForPlayer(*player);
        return;
    }
    case 2:
    case 5:
        // The claim comes before the copy, so a repeated start push cannot replace the connection
        // ID or addresses of a relay already under way. The push holds the relay's addresses
        // itself, so no request to the service is needed.
        if (shouldStartRelay(*player)) {
            initRelayInfoFromPushForPlayer(push, *player);
            initRelayConnectionForPlayer(*player);
        }
        return;
    default:
        return;
    }
}

// The library uses this one callback for two steps, told apart by which dictionary is present. If
// both are there, only the start is handled.
void LDMatch::sessionInitiateRelayForPeer(const Ref<LDSession>&, const SysDictionary& relay,
                                          const std::string& peerID) {
    std::optional<std::string> player = playerFromPeer(peerID);
    if (!player)
        return;
    LD_LOG(LDLogBitMatch, "session initiateRelay: %@ forPlayer: %@", LDDescriptionHidingSecrets(SysValue(relay)),
           *player);
    // Gives null both for a missing key and for a value that is not a dictionary.
    auto value = [&](const char* key) -> const SysDictionary* {
        auto found = relay.find(key);
        return found == relay.end() ? nullptr : found->second.dictionary();
    };
    if (const SysDictionary* start = value(LDSRelayInitiateInfo)) {
        // The library supplies only blobs, external addresses and NAT types here, so the relay
        // itself has to be requested from the service before the connection can start it.
        if (shouldStartRelay(*player)) {
            initRelayInfoFromCallbackForPlayer(*start, *player);
            requestRelayInitForPlayer(*player);
        }
    } else if (const SysDictionary* update = value(LDSRelayUpdateInfo)) {
        // No claim is needed, because this reports on a relay already started. The values are
        // stored first since the request body is read from the record.
        updateRelayInfoFromCallbackForPlayer(*update, *player);
        requestRelayUpdateForPlayer(*player);
    }
}

// Only logs. The library's update data is acted on in sessionInitiateRelayForPeer, under
// LDSRelayUpdateInfo.
void LDMatch::sessionUpdateRelayForPeer(const Ref<LDSession>& session, const SysDictionary& relay,
                                        const std::string& peerID) {
    LD_LOG(LDLogBitMatch, "session: %@ updateRelay: %@ forPeer: %@", session,
           LDDescriptionHidingSecrets(SysValue(relay)), peerID);
}

} // namespace ludora
