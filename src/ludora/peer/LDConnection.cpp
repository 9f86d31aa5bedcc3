/*
 * Links this device to the participants of a match over one link host, whose public key names this
 * end. It first probes for the external address, then hands out its own connection data; the other
 * side's data starts one attempt for each participant. Each attempt has two timers: the first asks
 * for a relay through an event, the second gives up. Events carry relay information out, and the
 * relay calls bring the service's answers back in. `_lock` guards the participant table, the name
 * maps and the probe results, and events are emitted after it is released.
 */
#include "ludora/peer/LDConnection.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSLinkHost.h"
#include "ludora/peer/LDSMessages.h"
#include "ludora/peer/LDSessionTypes.h"

#include <cstring>

namespace ludora {

namespace {

Ref<SysError> sessionError(LDSessionErrorCode code) {
    return SysError::make(LDSSessionErrorDomain, code);
}

} // namespace

// Each connection generates its own key pair, so its peer identifier is new each time even for the
// same participant. Without a participant identifier the host gets empty names.
LDConnection::LDConnection(std::optional<std::string> participantID)
    : _participantID(std::move(participantID)) {
    _host = make<LDSLinkHost>(LDSKeyPair::generate(), LDSConnectivitySettings::loopbackOnly());
    _host->setIdentity(_participantID.value_or(""), _participantID.value_or(""));
}

LDConnection::~LDConnection() {
    // Whoever still waits for the probe is answered with what there is.
    for (ConnectionDataHandler& handler : _waitingForProbe)
        answerConnectionData(std::move(handler));
    // Closed last, because answerConnectionData checks isOpen(): after a close the waiting
    // handlers would get a system error in place of the data.
    _host->close();
}

// The callbacks need weakSelf, which needs an owner of the finished object, so this work can't be
// done in the constructor. They hold the connection weakly because it owns the host that keeps
// them; a strong reference would keep both alive.
void LDConnection::didConstruct() {
    _host->setSink([weak = weakSelf<LDConnection>()](std::vector<LDSLinkEvent>& events) {
        if (auto self = weak.lock())
            self->onLinkEvents(events);
    });
    std::vector<LDSAddress> servers = LDSConnectivitySettings::probeServers();
    if (servers.empty() || !_host->isOpen())
        return;
    // Set before the probe starts, so that a quick result can't be overwritten by this line and
    // leave handlers waiting.
    _probing = true;
    _host->probe(std::move(servers), LDSConnectivitySettings::natCheckTimeout(),
                 [weak = weakSelf<LDConnection>()](LDSProbeResult result) {
                     if (auto self = weak.lock())
                         self->probed(result);
                 });
}

void LDConnection::probed(const LDSProbeResult& result) {
    std::vector<ConnectionDataHandler> waiting;
    {
        std::lock_guard guard(_lock);
        _probing = false;
        _external = result.external;
        _natType = result.natType;
        // Taken in the same locked step that ends the probe: a handler is either in this list or,
        // coming later, finds `_probing` false and is answered directly. None is lost or answered
        // twice.
        waiting.swap(_waitingForProbe);
    }
    for (ConnectionDataHandler& handler : waiting)
        answerConnectionData(std::move(handler));
}

// Derived from the public key alone, so the other side gets the same identifier from the key in
// the connection data.
std::string LDConnection::selfPeerID() const {
    return LDSPeerIDForKey(_host->keys().publicKey);
}

// Reads the keys, addresses and probe results afresh on each call, so data made before the probe
// ended lacks what it found. Gives none when the data can't be encoded within the size limit.
std::optional<SysData> LDConnection::encodedSelf() const {
    LDSConnectionData data;
    data.key = _host->keys().publicKey;
    data.addresses = LDSLocalAddresses(_host->port(), _host->loopbackOnly());
    {
        std::lock_guard guard(_lock);
        data.external = _external;
        data.natType = static_cast<std::uint8_t>(_natType);
    }
    return data.encode(LDSConnectivitySettings::connectionBlobMaxBytes());
}

// The answer comes on the main queue, after the probe if one is running. A null handler is
// ignored.
void LDConnection::getLocalConnectionDataWithCompletionHandler(ConnectionDataHandler handler) {
    if (!handler)
        return;
    {
        std::lock_guard guard(_lock);
        if (_probing) {
            _waitingForProbe.push_back(std::move(handler));
            return;
        }
    }
    answerConnectionData(std::move(handler));
}

void LDConnection::answerConnectionData(ConnectionDataHandler handler) {
    std::optional<SysData> data = _host->isOpen() ? encodedSelf() : std::nullopt;
    Ref<SysError> error;
    // An open host without data means the encoding failed, reported as an invalid parameter; a
    // closed host is a system error.
    if (!data)
        error = sessionError(_host->isOpen() ? LDSessionInvalidParameterError : LDSessionSystemError);
    // The block captures the values and not the connection, so it can still run after the
    // destructor has queued it.
    SysQueue::main()->async([handler = std::move(handler), data, error] { handler(data, error); });
}

SysData LDConnection::externalAddressForSelfConnectionData(const std::optional<SysData>& data) {
    return LDSConnectionData::externalAddress(data);
}

void LDConnection::connectParticipantsWithConnectionDataWithSessionInfo(
    const std::map<std::string, SysData>& participants, const SysDictionary& sessionInfo) {
    // The token may come as data or as text; anything else leaves it empty. All participants of
    // the call share it.
    std::string token;
    if (auto found = sessionInfo.find(LDSSessionTokenData); found != sessionInfo.end()) {
        if (const SysData* data = found->second.data())
            token.assign(data->view());
        else if (const std::string* text = found->second.string())
            token = *text;
    }
    for (const auto& [participantID, data] : participants)
        connectOne(participantID, data, token);
}

// Starts or restarts the attempt for one participant. An empty name is dropped first, since no
// failure could be reported for it, and this device's own data is passed over, so a list that
// includes the local player does no harm.
void LDConnection::connectOne(const std::string& participantID, const SysData& data, const std::string& token) {
    std::optional<LDSConnectionData> decoded = LDSConnectionData::decode(data);
    if (participantID.empty())
        return;
    if (!decoded) {
        unreadable(participantID);
        return;
    }
    if (decoded->key == _host->keys().publicKey)
        return;
    std::string peerID = LDSPeerIDForKey(decoded->key);
    LDSExpectation expectation{participantID, token, decoded->addresses};
    // The external address is tried in addition to the local ones, when the peer's data has one.
    if (!decoded->external.isAny())
        expectation.addresses.push_back(decoded->external);
    {
        std::lock_guard guard(_lock);
        if (_dropped.count(decoded->key))
            return;
        Participant& participant = _participants[participantID];
        // A known participant with a different key counts as a new attempt, as does the same key
        // after a failure, when `failTimer` is 0.
        bool same = participant.key == decoded->key;
        if (same && (participant.linked || participant.failTimer)) {
            // Asked again while linked or linking: only a new token matters, for later attempts.
            if (!token.empty())
                participant.token = token;
            return;
        }
        // The old timers must be cancelled before the entry is replaced, because the replacement
        // loses their handles.
        _host->cancel(participant.relayTimer);
        _host->cancel(participant.failTimer);
        participant = Participant{decoded->key, data, expectation.addresses, token};
        _peerToParticipant[peerID] = participantID;
        _participantToPeer[participantID] = peerID;
        _keyToParticipant[decoded->key] = participantID;
        auto weak = weakSelf<LDConnection>();
        LDSPublicKey key = decoded->key;
        // This timer has to fire before the one below to be of use: once the attempt has failed,
        // initiateRelay refuses it. The callbacks carry the key, so one left from an earlier key
        // finds a mismatch and does nothing.
        participant.relayTimer =
            _host->after(SysSeconds(LDSConnectivitySettings::iceTimeout()), [weak, participantID, key] {
                if (auto self = weak.lock())
                    self->attemptStalled(participantID, key);
            });
        participant.failTimer =
            _host->after(SysSeconds(LDSConnectivitySettings::connectTimeout()), [weak, participantID, key] {
                if (auto self = weak.lock())
                    self->attemptFailed(participantID, key);
            });
    }
    _host->expect(decoded->key, std::move(expectation));
}

void LDConnection::unreadable(const std::string& participantID) {
    // No link can be tried, but the caller still hears of this player once, under a peer of its own that no key
    // can name (key peers are hexadecimal), and later in turn after the connect call has returned.
    std::string peerID = "unreadable:" + participantID;
    {
        std::lock_guard guard(_lock);
        _peerToParticipant[peerID] = participantID;
        // Unlike the line above, this keeps a peer already known for the participant, so
        // unreadable data doesn't hide an earlier usable one.
        _participantToPeer.try_emplace(participantID, peerID);
    }
    _host->post([weak = weakSelf<LDConnection>(), peerID, participantID] {
        auto self = weak.lock();
        if (!self)
            return;
        LDSConnectionEvent event{LDSConnectionEvent::Kind::Failed, peerID, participantID};
        event.error = sessionError(LDSessionInvalidParameterError);
        self->emit({std::move(event)});
    });
}

// Asks for a relay by event but doesn't end the direct attempt: `failTimer` keeps running, and a
// link made meanwhile still counts.
void LDConnection::attemptStalled(const std::string& participantID, const LDSPublicKey& key) {
    LDSConnectionEvent event{LDSConnectionEvent::Kind::Relay, LDSPeerIDForKey(key), participantID};
    {
        std::lock_guard guard(_lock);
        auto found = _participants.find(participantID);
        if (found == _participants.end() || found->second.key != key || found->second.linked)
            return;
        // encodedSelf() takes `_lock` again on this thread, so the lock has to be recursive.
        SysData self = encodedSelf().value_or(SysData());
        SysDictionary info = {
            {LDSRelayParameter_SelfBlob, self},
            {LDSRelayParameter_SelfExternalAddr, LDSConnectionData::externalAddress(self)},
            {LDSRelayParameter_SelfNatType, _natType},
            {LDSRelayParameter_PeerBlob, found->second.data},
            {LDSRelayParameter_PeerExternalAddr, LDSConnectionData::externalAddress(found->second.data)},
            {LDSRelayParameter_PeerNatType, LDSConnectionData::natTypeOf(found->second.data)},
        };
        event.relay = {{LDSRelayInitiateInfo, info}};
    }
    emit({std::move(event)});
}

void LDConnection::attemptFailed(const std::string& participantID, const LDSPublicKey& key) {
    {
        std::lock_guard guard(_lock);
        auto found = _participants.find(participantID);
        if (found == _participants.end() || found->second.key != key || found->second.linked)
            return;
        // Zero marks the attempt as over. The entry stays, but awaitedPeers leaves it out, a relay
        // is refused and connectOne may start again with the same key.
        found->second.failTimer = 0;
    }
    _host->disconnect(key);
    LDSConnectionEvent event{LDSConnectionEvent::Kind::Failed, LDSPeerIDForKey(key), participantID};
    event.error = sessionError(LDSessionTimedOutError);
    emit({std::move(event)});
}

namespace {

// A missing field gives an empty value, which the type checks in relayEndpoint then turn down.
SysValue relayField(const SysDictionary& info, const char* key) {
    auto found = info.find(key);
    return found == info.end() ? SysValue() : found->second;
}

/// This end's relay endpoint in the start information: four address bytes and a port.
std::optional<LDSAddress> relayEndpoint(const SysDictionary& info) {
    SysValue host = relayField(info, LDSRelayParameter_SelfRelayIP);
    SysValue port = relayField(info, LDSRelayParameter_SelfRelayPort);
    const SysData* bytes = host.data();
    // The port is checked as a 64-bit number before it is narrowed; otherwise 65537 would pass as
    // port 1.
    if (!bytes || bytes->size() != 4 || !port.isNumber() || port.int64Value() <= 0 || port.int64Value() > 65535)
        return std::nullopt;
    LDSAddress address;
    std::memcpy(&address.host, bytes->data(), 4);
    address.port = static_cast<std::uint16_t>(port.int64Value());
    if (address.isAny())
        return std::nullopt;
    return address;
}

} // namespace

// Moves a pending attempt onto the relay. It needs a participant not yet linked whose attempt is
// still running, a valid endpoint and a token that is non-empty data; otherwise it changes nothing
// and reports false.
void LDConnection::initiateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(
    const std::string& participantID, const std::optional<SysData>& data, const SysDictionary& relayInfo,
    bool* didInitiate) {
    std::optional<LDSAddress> endpoint = relayEndpoint(relayInfo);
    SysValue token = relayField(relayInfo, LDSRelayParameter_Token);
    LDSPublicKey key{};
    {
        std::lock_guard guard(_lock);
        auto found = _participants.find(participantID);
        bool usable = found != _participants.end() && !found->second.linked && endpoint && token.data() &&
                      !token.data()->empty() && found->second.failTimer != 0;
        if (didInitiate)
            *didInitiate = usable;
        if (!usable)
            return;
        found->second.relayInfo = relayInfo;
        // Copied out because the entry may change once the lock is released, while relayVia still
        // needs the key.
        key = found->second.key;
        // The relayed attempt has a time-out of its own, from now.
        _host->cancel(found->second.relayTimer);
        _host->cancel(found->second.failTimer);
        auto weak = weakSelf<LDConnection>();
        found->second.failTimer =
            _host->after(SysSeconds(LDSConnectivitySettings::connectTimeout()), [weak, participantID, key] {
                if (auto self = weak.lock())
                    self->attemptFailed(participantID, key);
            });
    }
    // The update information follows once the relay has taken this end's binding.
    _host->relayVia(key, *endpoint, std::string(token.data()->view()));
}

// Reports the address the relay saw for this end, together with the stored relay fields, so that
// it can be passed on. Results for a replaced key or an already linked participant are ignored.
void LDConnection::relayBound(const std::string& participantID, const LDSPublicKey& key, const SysData& seen) {
    LDSConnectionEvent event{LDSConnectionEvent::Kind::Relay, LDSPeerIDForKey(key), participantID};
    {
        std::lock_guard guard(_lock);
        auto found = _participants.find(participantID);
        if (found == _participants.end() || found->second.key != key || found->second.linked || seen.size() != 6)
            return;
        const SysDictionary& info = found->second.relayInfo;
        // `seen` is four address bytes and then the port, high byte first: 31 and 64 give 31 * 256
        // + 64 = 8000.
        std::int64_t port = (seen.data()[4] << 8) | seen.data()[5];
        SysDictionary update = {
            {LDSRelayType, relayField(info, LDSRelayType)},
            {LDSRelayParameter_ConnectionID, relayField(info, LDSRelayParameter_ConnectionID)},
            {LDSRelayParameter_TransactionID, relayField(info, LDSRelayParameter_TransactionID)},
            {LDSRelayParameter_Token, relayField(info, LDSRelayParameter_Token)},
            {LDSRelayParameter_SelfRelayIP, relayField(info, LDSRelayParameter_SelfRelayIP)},
            {LDSRelayParameter_SelfRelayPort, relayField(info, LDSRelayParameter_SelfRelayPort)},
            {LDSRelayParameter_PeerRelayIP, relayField(info, LDSRelayParameter_PeerRelayIP)},
            {LDSRelayParameter_PeerRelayPort, relayField(info, LDSRelayParameter_PeerRelayPort)},
            {LDSRelayParameter_SelfRelayNatIP, SysData(seen.data(), 4)},
            {LDSRelayParameter_SelfRelayNatPort, port},
            {LDSRelayParameter_ClientData, encodedSelf().value_or(SysData())},
        };
        event.relay = {{LDSRelayUpdateInfo, update}};
    }
    emit({std::move(event)});
}

void LDConnection::updateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(
    const std::string& participantID, const std::optional<SysData>& data, const SysDictionary& relayInfo,
    bool* didInitiate) {
    std::lock_guard guard(_lock);
    auto found = _participants.find(participantID);
    if (didInitiate)
        *didInitiate = found != _participants.end() && !found->second.linked;
    // Fields are merged one by one: given ones replace stored ones and the rest stay. This happens
    // for a linked participant too, though `didInitiate` is then false.
    if (found != _participants.end())
        for (const auto& [key, value] : relayInfo)
            found->second.relayInfo[key] = value;
}

// On a miss the output is left untouched. Peers of a participant's earlier keys still resolve,
// because connectOne adds entries here without removing old ones.
bool LDConnection::convertPeerIDToParticipantID(const std::string& peerID, std::string* participantID) const {
    std::lock_guard guard(_lock);
    auto found = _peerToParticipant.find(peerID);
    if (found == _peerToParticipant.end())
        return false;
    if (participantID)
        *participantID = found->second;
    return true;
}

bool LDConnection::convertParticipantIDToPeerID(const std::string& participantID, std::string* peerID) const {
    std::lock_guard guard(_lock);
    auto found = _participantToPeer.find(participantID);
    if (found == _participantToPeer.end())
        return false;
    if (peerID)
        *peerID = found->second;
    return true;
}

std::optional<LDSPublicKey> LDConnection::keyForPeer(const std::string& peerID) const {
    std::lock_guard guard(_lock);
    auto participant = _peerToParticipant.find(peerID);
    if (participant == _peerToParticipant.end())
        return std::nullopt;
    // The name alone isn't enough, since a participant that came back with a new key has two
    // entries here. Comparing the derived peer identifier picks the key that was asked for.
    for (const auto& [key, name] : _keyToParticipant)
        if (name == participant->second && LDSPeerIDForKey(key) == peerID)
            return key;
    return std::nullopt;
}

// Lists peers that are linked or still being tried; failed and dropped ones are left out.
std::vector<std::string> LDConnection::awaitedPeers() const {
    std::lock_guard guard(_lock);
    std::vector<std::string> peers;
    for (const auto& [participantID, participant] : _participants)
        if ((participant.linked || participant.failTimer != 0) && !_dropped.count(participant.key))
            peers.push_back(LDSPeerIDForKey(participant.key));
    return peers;
}

// Registers a peer under its own identifier as participant name. `peerID` must be the one derived
// from `key`, or keyForPeer won't find it. No participant entry is made, so this alone doesn't put
// it among the awaited peers.
void LDConnection::mapPeer(const std::string& peerID, const LDSPublicKey& key) {
    std::lock_guard guard(_lock);
    _peerToParticipant[peerID] = peerID;
    _participantToPeer[peerID] = peerID;
    _keyToParticipant[key] = peerID;
}

} // namespace ludora
