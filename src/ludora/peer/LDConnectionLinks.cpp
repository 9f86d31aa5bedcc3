// How a connection turns link events into session events, and how members introduce each other.

#include "ludora/peer/LDConnection.h"

#include "ludora/peer/LDSLinkHost.h"
#include "ludora/peer/LDSMessages.h"
#include "ludora/peer/LDSessionTypes.h"

namespace ludora {

namespace {

// Turns link host events into the events a session hears, and keeps the players of a match linked
// with each other. onLinkEvents finds the player behind an event's key, collects what happened in
// order and hands it to emit, which calls the listener or keeps the events until one is set. When
// a player's link comes up, introduce tells that player and the linked members about each other;
// onMessage on the receiving side starts the link to the player named. The player maps, the
// dropped keys and the kept events are shared under _lock, which emit releases before it calls the
// listener.
constexpr std::size_t kMaximumKeptBytes = 16 * 1024 * 1024;
// What keeping one message costs beyond its bytes: a flood of empty ones is held to the bound too.
constexpr std::size_t kKeptMessageCost = 256;
// Members that introductions may add to a connection: no more than a link host can link with.
constexpr std::size_t kMaximumIntroducedPlayers = 64;

} // namespace

// Kept events are not delivered within this call: an empty emit is posted to the host, and it puts
// them in front. If another emit runs sooner, it takes them along instead, so their order holds
// either way.
void LDConnection::setListener(Listener listener) {
    bool flush;
    {
        std::lock_guard guard(_lock);
        _listener = std::move(listener);
        flush = _listener && !_kept.empty();
    }
    // The posted call holds the connection weakly, so it does nothing if the connection is gone by
    // then.
    if (flush)
        _host->post([weak = weakSelf<LDConnection>()] {
            if (auto self = weak.lock())
                self->emit({});
        });
}

void LDConnection::emit(std::vector<LDSConnectionEvent> events) {
    Listener listener;
    {
        std::lock_guard guard(_lock);
        if (!_listener) {
            // Kept for a session that does not exist yet, up to a bound: later data is dropped.
            for (LDSConnectionEvent& event : events) {
                // An empty message still costs 256 bytes, so at most 16 MiB / 256 = 65536 of them
                // are kept. Other kinds cost nothing and so always fit: the session learns of
                // links going up and down even when data was dropped in between.
                std::size_t cost =
                    event.kind == LDSConnectionEvent::Kind::Message ? event.data.size() + kKeptMessageCost : 0;
                // Only this message is passed over; a smaller one after it may still fit into what
                // is left.
                if (_keptBytes + cost > kMaximumKeptBytes)
                    continue;
                _keptBytes += cost;
                _kept.push_back(std::move(event));
            }
            return;
        }
        if (!_kept.empty()) {
            // The kept events are older than those passed in, so they go in front.
            events.insert(events.begin(), std::make_move_iterator(_kept.begin()), std::make_move_iterator(_kept.end()));
            _kept.clear();
            _keptBytes = 0;
        }
        // The listener is copied so that it can run without the lock. One replaced in the meantime
        // still gets this batch.
        listener = _listener;
    }
    if (!events.empty())
        listener(events);
}

// Keys are collected under the lock and disconnected after it is released. Marking them as dropped
// takes these players out of the peers that a session still waits for.
void LDConnection::disconnectAll() {
    std::vector<LDSPublicKey> keys;
    {
        std::lock_guard guard(_lock);
        for (auto& [participantID, participant] : _participants) {
            _host->cancel(participant.relayTimer);
            _host->cancel(participant.failTimer);
            // A failTimer other than zero means that an attempt is running, which onMessage relies
            // on to refuse introductions. It therefore has to be reset whenever the timer is
            // cancelled.
            participant.failTimer = 0;
            keys.push_back(participant.key);
            _dropped.insert(participant.key);
        }
        // Nearby peers have an entry in this map without being among the participants. A player's
        // key can be collected twice.
        for (const auto& [key, name] : _keyToParticipant)
            keys.push_back(key);
    }
    for (const LDSPublicKey& key : keys)
        _host->disconnect(key);
}

// Does nothing for a peer without a known key. The other members get the player's identifier
// rather than the peer's, since they look the player up by that name in onMessage.
void LDConnection::dropEverywhere(const std::string& peerID) {
    std::optional<LDSPublicKey> key = keyForPeer(peerID);
    if (!key)
        return;
    std::string participantID;
    convertPeerIDToParticipantID(peerID, &participantID);
    std::vector<LDSPublicKey> others;
    {
        std::lock_guard guard(_lock);
        _dropped.insert(*key);
        if (auto found = _participants.find(participantID); found != _participants.end()) {
            _host->cancel(found->second.relayTimer);
            _host->cancel(found->second.failTimer);
            found->second.failTimer = 0;
        }
        // Only members whose link is up can be told; the dropped peer itself is left out.
        for (const auto& [name, participant] : _participants)
            if (participant.linked && participant.key != *key)
                others.push_back(participant.key);
    }
    auto message = LDSMessageWriter(LDSMessageKind::Drop).text(participantID).result();
    for (const LDSPublicKey& other : others)
        sendControl(other, message);
    _host->disconnect(*key);
}

// Control messages share the reliable channel with session data, and onMessage looks for them on
// that channel alone.
void LDConnection::sendControl(const LDSPublicKey& key, const std::vector<std::uint8_t>& message) {
    _host->send(key, LDSReliableChannel, message.data(), message.size(), true);
}

// Handles a batch in order, gathering session events in `out` so that the listener gets them in
// one call where possible. Players whose link came up are remembered and introduced at the end.
void LDConnection::onLinkEvents(std::vector<LDSLinkEvent>& events) {
    std::vector<LDSConnectionEvent> out;
    std::vector<std::string> linked;
    for (LDSLinkEvent& event : events) {
        std::string peerID = LDSPeerIDForKey(event.key);
        std::string participantID;
        {
            std::lock_guard guard(_lock);
            if (auto found = _keyToParticipant.find(event.key); found != _keyToParticipant.end()) {
                participantID = found->second;
            } else if (!_meshing) {
                // A nearby peer is named by its key, whatever it says.
                participantID = peerID;
                _peerToParticipant[peerID] = peerID;
                _participantToPeer[peerID] = peerID;
                _keyToParticipant[event.key] = peerID;
            } else {
                // In a match, a key that belongs to no player is ignored, whatever the event.
                continue;
            }
        }
        switch (event.kind) {
        case LDSLinkEvent::Kind::Up: {
            {
                std::lock_guard guard(_lock);
                if (auto found = _participants.find(participantID); found != _participants.end()) {
                    found->second.linked = true;
                    _host->cancel(found->second.relayTimer);
                    _host->cancel(found->second.failTimer);
                    found->second.failTimer = 0;
                }
            }
            out.push_back({LDSConnectionEvent::Kind::Up, peerID, participantID, event.displayName});
            linked.push_back(participantID);
            break;
        }
        case LDSLinkEvent::Kind::Message:
            onMessage(participantID, event, out);
            break;
        case LDSLinkEvent::Kind::RelayBound:
            // Reported in turn, after what came before it.
            emit(std::move(out));
            // A moved-from vector has no specified content, so it is emptied before it collects
            // further events.
            out.clear();
            relayBound(participantID, event.key, event.data);
            break;
        case LDSLinkEvent::Kind::Down: {
            std::lock_guard guard(_lock);
            // The player may be held under another key by now. The end of this link must then not
            // mark the player as unlinked, though the session still hears of it.
            if (auto found = _participants.find(participantID);
                found != _participants.end() && found->second.key == event.key)
                found->second.linked = false;
            out.push_back({LDSConnectionEvent::Kind::Down, peerID, participantID, event.displayName});
            break;
        }
        }
    }
    // Introductions go after the session has heard of the link, and after any data the peer sent before.
    emit(std::move(out));
    if (_meshing)
        for (const std::string& participantID : linked)
            introduce(participantID);
}

// Takes introductions and drops for the connection itself and adds everything else to `out` for
// the session. Without meshing, or on another channel, messages of these two kinds count as
// session data too.
void LDConnection::onMessage(const std::string& participantID, const LDSLinkEvent& event,
                             std::vector<LDSConnectionEvent>& out) {
    LDSMessageReader reader(event.data);
    std::optional<LDSMessageKind> kind = reader.kind();
    if (_meshing && event.channel == LDSReliableChannel && kind == LDSMessageKind::Introduction) {
        std::optional<std::string> introduced = reader.text();
        std::optional<std::string> data = reader.text();
        // The token that the pair shares; without one, the introducer's own.
        std::optional<std::string> named = reader.text();
        // An introduction that lacks a name or data is ignored, as is one that names this player,
        // who must not link with itself.
        if (!introduced || !data || *introduced == _participantID.value_or(""))
            return;
        std::string token;
        {
            std::lock_guard guard(_lock);
            auto found = _participants.find(participantID);
            if (found == _participants.end())
                return;
            // A member who is linked or linking keeps the token it was connected with.
            auto known = _participants.find(*introduced);
            // Repeated introductions of the same pair end here, so several members may introduce
            // one player without restarting the attempt.
            if (known != _participants.end() && (known->second.linked || known->second.failTimer))
                return;
            // Nor can a member add players without end.
            if (known == _participants.end() && _participants.size() >= kMaximumIntroducedPlayers)
                return;
            token = named ? *named : found->second.token;
        }
        connectOne(*introduced, SysData::fromString(*data), token);
        return;
    }
    // A drop is carried out here but not passed on, since the sender has told each of its linked
    // members; so it cannot circulate. A name that is not known changes nothing, and the message
    // is still consumed.
    if (_meshing && event.channel == LDSReliableChannel && kind == LDSMessageKind::Drop) {
        std::optional<std::string> dropped = reader.text();
        std::optional<LDSPublicKey> key;
        {
            std::lock_guard guard(_lock);
            if (auto found = dropped ? _participants.find(*dropped) : _participants.end();
                found != _participants.end()) {
                key = found->second.key;
                _dropped.insert(*key);
                _host->cancel(found->second.failTimer);
                found->second.failTimer = 0;
            }
        }
        if (key)
            _host->disconnect(*key);
        return;
    }
    LDSConnectionEvent message{LDSConnectionEvent::Kind::Message, LDSPeerIDForKey(event.key), participantID};
    message.channel = event.channel;
    message.data = event.data;
    out.push_back(std::move(message));
}

// With B and C linked here and D joining, D is told of B and of C, and B and C are each told of D:
// two messages for each member already linked. The first player to link causes none.
void LDConnection::introduce(const std::string& participantID) {
    std::vector<std::pair<LDSPublicKey, std::vector<std::uint8_t>>> messages;
    {
        std::lock_guard guard(_lock);
        auto joined = _participants.find(participantID);
        if (joined == _participants.end() || !joined->second.linked)
            return;
        // Members who joined by another search hold another token with this device: the pair is held to the
        // token of the one who joined now, which both sides are told.
        const std::string& token = joined->second.token;
        // This message is the same for all older members, so it is built once and copied.
        auto aboutJoined = LDSMessageWriter(LDSMessageKind::Introduction)
                               .text(participantID)
                               .text(joined->second.data.view())
                               .text(token)
                               .result();
        for (const auto& [name, other] : _participants) {
            if (name == participantID || !other.linked)
                continue;
            messages.emplace_back(
                joined->second.key,
                LDSMessageWriter(LDSMessageKind::Introduction).text(name).text(other.data.view()).text(token).result());
            messages.emplace_back(other.key, aboutJoined);
        }
    }
    // Keys and messages were copied above, so sending needs neither the lock nor the participants.
    for (const auto& [key, message] : messages)
        sendControl(key, message);
}

} // namespace ludora
