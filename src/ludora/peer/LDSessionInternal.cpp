/*
 * Keeps the state of a session's peers and carries traffic between its connection and the
 * application. Connection events change the peer table under the lock and queue events, which the
 * pump hands to the delegates or the data handler one at a time with the lock released. Outgoing
 * data goes straight to the link, or waits while a match's link is still being made; voice
 * bypasses the queue. The lock is recursive, so code that holds it may queue events. Replacing a
 * callee or resetting waits for callbacks running on other threads.
 */
#include "ludora/peer/LDSessionInternal.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSDiscovery.h"
#include "ludora/peer/LDSLinkHost.h"
#include "ludora/peer/LDSMessages.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ludora {

namespace {

// Data that waits for a handler is kept up to this much; later data is dropped. Each message counts for its
// bookkeeping too, so that a flood of empty ones is held to a bound as well.
constexpr std::size_t kMaximumHeldBytes = 16 * 1024 * 1024;
// At this cost, 65536 empty messages fill the 16 MiB.
constexpr std::size_t kHeldMessageCost = 256;

Ref<SysError> sessionError(LDSessionErrorCode code) {
    return SysError::make(LDSSessionErrorDomain, code);
}

void setError(Ref<SysError>* out, LDSessionErrorCode code) {
    if (out)
        *out = sessionError(code);
}

} // namespace

