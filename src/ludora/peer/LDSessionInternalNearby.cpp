// The nearby side of LDSessionInternal: discovery, invitations, and the busy flag.

#include "ludora/peer/LDSessionInternal.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSDiscovery.h"
#include "ludora/peer/LDSLinkHost.h"
#include "ludora/peer/LDSMessages.h"

#include <unistd.h>

namespace ludora {

namespace {

// Falls back to "ludora" when there is no main bundle or its identifier is empty, so the
// constructor always has a non-empty session ID to build the token from.
std::string defaultSessionID() {
    Ref<SysBundle> bundle = SysApplication::mainBundle();
    std::string identifier = bundle ? bundle->bundleIdentifier() : std::string();
    return identifier.empty() ? std::string("ludora") : identifier;
}

std::string deviceName() {
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the last byte
    // stays zero and a name that was cut off is still terminated.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "Ludora";
    return name;
}

// Builds a message that carries a kind and no payload, which is all that Request, Accept, Deny and
// Cancel need.
std::vector<std::uint8_t> control(LDSMessageKind kind) {
    return LDSMessageWriter(kind).result();
}

} // namespace

// An empty string counts as absent for both the ID and the name. Discovery is not opened here but
// in startNearby, which hands out weak references to this object.
LDSessionInternal::LDSessionInternal(std::optional<std::string> sessionID, std::optional<std::string> displayName,
                                     WeakRef<LDSession> session, std::int32_t mode)
    : _mode(mode)
    , _nearby(true)
    , _sessionID(sessionID && !sessionID->empty() ? *sessionID : defaultSessionID())
    , _displayName(displayName && !displayName->empty() ? *displayName : deviceName())
    , _session(std::move(session)) {
    _connection = make<LDConnection>(std::nullopt);
    _connection->setMeshing(false);
    _connection->linkHost()->setIdentity(_connection->selfPeerID(), _displayName);
    // Links are admitted by the same token that connectToPeerWithTimeout and onNearbyEvent put
    // into their expectations, so all three must take it from nearbyToken.
    _connection->linkHost()->setOpenAdmission(nearbyToken());
    _connection->linkHost()->setDisconnectTimeout(_disconnectTimeout);
}

// Depends on the session ID alone, so two devices that use the ID "chess" both arrive at "ludora
// nearby session chess" without exchanging anything.
std::string LDSessionInternal::nearbyToken() const {
    return "ludora nearby session " + _sessionID;
}

void LDSessionInternal::startNearby() {
    // The session owns the discovery, so the callbacks hold it weakly: they don't keep it alive,
    // and a sighting that arrives after its end does nothing.
    auto weak = weakSelf<LDSessionInternal>();
    _discovery = std::make_unique<LDSDiscovery>(
        _connection->linkHost(),
        [weak](const LDSSighting& sighting) {
            if (auto self = weak.lock())
                self->onSighting(sighting);
        },
        [weak] {
            if (auto self = weak.lock())
                self->onSightingsExpired();
        });
    // Failure to open is reported as an event. The discovery object stays in place, so
    // updateDiscovery still passes its settings on to it.
    if (!_discovery->isOpen())
        push({Event::Kind::SessionFailed, "", 0, SysError::make(LDSSessionErrorDomain, LDSessionSystemError)});
}

// Works out both settings afresh from the stored flags. While available, search mode listens
// without announcing, advertise mode announces without listening, and any other mode does both.
// While unavailable, the announcement is empty and listening is off.
void LDSessionInternal::updateDiscovery() {
    std::optional<LDSDiscovery::Announcement> announcement;
    bool listening;
    {
        std::lock_guard guard(_lock);
        // Before startNearby has run, or once the session is closed, setAvailable and setBusy only
        // store their flags.
        if (!_discovery || _closed)
            return;
        if (_available && _mode != LDSessionModeSearch)
            announcement = LDSDiscovery::Announcement{_sessionID, _displayName, _busy};
        listening = _available && _mode != LDSessionModeAdvertise;
    }
    // Applied after the lock is released, since onSighting and onSightingsExpired take that same
    // lock when the discovery calls back.
    _discovery->setAnnouncement(announcement);
    _discovery->setListening(listening);
}

bool LDSessionInternal::isAvailable() const {
    std::lock_guard guard(_lock);
    return _available;
}

void LDSessionInternal::setAvailable(bool available) {
    {
        std::lock_guard guard(_lock);
        if (_available == available)
            return;
        _available = available;
    }
    updateDiscovery();
}

bool LDSessionInternal::isBusy() const {
    std::lock_guard guard(_lock);
    return _busy;
}

void LDSessionInternal::setBusy(bool busy) {
    {
        std::lock_guard guard(_lock);
        // Setting the same value again must not touch the discovery; only a real change renews the
        // announcement, which carries the busy flag.
        if (_busy == busy)
            return;
        _busy = busy;
    }
    updateDiscovery();
}

// A peer that was never seen counts as not busy.
bool LDSessionInternal::isPeerBusy(const std::string& peerID) const {
    std::lock_guard guard(_lock);
    auto found = _peers.find(peerID);
    return found != _peers.end() && found->second.busy;
}

// Turns repeated announcements into events on change only. The first sighting of a peer reports it
// as available, later ones just refresh its address and time, and a leaving one reports it as
// unavailable if it was visible. A connected peer gets no such state events, because its link
// decides its state.
void LDSessionInternal::onSighting(const LDSSighting& sighting) {
    if (sighting.sessionID != _sessionID)
        return;
    std::string peerID = LDSPeerIDForKey(sighting.key);
    // Done before the peer is entered below, so that the connection can already match the ID to
    // its key when a caller invites the peer.
    _connection->mapPeer(peerID, sighting.key);
    std::lock_guard guard(_lock);
    // Bounds the table against a flood of new keys. With 256 entries a new peer still gets in as
    // the 257th; after that only known peers are updated.
    if (_closed || (_peers.size() > 256 && !_peers.count(peerID)))
        return;
    Peer& peer = _peers[peerID];
    peer.key = sighting.key;
    peer.haveKey = true;
    peer.displayName = sighting.displayName;
    // Replaces the earlier address, so the next invitation goes to where the peer was last heard.
    peer.addresses = {sighting.address};
    peer.lastSeen = SysClock::now();
    if (sighting.leaving) {
        if (peer.visible && !peer.connected) {
            peer.state = LDPeerStateUnavailable;
            push({Event::Kind::State, peerID, LDPeerStateUnavailable});
        }
        peer.visible = false;
        // As when its announcements stop: an invitation that has no link to wait on fails.
        if (peer.outgoing && !peer.linked)
            failInvite(peerID, peer, LDSessionConnectionFailedError);
        return;
    }
    if (!peer.visible) {
        peer.visible = true;
        if (!peer.connected) {
            peer.state = LDPeerStateAvailable;
            push({Event::Kind::State, peerID, LDPeerStateAvailable});
        }
    }
    // A peer first seen while busy yields two events, available and then busy. When the flag
    // clears, the available state is pushed again to tell the delegate that the peer can be
    // invited.
    if (sighting.busy != peer.busy) {
        peer.busy = sighting.busy;
        if (peer.busy)
            push({Event::Kind::Busy, peerID});
        else if (!peer.connected)
            push({Event::Kind::State, peerID, LDPeerStateAvailable});
    }
}

// Peers that fell silent lose their visibility but stay in the table with key and address, so a
// later invitation to them can still be tried.
void LDSessionInternal::onSightingsExpired() {
    std::lock_guard guard(_lock);
    SysClock::TimePoint now = SysClock::now();
    for (auto& [peerID, peer] : _peers) {
        if (!peer.visible || now - peer.lastSeen < LDSDiscovery::kExpiry)
            continue;
        peer.visible = false;
        if (!peer.connected) {
            peer.state = LDPeerStateUnavailable;
            push({Event::Kind::State, peerID, LDPeerStateUnavailable});
        }
        // An invitation that already has a link is left alone: the peer's answer, the link going
        // down or the timer will settle it.
        if (peer.outgoing && !peer.linked)
            failInvite(peerID, peer, LDSessionConnectionFailedError);
    }
}

// Ends this side's invitation and queues the failure. The caller must hold the lock, and must deal
// with the link itself, because nothing here closes it.
void LDSessionInternal::failInvite(const std::string& peerID, Peer& peer, LDSessionErrorCode code) {
    peer.outgoing = false;
    if (peer.inviteTimer && _connection)
        _connection->linkHost()->cancel(peer.inviteTimer);
    peer.inviteTimer = 0;
    Event failed{Event::Kind::PeerFailed, peerID};
    failed.error = SysError::make(LDSSessionErrorDomain, code);
    push(std::move(failed));
}

// Starts an invitation whose outcome arrives later as an event. An unknown peer fails at once with
// a queued event; a peer already connected or invited is left as it is, and its running timer is
// not restarted.
void LDSessionInternal::connectToPeerWithTimeout(const std::string& peerID, double timeout) {
    if (!_nearby)
        return;
    std::optional<LDSPublicKey> key;
    LDSExpectation expectation;
    bool linked = false;
    {
        std::lock_guard guard(_lock);
        auto found = _peers.find(peerID);
        if (_closed || found == _peers.end() || !found->second.haveKey) {
            Event failed{Event::Kind::PeerFailed, peerID};
            failed.error = SysError::make(LDSSessionErrorDomain, LDSessionPeerNotFoundError);
            push(std::move(failed));
            return;
        }
        Peer& peer = found->second;
        if (peer.connected || peer.outgoing)
            return;
        peer.outgoing = true;
        auto weak = weakSelf<LDSessionInternal>();
        // A timeout of zero or less becomes 30 seconds. The timer covers the whole invitation,
        // both making the link and waiting for the answer.
        peer.inviteTimer = _connection->linkHost()->after(SysSeconds(timeout > 0 ? timeout : 30.0), [weak, peerID] {
            if (auto self = weak.lock())
                self->inviteTimedOut(peerID);
        });
        key = peer.key;
        linked = peer.linked;
        expectation = {peerID, nearbyToken(), peer.addresses};
    }
    // With a link in place the request leaves now. Otherwise only the link is asked for, and
    // onNearbyEvent sends the request when it comes up, because the peer is still marked as
    // outgoing.
    if (linked)
        sendMessage(peerID, control(LDSMessageKind::Request), true);
    else
        _connection->linkHost()->expect(*key, std::move(expectation));
}

void LDSessionInternal::inviteTimedOut(const std::string& peerID) {
    bool linked = false;
    std::optional<LDSPublicKey> key;
    {
        std::lock_guard guard(_lock);
        auto found = _peers.find(peerID);
        // The answer may have won the race against the timer, so the state is checked again under
        // the lock; an invitation already settled is left untouched.
        if (found == _peers.end() || !found->second.outgoing || found->second.connected)
            return;
        // This timer has just fired, so it is cleared first to keep failInvite from cancelling it.
        found->second.inviteTimer = 0;
        linked = found->second.linked;
        key = found->second.key;
        found->second.dropping = linked;
        failInvite(peerID, found->second, LDSessionTimedOutError);
    }
    // Sent ahead of the disconnect, so the other side can withdraw the request as cancelled. If it
    // only saw the link go down, it would report a failed connection instead.
    if (linked)
        sendMessage(peerID, control(LDSMessageKind::Cancel), true);
    _connection->linkHost()->disconnect(*key);
}

// Withdraws an invitation quietly: unlike a time-out, it pushes no failure event here.
void LDSessionInternal::cancelConnectToPeer(const std::string& peerID) {
    bool linked = false, connected = false;
    std::optional<LDSPublicKey> key;
    {
        std::lock_guard guard(_lock);
        auto found = _peers.find(peerID);
        if (found == _peers.end() || !found->second.outgoing)
            return;
        Peer& peer = found->second;
        peer.outgoing = false;
        _connection->linkHost()->cancel(peer.inviteTimer);
        peer.inviteTimer = 0;
        linked = peer.linked;
        connected = peer.connected;
        key = peer.key;
        // Makes onNearbyEvent ignore a new request from the peer on this link until it has gone
        // down.
        peer.dropping = linked && !connected;
    }
    if (linked)
        sendMessage(peerID, control(LDSMessageKind::Cancel), true);
    if (!connected)
        _connection->linkHost()->disconnect(*key);
}

// Succeeds only while the peer's request is open and its link is up. A refusal is reported twice,
// through the error argument and as a failure event.
bool LDSessionInternal::acceptConnectionFromPeer(const std::string& peerID, Ref<SysError>* error) {
    {
        std::lock_guard guard(_lock);
        auto found = _peers.find(peerID);
        if (!_nearby || found == _peers.end() || !found->second.incoming || !found->second.linked ||
            found->second.connected) {
            auto code = found == _peers.end() ? LDSessionPeerNotFoundError : LDSessionNotConnectedError;
            if (error)
                *error = SysError::make(LDSSessionErrorDomain, code);
            Event failed{Event::Kind::PeerFailed, peerID};
            failed.error = SysError::make(LDSSessionErrorDomain, code);
            push(std::move(failed));
            return false;
        }
        Peer& peer = found->second;
        peer.incoming = false;
        // The caller may have invited the peer back while its request was waiting. Accepting
        // settles both directions, so that invitation and its timer go too.
        peer.outgoing = false;
        _connection->linkHost()->cancel(peer.inviteTimer);
        peer.inviteTimer = 0;
        peer.connected = true;
        peer.state = LDPeerStateConnected;
        push({Event::Kind::State, peerID, LDPeerStateConnected});
    }
    // The peer is marked connected before this leaves, because onNearbyEvent discards data from a
    // peer that is not connected, and the first data may follow the answer closely.
    sendMessage(peerID, control(LDSMessageKind::Accept), true);
    notifyVoice(peerID, true);
    return true;
}

void LDSessionInternal::denyConnectionFromPeer(const std::string& peerID) {
    bool drop = false;
    std::optional<LDSPublicKey> key;
    {
        std::lock_guard guard(_lock);
        auto found = _peers.find(peerID);
        if (found == _peers.end() || !found->second.incoming)
            return;
        found->second.incoming = false;
        // The link is kept if this side has its own invitation to the peer under way, since that
        // one still needs it.
        drop = !found->second.connected && !found->second.outgoing;
        // Marked before the refusal leaves: the peer may invite again as soon as it hears it.
        found->second.dropping = drop;
        key = found->second.key;
    }
    sendMessage(peerID, control(LDSMessageKind::Deny), true);
    if (drop)
        _connection->linkHost()->disconnect(*key);
}

// Advances a peer's state by one link event. Decisions are made under the lock and noted in
// locals; the sends and link calls follow once it is released. In a plain invitation the inviter's
// link comes up and it sends Request, the other side shows it and answers Accept, and the inviter
// then becomes connected.
void LDSessionInternal::onNearbyEvent(LDSConnectionEvent& event) {
    bool sendRequest = false, voiceUp = false, voiceDown = false;
    std::optional<LDSPublicKey> dropKey, relink;
    LDSExpectation expectation;
    {
        std::lock_guard guard(_lock);
        if (_closed)
            return;
        // Creates the entry if needed, since a peer can link to this side before any announcement
        // of it was heard.
        Peer& peer = _peers[event.peerID];
        if (peer.displayName.empty())
            peer.displayName = event.displayName;
        if (!peer.haveKey)
            if (auto key = _connection->keyForPeer(event.peerID)) {
                peer.key = *key;
                peer.haveKey = true;
            }
        switch (event.kind) {
        case LDSConnectionEvent::Kind::Up:
            peer.linked = true;
            peer.dropping = false;
            // Both ends see the link come up, but only the one that invited sends a request.
            sendRequest = peer.outgoing;
            break;
        case LDSConnectionEvent::Kind::Down: {
            // Kept before the flag is cleared, so that a request still open when the link goes is
            // reported as failed. After a Cancel the flag is already off, and no second failure
            // follows.
            bool wasIncoming = peer.incoming;
            peer.linked = false;
            peer.dropping = false;
            peer.incoming = false;
            if (peer.connected) {
                peer.connected = false;
                peer.state = LDPeerStateDisconnected;
                push({Event::Kind::State, event.peerID, LDPeerStateDisconnected});
                voiceDown = true;
            } else {
                if (wasIncoming) {
                    Event failed{Event::Kind::PeerFailed, event.peerID};
                    failed.error = SysError::make(LDSSessionErrorDomain, LDSessionConnectionFailedError);
                    push(std::move(failed));
                }
                // An invitation made while an earlier link was closing calls again. A peer that no longer
                // announces itself has gone: its invitation fails now rather than at its time-out, which the
                // peer picker sets to minutes.
                if (peer.outgoing && !peer.visible) {
                    failInvite(event.peerID, peer, LDSessionConnectionFailedError);
                } else if (peer.outgoing && peer.haveKey) {
                    // The invitation's timer keeps running across the new attempt, so calling
                    // again never extends the original time-out. A refused invitation doesn't get
                    // here, because failInvite has already cleared its outgoing flag.
                    relink = peer.key;
                    expectation = {event.peerID, nearbyToken(), peer.addresses};
                }
            }
            break;
        }
        case LDSConnectionEvent::Kind::Message: {
            LDSMessageReader reader(event.data);
            // A message without a readable kind is treated as Voice, which has no case here, and
            // so is ignored.
            switch (reader.kind().value_or(LDSMessageKind::Voice)) {
            case LDSMessageKind::Data:
                if (peer.connected) {
                    Event data{Event::Kind::Data, event.peerID};
                    data.data = SysData(reader.rest(), reader.remaining());
                    push(std::move(data));
                }
                break;
            case LDSMessageKind::Request:
                // A repeated request changes nothing while the first is still open.
                if (peer.connected || peer.incoming)
                    break;
                // A request over a link that this side is closing could only be accepted into a link that is
                // going away. The inviter calls again once the link is down, and that request is the one shown.
                if (peer.dropping || (peer.haveKey && !_connection->linkHost()->isUp(peer.key)))
                    break;
                // Both invited at once: the side with the greater identifier gives way and answers the other.
                // This side keeps waiting for its own invitation and has no request of the other's to answer.
                if (peer.outgoing && peerID() < event.peerID)
                    break;
                // If peers "a" and "b" invite each other, "a" has the smaller identifier and left
                // above, still waiting. On "b" its own invitation fails as in progress, and then
                // the request from "a" is shown.
                peer.incoming = true;
                if (peer.outgoing)
                    failInvite(event.peerID, peer, LDSessionInProgressError);
                push({Event::Kind::Request, event.peerID});
                break;
            case LDSMessageKind::Accept:
                // Counts only while the invitation is open, so an acceptance that crosses with a
                // cancel or time-out cannot connect the peer.
                if (peer.outgoing && !peer.connected) {
                    peer.outgoing = false;
                    peer.incoming = false;
                    _connection->linkHost()->cancel(peer.inviteTimer);
                    peer.inviteTimer = 0;
                    peer.connected = true;
                    peer.state = LDPeerStateConnected;
                    push({Event::Kind::State, event.peerID, LDPeerStateConnected});
                    voiceUp = true;
                }
                break;
            case LDSMessageKind::Deny:
                // Only the invitation ends here; closing the link is left to the side that
                // refused.
                if (peer.outgoing && !peer.connected)
                    failInvite(event.peerID, peer, LDSessionConnectionRefusedError);
                break;
            case LDSMessageKind::Cancel:
                if (peer.incoming && !peer.connected) {
                    peer.incoming = false;
                    Event failed{Event::Kind::PeerFailed, event.peerID};
                    failed.error = SysError::make(LDSSessionErrorDomain, LDSessionCancelledError);
                    push(std::move(failed));
                    // The link is closed only if no invitation of this side's depends on it.
                    if (!peer.outgoing) {
                        dropKey = peer.key;
                        peer.dropping = true;
                    }
                }
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }
    if (sendRequest)
        sendMessage(event.peerID, control(LDSMessageKind::Request), true);
    if (dropKey)
        _connection->linkHost()->disconnect(*dropKey);
    if (relink)
        _connection->linkHost()->expect(*relink, std::move(expectation));
    // At most one of the two flags is set by an event, so voiceUp alone tells the receivers
    // whether the peer came or went.
    if (voiceUp || voiceDown)
        notifyVoice(event.peerID, voiceUp);
}

} // namespace ludora
