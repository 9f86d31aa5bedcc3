/*
 * Keeps the shared state of a match and carries its outgoing data. Game bytes are framed with a
 * type and sequence number unless the version is 0, player identifiers are translated to peers
 * through the connection, and the session sends the result. The match lock guards most state,
 * while the packet counter and the reinvited and opponent lists have locks of their own. Methods
 * here copy the session reference under the lock and call the session after releasing it. Calls
 * into a delegate are booked as deliveries, which lets a setter wait until the delegate it
 * replaced is no longer in use.
 */
#include "ludora/multiplayer/LDMatch.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/multiplayer/LDVoiceChat.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"

#include <algorithm>

#include <algorithm>

namespace ludora {

LDMatch::LDMatch()
    : LDMatch(LDLocalPlayer::localPlayer()->playerID()) {}

// Members are initialised in declaration order, and the connection is declared before the
// identifier. It therefore gets its copy before the string is moved; swapping the two declarations
// would hand it a moved-from value.
LDMatch::LDMatch(std::optional<std::string> localPlayerID)
    : _connection(make<LDConnection>(localPlayerID))
    , _localPlayerID(std::move(localPlayerID)) {
    _reinvitedPlayers.reserve(1);
}

// The observer holds the match weakly, so the subscription does not keep it alive, and a notice
// that finds the match gone is dropped.
void LDMatch::didConstruct() {
    WeakRef<LDMatch> weak = weakSelf<LDMatch>();
    // arenad's notices arrive on the main queue.
    _relaySubscription = SysNotificationCenter::defaultCenter().addObserver(
        LDRelayNotification, LDDaemonNoticeCenter().get(), [weak](const SysNotification& notice) {
            if (auto match = weak.lock())
                match->relayPushNotification(notice);
        });
}

// Subscriptions end first so that no new notice is taken up during teardown. The session is then
// moved out under the lock but shut down outside it, with the data handler cleared before the
// peers are disconnected.
LDMatch::~LDMatch() {
    _relaySubscription.cancel();
    _acceptedSubscription.cancel();
    _declinedSubscription.cancel();
    Ref<LDSession> session;
    {
        std::lock_guard guard(_lock);
        session = std::move(_session);
    }
    if (session) {
        session->setDataReceiveHandlerWithContext({}, nullptr);
        session->disconnectFromAllPeers();
        session->setDelegate({});
    }
}

// Accessors.

std::vector<std::string> LDMatch::playerIDs() const {
    std::lock_guard guard(_lock);
    std::vector<std::string> ids;
    for (const auto& [id, record] : _playerEventQueues)
        if (record.playerState == LDMatchPlayerStateConnected)
            ids.push_back(id);
    return ids;
}

std::vector<std::string> LDMatch::allIDs() const {
    std::lock_guard guard(_lock);
    std::vector<std::string> ids;
    for (const auto& entry : _playerEventQueues)
        ids.push_back(entry.first);
    return ids;
}

// A player without a record counts as not connected, the same as one whose record holds another
// state.
bool LDMatch::connected(const std::string& playerID) const {
    std::lock_guard guard(_lock);
    auto found = _playerEventQueues.find(playerID);
    return found != _playerEventQueues.end() && found->second.playerState == LDMatchPlayerStateConnected;
}

Ref<LDMatchDelegate> LDMatch::delegate() const {
    std::lock_guard guard(_lock);
    return _delegate.lock();
}

Ref<LDMatchDelegate> LDMatch::inviteDelegate() const {
    std::lock_guard guard(_lock);
    return _inviteDelegate.lock();
}

// The new delegate is stored before the wait, so deliveries that begin meanwhile already choose it
// and only calls begun earlier can still be using the old one.
void LDMatch::setInviteDelegate(WeakRef<LDMatchDelegate> delegate) {
    std::unique_lock guard(_lock);
    _inviteDelegate = std::move(delegate);
    waitForDeliveriesElsewhere(guard);
}

LDMatch::Delivery::Delivery(Ref<LDMatch> match)
    : _match(std::move(match)) {
    std::lock_guard guard(_match->_lock);
    _match->_deliveries.push_back(std::this_thread::get_id());
}

LDMatch::Delivery::~Delivery() {
    {
        std::lock_guard guard(_match->_lock);
        auto& deliveries = _match->_deliveries;
        // One entry is removed, not every entry of this thread. With entries A, A, B, the end of
        // A's inner delivery leaves one A, so the outer call still counts as under way.
        deliveries.erase(std::find(deliveries.begin(), deliveries.end(), std::this_thread::get_id()));
    }
    // Notifying after the lock is released lets a woken setter take it at once; the delivery's own
    // reference keeps the match alive until then.
    _match->_deliveryEnded.notify_all();
}

Ref<LDMatchDelegate> LDMatch::delegateForDelivery(std::optional<Delivery>& delivery, bool invite) {
    std::lock_guard guard(_lock);
    Ref<LDMatchDelegate> chosen = invite ? _inviteDelegate.lock() : _delegate.lock();
    // The Delivery constructor takes the match lock again, which works because that lock is
    // recursive. A delivery the caller already began is reused, so one scope books one entry.
    if (chosen && !delivery)
        delivery.emplace(self<LDMatch>());
    return chosen;
}

void LDMatch::waitForDeliveriesElsewhere(std::unique_lock<std::recursive_mutex>& guard) {
    // The thread of a delivery cannot wait for it; whoever calls from there knows that it is inside one.
    std::thread::id here = std::this_thread::get_id();
    // The wait gives up a single level of the recursive lock. If the caller held it twice, other
    // threads could never remove their entries and the wait would not end.
    _deliveryEnded.wait(guard, [&] {
        return std::all_of(_deliveries.begin(), _deliveries.end(), [&](std::thread::id id) { return id == here; });
    });
}

std::uint32_t LDMatch::expectedPlayerCount() const {
    std::lock_guard guard(_lock);
    return _expectedPlayerCount;
}

std::map<std::string, SysData> LDMatch::playerPushTokens() const {
    std::lock_guard guard(_lock);
    return _playerPushTokens;
}

void LDMatch::setPushTokenForPlayer(const std::string& playerID, SysData pushToken) {
    std::lock_guard guard(_lock);
    _playerPushTokens[playerID] = std::move(pushToken);
}

std::uint8_t LDMatch::version() const {
    std::lock_guard guard(_lock);
    return _version;
}

void LDMatch::setVersion(std::uint8_t version) {
    std::lock_guard guard(_lock);
    _version = version;
}

Ref<LDSession> LDMatch::session() const {
    std::lock_guard guard(_lock);
    return _session;
}

void LDMatch::setSession(Ref<LDSession> session) {
    if (session) {
        Ref<LDMatch> me = self<LDMatch>();
        // The match is attached before the session is stored, and outside the lock, so a session
        // callback may run while session() still returns the previous value. The self reference
        // requires the match to be owned by a Ref already.
        session->setDelegate(WeakRef<LDSessionDelegate>(me));
        session->setDataReceiveHandlerWithContext(WeakRef<LDSessionDataReceiveHandler>(me), nullptr);
    }
    std::lock_guard guard(_lock);
    _session = std::move(session);
}

std::optional<SysData> LDMatch::selfBlob() const {
    std::lock_guard guard(_lock);
    return _selfBlob;
}

void LDMatch::setSelfBlob(std::optional<SysData> blob) {
    std::lock_guard guard(_lock);
    _selfBlob = std::move(blob);
}

std::vector<Ref<LDPlayer>> LDMatch::reinvitedPlayers() const {
    std::lock_guard guard(_reinviteLock);
    return _reinvitedPlayers;
}

std::vector<std::string> LDMatch::opponentIDs() const {
    std::lock_guard guard(_opponentLock);
    return _opponentIDs;
}

std::optional<LDMatchEventQueue> LDMatch::playerEventQueue(const std::string& playerID) const {
    std::lock_guard guard(_lock);
    auto found = _playerEventQueues.find(playerID);
    if (found == _playerEventQueues.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> LDMatch::playerFromPeer(const std::string& peerID) const {
    std::string player;
    if (!_connection->convertPeerIDToParticipantID(peerID, &player))
        return std::nullopt;
    return player;
}

std::optional<std::string> LDMatch::peerFromPlayer(const std::string& playerID) const {
    std::string peer;
    if (!_connection->convertParticipantIDToPeerID(playerID, &peer))
        return std::nullopt;
    return peer;
}

Ref<LDVoiceChat> LDMatch::voiceChatWithName(const std::string& name) {
    if (LDPreferences::sharedPreferences()->isMultiplayerGamingRestricted())
        return nullptr;
    return make<LDVoiceChat>(name, session());
}

// Sending.

SysData LDMatch::packetData(std::uint8_t type, const SysData& data) {
    LDMatchPacket packet;
    packet.setPacketType(type);
    {
        std::lock_guard guard(_counterLock);
        // The counter has its own lock, so numbering does not contend with the match lock. It is
        // raised before use: the first packet is number 1, and after 4294967295 the number wraps
        // to 0.
        packet.setSequenceNumber(++_packetSequenceNumber);
    }
    packet.setData(data);
    return packet.message();
}

bool LDMatch::sendDataToPlayersWithDataMode(const SysData& data, const std::vector<std::string>& playerIDs,
                                            std::int32_t mode, Ref<SysError>* error) {
    Ref<LDSession> carrier = session();
    if (!carrier)
        return false;
    SysData payload = version() != 0 ? packetData(packetTypeFromMode(mode), data) : data;
    std::vector<std::string> peers;
    // Players without a known peer are skipped silently. For three identifiers of which one has no
    // peer, two peers are passed on, and the result does not tell who was left out.
    for (const auto& player : playerIDs)
        if (auto peer = peerFromPlayer(player))
            peers.push_back(*peer);
    return carrier->sendDataToPeersWithDataMode(payload, peers, mode, error);
}

bool LDMatch::sendDataToAllPlayersWithDataMode(const SysData& data, std::int32_t mode, Ref<SysError>* error) {
    Ref<LDSession> carrier = session();
    if (!carrier)
        return false;
    SysData payload = version() != 0 ? packetData(packetTypeFromMode(mode), data) : data;
    return carrier->sendDataToAllPeersWithDataMode(payload, mode, error);
}

bool LDMatch::sendInviteDataError(const SysData& data, Ref<SysError>* error) {
    Ref<LDSession> carrier = session();
    if (!carrier)
        return false;
    SysData payload = version() != 0 ? packetData(LDMatchPacketTypeInviteData, data) : data;
    return carrier->sendDataToAllPeersWithDataMode(payload, LDMatchDataModeReliable, error);
}

void LDMatch::sendVersionData(const SysData& data) {
    Ref<LDSession> carrier = session();
    // With version 0 nothing is sent at all, whereas the game data methods fall back to unframed
    // bytes.
    if (!carrier || version() == 0)
        return;
    carrier->sendDataToAllPeersWithDataMode(packetData(LDMatchPacketTypeVersion, data), LDMatchDataModeReliable,
                                            nullptr);
}

void LDMatch::sendVersionDataToPeer(const SysData& data, const std::string& peerID) {
    if (Ref<LDSession> carrier = session())
        carrier->sendDataToPeersWithDataMode(packetData(LDMatchPacketTypeVersion, data), {peerID},
                                             LDMatchDataModeReliable, nullptr);
}

void LDMatch::disconnect() {
    if (Ref<LDSession> carrier = session())
        carrier->disconnectFromAllPeers();
}

// The session's failures.

void LDMatch::sessionConnectionWithPeerFailedWithError(const Ref<LDSession>&, const std::string& peerID,
                                                       const Ref<SysError>&) {
    LDUsageCounters::increment("match.connectionFail");
    LD_LOG(LDLogBitMatch, "received state: %d for peer: %@", LDPeerStateDisconnected, peerID);
    // A failed connection takes the same path as an ordinary disconnection, so both get the same
    // bookkeeping.
    peerDidChangeState(peerID, LDMatchPlayerStateDisconnected);
}

void LDMatch::sessionDidFailWithError(const Ref<LDSession>&, const Ref<SysError>& error) {
    LDUsageCounters::increment("match.fail");
    // Declared before the delegate reference, the delivery is destroyed after it. A setter waiting
    // on another thread thus resumes only once this thread has dropped its hold on the delegate.
    std::optional<Delivery> delivery;
    if (Ref<LDMatchDelegate> game = delegateForDelivery(delivery)) {
        Ref<LDMatch> keep = self<LDMatch>();
        game->matchDidFailWithError(keep, error);
    }
}

} // namespace ludora