// Marks one callback in progress by listing the current thread in the session. A callback that
// leads to another on the same thread lists it twice, and each end removes a single entry, so the
// outer callback still counts. The destructor takes the lock itself and then wakes those who wait
// for the list to change.
class LDSessionInternal::Delivery {
public:
    /// Under the session's lock.
    explicit Delivery(LDSessionInternal& session)
        : _session(session) {
        _session._deliveries.push_back(std::this_thread::get_id());
    }
    ~Delivery() {
        {
            std::lock_guard guard(_session._lock);
            auto& deliveries = _session._deliveries;
            deliveries.erase(std::find(deliveries.begin(), deliveries.end(), std::this_thread::get_id()));
        }
        _session._deliveryEnded.notify_all();
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

private:
    LDSessionInternal& _session;
};

void LDSessionInternal::waitForDeliveriesElsewhere(std::unique_lock<std::recursive_mutex>& guard) {
    // The thread of a callback cannot wait for it; whoever calls from there knows that it is inside one.
    std::thread::id here = std::this_thread::get_id();
    // The wait releases one level of the recursive lock, so the caller must hold it just once, or
    // the delivery it waits for could never sign off. Called on thread A, a list of A alone passes
    // at once; A and B waits for B.
    _deliveryEnded.wait(guard, [&] {
        return std::all_of(_deliveries.begin(), _deliveries.end(), [&](std::thread::id id) { return id == here; });
    });
}

LDSessionInternal::LDSessionInternal(Ref<LDConnection> connection, WeakRef<LDSession> session,
                                     WeakRef<LDSessionDelegate> delegate)
    : _mode(LDSessionModePeer)
    , _session(std::move(session))
    , _connection(std::move(connection))
    , _delegate(std::move(delegate)) {
    // A session may have no connection; its peer identifier is then empty and sends to any peer
    // fail.
    if (_connection) {
        _displayName = _connection->participantID().value_or("");
        _connection->linkHost()->setDisconnectTimeout(_disconnectTimeout);
    }
}

LDSessionInternal::~LDSessionInternal() {
    reset();
}

void LDSessionInternal::didConstruct() {
    if (_nearby)
        startNearby();
    if (!_connection)
        return;
    // Queued before the listener is set, so this failure comes ahead of whatever the connection
    // reports.
    if (!_connection->linkHost()->isOpen())
        push({Event::Kind::SessionFailed, "", 0, SysError::make(LDSSessionErrorDomain, LDSessionSystemError)});
    // The session owns the connection, so the listener holds the session weakly; a strong
    // reference would keep both alive forever.
    _connection->setListener([weak = weakSelf<LDSessionInternal>()](std::vector<LDSConnectionEvent>& events) {
        if (auto self = weak.lock())
            self->onConnectionEvents(events);
    });
}

void LDSessionInternal::reset() {
    {
        std::unique_lock guard(_lock);
        // Set before the wait: from here on nothing is queued and the pump starts no delivery, so
        // the list of deliveries can only run empty.
        bool closed = std::exchange(_closed, true);
        _events.clear();
        _waiting.clear();
        _waitingBytes = 0;
        _voiceReceivers.clear();
        // Also when closed already: a second reset returns no earlier than the first.
        waitForDeliveriesElsewhere(guard);
        if (closed)
            return;
    }
    if (!_connection)
        return;
    // The listener goes first, so that the disconnects below are not reported to a session that is
    // already closed.
    _connection->setListener(nullptr);
    _connection->disconnectAll();
    _discovery.reset();
    // A nearby session's links are its own: they go with it once their queued data is out.
    if (_nearby)
        _connection->linkHost()->close();
}

std::string LDSessionInternal::description() const {
    return SysFormat("<LDSessionInternal %p id=%@ peer=%@ mode=%d>", static_cast<const void*>(this), _sessionID,
                     peerID(), _mode);
}

std::string LDSessionInternal::peerID() const {
    return _connection ? _connection->selfPeerID() : std::string();
}

// Once this returns, the former delegate is in no callback on another thread. The new one is
// stored before the wait, so deliveries that begin meanwhile already use it. The pump is scheduled
// because events may have been held for want of a delegate.
void LDSessionInternal::setDelegate(WeakRef<LDSessionDelegate> delegate) {
    {
        std::unique_lock guard(_lock);
        _delegate = std::move(delegate);
        waitForDeliveriesElsewhere(guard);
    }
    schedulePump();
}

Ref<LDSessionDelegate> LDSessionInternal::delegate() const {
    std::lock_guard guard(_lock);
    return _delegate.lock();
}

void LDSessionInternal::setPrivateDelegate(WeakRef<LDSessionPrivateDelegate> delegate) {
    {
        std::unique_lock guard(_lock);
        _privateDelegate = std::move(delegate);
        waitForDeliveriesElsewhere(guard);
    }
    schedulePump();
}

Ref<LDSessionPrivateDelegate> LDSessionInternal::privateDelegate() const {
    std::lock_guard guard(_lock);
    return _privateDelegate.lock();
}

// Handler and context change under one lock, so the pump cannot pair a new handler with the old
// context. Data that arrived while there was no handler is still queued, and the pump scheduled at
// the end delivers it.
void LDSessionInternal::setDataReceiveHandlerWithContext(WeakRef<LDSessionDataReceiveHandler> handler, void* context) {
    {
        std::unique_lock guard(_lock);
        _handler = std::move(handler);
        _context = context;
        waitForDeliveriesElsewhere(guard);
    }
    schedulePump();
}

void LDSessionInternal::setDisconnectTimeout(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative values; the former
    // timeout then stays.
    if (!(seconds > 0))
        return;
    {
        std::lock_guard guard(_lock);
        _disconnectTimeout = seconds;
    }
    if (_connection)
        _connection->linkHost()->setDisconnectTimeout(seconds);
}

double LDSessionInternal::disconnectTimeout() const {
    std::lock_guard guard(_lock);
    return _disconnectTimeout;
}

// Nothing for a peer never heard of, which differs from a known peer whose name is empty.
std::optional<std::string> LDSessionInternal::displayNameForPeer(const std::string& peerID) const {
    std::lock_guard guard(_lock);
    auto found = _peers.find(peerID);
    if (found == _peers.end())
        return std::nullopt;
    return found->second.displayName;
}

bool LDSessionInternal::sendMessage(const std::string& peerID, const std::vector<std::uint8_t>& message,
                                    bool reliable) {
    // Without a connection there is no key either, so testing the key also guards the use of the
    // connection in the next statement.
    std::optional<LDSPublicKey> key = _connection ? _connection->keyForPeer(peerID) : std::nullopt;
    return key && _connection->linkHost()->send(*key, reliable ? LDSReliableChannel : LDSUnreliableChannel,
                                                message.data(), message.size(), reliable);
}

// Sends to each peer that can be reached, even when others cannot; false means that at least one
// did not get the data. Reliable data queued for a link still being made counts as success. With A
// connected, B awaited and C unknown, A is sent the message, B's copy waits, and the call fails
// with the not-connected error because of C.
bool LDSessionInternal::sendDataToPeersWithDataMode(const SysData& data, const std::vector<std::string>& peers,
                                                    std::int32_t mode, Ref<SysError>* error) {
    if (data.size() > LDSLinkHost::kMaximumMessageBytes) {
        setError(error, LDSessionDataTooBigError);
        return false;
    }
    auto message = LDSMessageWriter(LDSMessageKind::Data).bytes(data.data(), data.size()).result();
    bool reliable = mode != LDSessionSendDataUnreliable;
    // A match's peer may be linked with at the other end already while its link here is still being made; its
    // reliable data waits for the link rather than being lost.
    std::vector<std::string> awaited;
    // Asked before the lock is taken. Should a link come up in between, the peer is found
    // connected below and needs no waiting.
    if (reliable && !_nearby && _connection)
        awaited = _connection->awaitedPeers();
    std::vector<std::string> connected;
    bool allConnected = true;
    {
        std::lock_guard guard(_lock);
        for (const std::string& peerID : peers) {
            auto found = _peers.find(peerID);
            bool up = found != _peers.end() && found->second.connected;
            auto waiting = _waiting.find(peerID);
            // A queue that exists is joined even when the peer is connected: its older messages
            // are still being sent, and a direct send would overtake them. Unreliable data does
            // not wait.
            bool wait = reliable && (waiting != _waiting.end() ||
                                     (!up && std::find(awaited.begin(), awaited.end(), peerID) != awaited.end()));
            if (wait && !_closed) {
                // One limit for the copies waiting for all peers together. Each copy includes the
                // kind byte, so even empty data counts.
                if (_waitingBytes + message.size() > kMaximumHeldBytes) {
                    allConnected = false; // no room to wait: this peer does not get it
                    continue;
                }
                _waitingBytes += message.size();
                _waiting[peerID].push_back(message);
            } else if (up) {
                connected.push_back(peerID);
            } else {
                allConnected = false;
            }
        }
    }
    bool sent = true;
    // The lock is released by now, and `&=` does not short-circuit, so one failed send does not
    // keep the message from the remaining peers.
    for (const std::string& peerID : connected)
        sent &= sendMessage(peerID, message, reliable);
    if (!allConnected || !sent) {
        // If every peer was connected or waiting, the failure came from a link that refused the
        // message; otherwise a missing peer decides the error.
        setError(error, allConnected ? LDSessionConnectionClosedError : LDSessionNotConnectedError);
        return false;
    }
    return true;
}

bool LDSessionInternal::sendDataToAllPeersWithDataMode(const SysData& data, std::int32_t mode, Ref<SysError>* error) {
    std::vector<std::string> peers = connectedPeers();
    if (mode != LDSessionSendDataUnreliable && !_nearby && _connection) {
        std::vector<std::string> awaited = _connection->awaitedPeers();
        std::lock_guard guard(_lock);
        for (const std::string& peerID : awaited) {
            auto found = _peers.find(peerID);
            // Connected peers are on the list already; adding them again would send the message
            // twice. If the list stays empty, the send succeeds without doing anything.
            if (found == _peers.end() || !found->second.connected)
                peers.push_back(peerID);
        }
    }
    return sendDataToPeersWithDataMode(data, peers, mode, error);
}

// Sends what waited for a peer, in order and outside the lock, until a pass finds nothing new. Say
// m1 and m2 are taken and m3 is handed in while they go out: the emptied queue is still in the
// table, so m3 joins it and goes out in the second pass. The third pass finds the queue empty and
// removes it, and only then may senders use the link directly.
void LDSessionInternal::sendWaitingMessages(const std::string& peerID) {
    for (;;) {
        std::deque<std::vector<std::uint8_t>> messages;
        {
            std::lock_guard guard(_lock);
            auto found = _waiting.find(peerID);
            if (found == _waiting.end())
                return;
            auto peer = _peers.find(peerID);
            if (found->second.empty() || peer == _peers.end() || !peer->second.connected) {
                // Sent, or the link went again: from now on data goes out, or fails, as for any peer.
                dropWaitingMessages(peerID);
                return;
            }
            messages = std::move(found->second);
            // Cleared, not erased: the entry itself tells senders to keep queueing.
            found->second.clear();
            for (const auto& message : messages)
                _waitingBytes -= message.size();
        }
        for (const auto& message : messages)
            sendMessage(peerID, message, true);
    }
}

// Takes no lock, so the caller must hold it. The byte count is lowered by exactly what is thrown
// away, or the limit on waiting data would shrink for good.
void LDSessionInternal::dropWaitingMessages(const std::string& peerID) {
    auto found = _waiting.find(peerID);
    if (found == _waiting.end())
        return;
    for (const auto& message : found->second)
        _waitingBytes -= message.size();
    _waiting.erase(found);
}

std::vector<std::string> LDSessionInternal::connectedPeers() const {
    std::lock_guard guard(_lock);
    std::vector<std::string> peers;
    for (const auto& [peerID, peer] : _peers)
        if (peer.connected)
            peers.push_back(peerID);
    return peers;
}

void LDSessionInternal::disconnectPeerFromAllPeers(const std::string& peerID) {
    {
        std::lock_guard guard(_lock);
        auto found = _peers.find(peerID);
        // The peer is marked as disconnected before the link is dropped, so a match's later report
        // that the link went down finds nothing to change and the delegate hears of it once.
        if (found != _peers.end() && found->second.connected) {
            found->second.connected = false;
            found->second.state = LDPeerStateDisconnected;
            push({Event::Kind::State, peerID, LDPeerStateDisconnected});
        }
        dropWaitingMessages(peerID);
    }
    notifyVoice(peerID, false);
    if (_connection)
        _connection->dropEverywhere(peerID);
}

void LDSessionInternal::disconnectFromAllPeers() {
    std::vector<std::string> dropped;
    {
        std::lock_guard guard(_lock);
        for (auto& [peerID, peer] : _peers) {
            if (peer.connected) {
                peer.connected = false;
                peer.state = LDPeerStateDisconnected;
                push({Event::Kind::State, peerID, LDPeerStateDisconnected});
                // Collected here because voice receivers are called after the lock is released.
                dropped.push_back(peerID);
            }
            // Cleared for peers that were not connected too, so that no half-made invitation
            // outlives the call.
            peer.outgoing = peer.incoming = false;
        }
        // Links not up yet end here; what waited for them has nowhere to go.
        _waiting.clear();
        _waitingBytes = 0;
    }
    for (const std::string& peerID : dropped)
        notifyVoice(peerID, false);
    if (_connection)
        _connection->disconnectAll();
}

std::vector<std::string> LDSessionInternal::peersWithConnectionState(std::int32_t state) const {
    std::lock_guard guard(_lock);
    std::vector<std::string> peers;
    for (const auto& [peerID, peer] : _peers) {
        // Available is worked out from two flags and not from the stored state: a visible peer
        // that is connected is listed as connected, not as available. Connected likewise follows
        // its flag; other states compare the stored value.
        bool matches = state == LDPeerStateAvailable ? peer.visible && !peer.connected : peer.state == state;
        if (state == LDPeerStateConnected)
            matches = peer.connected;
        if (matches)
            peers.push_back(peerID);
    }
    return peers;
}

void LDSessionInternal::setWifiEnabled(bool enabled) {
    std::lock_guard guard(_lock);
    _wifiEnabled = enabled;
}

bool LDSessionInternal::wifiEnabled() const {
    std::lock_guard guard(_lock);
    return _wifiEnabled;
}

// Queues an event and makes sure that a pump will come for it; no callback runs from here, so
// callers may hold the lock. A closed session takes nothing.
void LDSessionInternal::push(Event event) {
    {
        std::lock_guard guard(_lock);
        if (_closed)
            return;
        if (event.kind == Event::Kind::Data) {
            // A message of 1000 bytes counts 1256, and the pump must subtract the same sum. Only
            // data has a limit: a lost state change would leave the delegate with a wrong picture
            // of the peer.
            if (_heldBytes + event.data.size() + kHeldMessageCost > kMaximumHeldBytes)
                return;
            _heldBytes += event.data.size() + kHeldMessageCost;
        }
        _events.push_back(std::move(event));
    }
    schedulePump();
}

namespace {
// Set while a session takes its connection's events on the link thread: the events are handed over right after,
// on that thread, instead of in a later turn of its loop.
thread_local const void* tTakingEvents = nullptr;
} // namespace

// Arranges for one pump in a later turn, unless one is due already. A nearby session, or one
// without a connection, calls back on the main queue; a match's session does so on its link
// thread. The work holds the session weakly, so a session released in the meantime is simply not
// pumped.
void LDSessionInternal::schedulePump() {
    {
        std::lock_guard guard(_lock);
        if (tTakingEvents == this)
            return;
        if (_closed || _pumpScheduled || _events.empty())
            return;
        _pumpScheduled = true;
    }
    auto work = [weak = weakSelf<LDSessionInternal>()] {
        if (auto self = weak.lock())
            self->pump();
    };
    if (_nearby || !_connection)
        SysQueue::main()->async(std::move(work));
    else
        _connection->linkHost()->post(std::move(work));
}

// Delivers queued events until none can be heard. Callees are read anew for each event, so a
// delegate replaced during one callback is honoured by the next. The strong references taken under
// the lock keep the callees alive during the call, which runs unlocked so that it may use the
// session freely.
void LDSessionInternal::pump() {
    for (;;) {
        // Declared first, so that it ends last: the callees below are let go inside the delivery too.
        std::optional<Delivery> delivery;
        Event event;
        Ref<LDSessionDelegate> delegate;
        Ref<LDSessionPrivateDelegate> privateDelegate;
        Ref<LDSessionDataReceiveHandler> handler;
        void* context = nullptr;
        Ref<LDSession> session;
        {
            std::lock_guard guard(_lock);
            if (_closed) {
                _events.clear();
                _pumpScheduled = false;
                return;
            }
            delegate = _delegate.lock();
            privateDelegate = _privateDelegate.lock();
            handler = _handler.lock();
            context = _context;
            session = _session.lock();
            // The first event that someone can hear, keeping each peer's events in order.
            std::set<std::string> waiting;
            bool found = false;
            auto chosen = _events.begin();
            // With a delegate but no handler, take the queue data from A, state of A, state of B.
            // The data cannot be heard, so A is marked as waiting and its state is passed over;
            // B's state is delivered. A's state must not overtake A's data.
            for (auto it = _events.begin(); it != _events.end();) {
                if (waiting.count(it->peerID)) {
                    ++it;
                    continue;
                }
                // Nobody will hear a busy peer without the picker, nor a state once only a data handler is
                // left: such events go, rather than hold back the data behind them.
                bool deaf = !delegate && !privateDelegate && handler && it->kind != Event::Kind::Data;
                if ((it->kind == Event::Kind::Busy && !privateDelegate) || deaf) {
                    it = _events.erase(it);
                    continue;
                }
                bool hearable = it->kind == Event::Kind::Data   ? handler != nullptr
                                : it->kind == Event::Kind::Busy ? privateDelegate != nullptr
                                                                : (delegate || privateDelegate);
                if (hearable) {
                    chosen = it;
                    found = true;
                    break;
                }
                waiting.insert(it->peerID);
                ++it;
            }
            // What is left stays queued. Clearing the flag lets the next push or change of callee
            // schedule a pump again.
            if (!found) {
                _pumpScheduled = false;
                return;
            }
            event = std::move(*chosen);
            _events.erase(chosen);
            if (event.kind == Event::Kind::Data)
                _heldBytes -= event.data.size() + kHeldMessageCost;
            // Whoever replaces a callee or resets from now on waits until this call has returned.
            delivery.emplace(*this);
        }
        // One object may be set as both delegates; the comparison keeps it from hearing the same
        // event twice.
        LDSessionDelegate* privateAsDelegate = privateDelegate.get();
        auto both = [&](auto&& call) {
            if (privateDelegate)
                call(*privateDelegate);
            if (delegate && delegate.get() != privateAsDelegate)
                call(*delegate);
        };
        switch (event.kind) {
        case Event::Kind::State:
            both([&](LDSessionDelegate& d) {
                d.sessionPeerDidChangeState(session, event.peerID, static_cast<LDPeerConnectionState>(event.state));
            });
            break;
        case Event::Kind::Request:
            both([&](LDSessionDelegate& d) { d.sessionDidReceiveConnectionRequestFromPeer(session, event.peerID); });
            break;
        case Event::Kind::PeerFailed:
            both([&](LDSessionDelegate& d) {
                d.sessionConnectionWithPeerFailedWithError(session, event.peerID, event.error);
            });
            break;
        case Event::Kind::SessionFailed:
            both([&](LDSessionDelegate& d) { d.sessionDidFailWithError(session, event.error); });
            break;
        case Event::Kind::Busy:
            // No null check is needed: a busy event is chosen only when there is a private
            // delegate, just as data is chosen only when there is a handler.
            privateDelegate->sessionPeerDidBecomeBusy(session, event.peerID);
            break;
        case Event::Kind::Data:
            handler->receiveDataFromPeerInSessionContext(event.data, event.peerID, session, context);
            break;
        case Event::Kind::Relay:
            if (delegate)
                delegate->sessionInitiateRelayForPeer(session, event.relay, event.peerID);
            break;
        }
    }
}

// While the marker is set, pushes on this thread queue without scheduling a pump, so a whole batch
// is taken before the first callback. The previous marker is put back, which keeps nested calls
// right, and has to be back before the pump is scheduled, or scheduling would be skipped.
void LDSessionInternal::onConnectionEvents(std::vector<LDSConnectionEvent>& events) {
    const void* outer = tTakingEvents;
    tTakingEvents = this;
    takeConnectionEvents(events);
    tTakingEvents = outer;
    // No operation of the session is running here, so a match's session may call back at once.
    if (_nearby)
        schedulePump();
    else
        pump();
}

void LDSessionInternal::takeConnectionEvents(std::vector<LDSConnectionEvent>& events) {
    for (LDSConnectionEvent& event : events) {
        // Voice is taken out first for both kinds of session, so it neither waits behind queued
        // data nor counts against the held bytes.
        if (event.kind == LDSConnectionEvent::Kind::Message && event.channel == LDSVoiceChannel) {
            onVoice(event);
            continue;
        }
        if (_nearby)
            onNearbyEvent(event);
        else
            onMatchEvent(event);
    }
}

// Updates a match's peer from one connection event, creating its entry on first sight. State
// changes are queued under the lock; waiting data and voice receivers are served after it is
// released, with flags carrying the decision across. As the pump runs only after the batch, data
// that waited is sent before the delegate hears in that pump that the peer is connected.
void LDSessionInternal::onMatchEvent(LDSConnectionEvent& event) {
    bool voiceUp = false, voiceDown = false, linkUp = false;
    {
        std::lock_guard guard(_lock);
        Peer& peer = _peers[event.peerID];
        // A name carried by the event wins; the participant identifier stands in only while no
        // name is known.
        if (!event.displayName.empty())
            peer.displayName = event.displayName;
        else if (peer.displayName.empty())
            peer.displayName = event.participantID;
        switch (event.kind) {
        case LDSConnectionEvent::Kind::Up:
            peer.linked = true;
            if (!peer.connected) {
                peer.connected = true;
                peer.state = LDPeerStateConnected;
                push({Event::Kind::State, event.peerID, LDPeerStateConnected});
                voiceUp = true;
            }
            // Set even when the peer counted as connected already, so that data left waiting still
            // goes out.
            linkUp = true;
            break;
        case LDSConnectionEvent::Kind::Message: {
            LDSMessageReader reader(event.data);
            // The check for a connection drops data from a peer that this side has disconnected
            // already. Reading the kind moves the cursor, so the payload starts after it: bytes 0,
            // 5, 6 deliver 5, 6. An empty message has no kind and is ignored.
            if (peer.connected && reader.kind() == LDSMessageKind::Data) {
                Event data{Event::Kind::Data, event.peerID};
                data.data = SysData(reader.rest(), reader.remaining());
                push(std::move(data));
            }
            break;
        }
        case LDSConnectionEvent::Kind::Down:
            peer.linked = false;
            // Outside the check below, since data may be waiting for a peer that never counted as
            // connected.
            dropWaitingMessages(event.peerID);
            if (peer.connected) {
                peer.connected = false;
                peer.state = LDPeerStateDisconnected;
                push({Event::Kind::State, event.peerID, LDPeerStateDisconnected});
                voiceDown = true;
            }
            break;
        case LDSConnectionEvent::Kind::Failed:
            // A failed attempt means nothing to a peer that is connected, so it is neither
            // reported nor allowed to discard data.
            if (!peer.connected) {
                dropWaitingMessages(event.peerID);
                Event failed{Event::Kind::PeerFailed, event.peerID};
                failed.error = event.error;
                push(std::move(failed));
            }
            break;
        case LDSConnectionEvent::Kind::Relay: {
            Event relay{Event::Kind::Relay, event.peerID};
            relay.relay = std::move(event.relay);
            push(std::move(relay));
            break;
        }
        }
    }
    // Ahead of anything the link carries from here on, introductions included.
    if (linkUp)
        sendWaitingMessages(event.peerID);
    // At most one of the two flags is set for an event, so voiceUp alone gives the direction.
    if (voiceUp || voiceDown)
        notifyVoice(event.peerID, voiceUp);
}

void LDSessionInternal::addVoiceReceiver(WeakRef<LDSVoiceReceiver> receiver) {
    std::lock_guard guard(_lock);
    std::erase_if(_voiceReceivers, [](const WeakRef<LDSVoiceReceiver>& r) { return r.expired(); });
    // A channel started again is listed once, or it would hear every frame and state twice.
    auto same = [&](const WeakRef<LDSVoiceReceiver>& r) {
        // Neither ordering before the other means that both share an owner. This needs no strong
        // reference, so the check cannot prolong a receiver's life.
        return !r.owner_before(receiver) && !receiver.owner_before(r);
    };
    if (std::none_of(_voiceReceivers.begin(), _voiceReceivers.end(), same))
        _voiceReceivers.push_back(std::move(receiver));
}

// The message is built once and sent unreliably to each connected peer; a frame that fails is not
// retried. For channel "team" and a frame of 60 bytes it has 69: kind 1, length 2, name 4,
// sequence 2, frame 60. The reading side must take the fields in that order.
void LDSessionInternal::sendVoiceFrame(const std::string& channel, std::uint16_t sequence, const std::uint8_t* frame,
                                       std::size_t length) {
    auto message = LDSMessageWriter(LDSMessageKind::Voice).text(channel).u16(sequence).bytes(frame, length).result();
    for (const std::string& peerID : connectedPeers())
        if (auto key = _connection ? _connection->keyForPeer(peerID) : std::nullopt)
            _connection->linkHost()->send(*key, LDSVoiceChannel, message.data(), message.size(), false);
}

void LDSessionInternal::onVoice(const LDSConnectionEvent& event) {
    LDSMessageReader reader(event.data);
    if (reader.kind() != LDSMessageKind::Voice)
        return;
    std::optional<std::string> channel = reader.text();
    std::optional<std::uint16_t> sequence = reader.u16();
    if (!channel || !sequence)
        return;
    std::vector<Ref<LDSVoiceReceiver>> receivers;
    {
        std::lock_guard guard(_lock);
        auto found = _peers.find(event.peerID);
        // Frames may still arrive after this side has dropped the peer; they end here.
        if (_closed || found == _peers.end() || !found->second.connected)
            return;
        for (const auto& weak : _voiceReceivers)
            if (auto receiver = weak.lock())
                receivers.push_back(receiver);
    }
    // Called without the lock, on the thread that brought the event. The frame pointer leads into
    // the event's own data, so a receiver has to be done with it, or have copied it, when it
    // returns.
    for (const auto& receiver : receivers)
        receiver->receiveVoiceFrame(*channel, event.peerID, *sequence, reader.rest(), reader.remaining());
}

// Tells voice receivers directly, not through the queue, so they may learn of a change before the
// delegate does. Strong references are gathered under the lock and used after it, so a receiver
// can call back into the session. After a reset the list is empty and nobody is told.
void LDSessionInternal::notifyVoice(const std::string& peerID, bool connected) {
    std::vector<Ref<LDSVoiceReceiver>> receivers;
    {
        std::lock_guard guard(_lock);
        for (const auto& weak : _voiceReceivers)
            if (auto receiver = weak.lock())
                receivers.push_back(receiver);
    }
    for (const auto& receiver : receivers)
        receiver->voicePeerDidChangeState(peerID, connected);
}

} // namespace ludora
