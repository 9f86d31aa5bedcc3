// Receiving: the dispatch by packet type, the per-player records, the states and the delegate calls.

#include "ludora/multiplayer/LDMatch.h"

#include "ludora/core/LDLog.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/LDUsageCounters.h"

#include <algorithm>

namespace ludora {

namespace {

// States other than connected and disconnected, such as one in between, map to unknown.
LDMatchPlayerState playerStateForPeerState(LDPeerConnectionState state) {
    switch (state) {
    case LDPeerStateConnected:
        return LDMatchPlayerStateConnected;
    case LDPeerStateDisconnected:
        return LDMatchPlayerStateDisconnected;
    default:
        return LDMatchPlayerStateUnknown;
    }
}

} // namespace

// Resolves the peer to a player and then chooses the route. At version 0 the data goes out raw; at
// other versions the packet type decides between a version change, the invite delegate and game
// data.
void LDMatch::receiveDataFromPeerInSessionContext(const SysData& data, const std::string& peerID, const Ref<LDSession>&,
                                                  void*) {
    std::optional<std::string> player = playerFromPeer(peerID);
    if (!player) {
        // Nobody may set the version or talk to the invite delegate without being a player of the match.
        LD_LOG(LDLogBitMatch, "Data from peer: %@ without player mapping", peerID);
        return;
    }
    LDMatchPacket packet(data);
    if (version() == 0) {
        // At version 0 a well-formed packet is merely logged as unexpected; delivery goes ahead
        // either way.
        if (packet.valid())
            LD_LOG(LDLogBitMatch, "packet version: %d, expecting version 0", packet.version());
        deliverRawData(packet.data(), *player);
        return;
    }
    // Above version 0 a packet that does not parse is dropped.
    if (!packet.valid())
        return;
    switch (packet.packetType()) {
    case LDMatchPacketTypeVersion:
        // Guards the read of the first byte below.
        if (packet.data().empty()) {
            LD_LOG(LDLogBitMatch, "empty version packet from player: %@", *player);
            return;
        }
        setVersion(packet.data().bytes[0]);
        return;
    case LDMatchPacketTypeInviteData: {
        // Invite data is not queued: without an invite delegate it is dropped.
        std::optional<Delivery> delivery;
        if (Ref<LDMatchDelegate> invite = delegateForDelivery(delivery, true))
            invite->matchDidReceiveDataFromPlayer(self<LDMatch>(), packet.data(), *player);
        return;
    }
    case LDMatchPacketTypeUnreliable:
        // The last argument is the difference between the two game types: without a game delegate,
        // reliable data is queued and unreliable data is lost.
        deliverGameData(packet.data(), *player, false);
        return;
    case LDMatchPacketTypeReliable:
        deliverGameData(packet.data(), *player, true);
        return;
    default:
        return;
    }
}

// Prefers the game delegate, then the invite delegate, then the player's queue. Raw data has no
// reliable or unreliable mark, so none is discarded for want of a delegate.
void LDMatch::deliverRawData(const SysData& data, const std::string& playerID) {
    std::optional<Delivery> delivery;
    Ref<LDMatchDelegate> invite;
    {
        // queueDataForPlayer and other helpers take this lock again while it is held, so it has to
        // stay a recursive one.
        std::lock_guard guard(_lock);
        if (!_delegate.lock()) {
            invite = delegateForDelivery(delivery, true);
            if (!invite) {
                // Queued in the same hold as the test, so a delegate set meanwhile finds it.
                LD_LOG(LDLogBitMatch, "Queuing data for player; %@ (no delegate)", playerID);
                queueDataForPlayer(data, playerID);
                return;
            }
        }
    }
    // Both calls run after the lock is released. The game route may still queue the data if the
    // player is not ready yet.
    if (invite)
        invite->matchDidReceiveDataFromPlayer(self<LDMatch>(), data, playerID);
    else
        sendDataFromPlayer(data, playerID);
}

// Decides what happens without a game delegate; with one, sendDataFromPlayer makes the final
// choice between delivering and queuing. The invite delegate is not tried for this data.
void LDMatch::deliverGameData(const SysData& data, const std::string& playerID, bool reliable) {
    {
        std::lock_guard guard(_lock);
        if (!_delegate.lock()) {
            if (reliable)
                queueDataForPlayer(data, playerID);
            return;
        }
    }
    sendDataFromPlayer(data, playerID);
}

// The last gate before the game. Data passes straight through once sendQueuedPacketsForPlayer has
// set okToSend; until then it joins the queue, so the game hears of the connection and gets the
// older data first.
void LDMatch::sendDataFromPlayer(const SysData& data, const std::string& playerID) {
    std::optional<Delivery> delivery;
    Ref<LDMatchDelegate> game;
    {
        std::lock_guard guard(_lock);
        auto found = _playerEventQueues.find(playerID);
        if (found == _playerEventQueues.end())
            return;
        // Read again because the delegate may have been cleared since the caller's test. In that
        // case unreliable data is queued too, as the distinction is no longer known here.
        game = _delegate.lock();
        if (!found->second.okToSend || !game) {
            LD_LOG(LDLogBitMatch, "Queuing data for player: %@ (not ready)", playerID);
            found->second.events.push_back(data);
            return;
        }
        // Registered in the same hold of the lock in which the delegate was chosen, so setDelegate
        // cannot swap the delegate between the two steps without waiting for this call.
        delivery.emplace(self<LDMatch>());
    }
    game->matchDidReceiveDataFromPlayer(self<LDMatch>(), data, playerID);
}

// Looks the player up without creating a record, so stray data cannot bring back a player who has
// left.
void LDMatch::queueDataForPlayer(const SysData& data, const std::string& playerID) {
    std::lock_guard guard(_lock);
    auto found = _playerEventQueues.find(playerID);
    if (found != _playerEventQueues.end())
        found->second.events.push_back(data);
}

// Empties a player's queue into the game delegate and then opens the direct route. Callers report
// the connected state first, so the game knows the player before any data arrives.
void LDMatch::sendQueuedPacketsForPlayer(const std::string& playerID) {
    // Declared before the guard and therefore destroyed after it, so the delivery ends once this
    // function has let go of the lock.
    std::optional<Delivery> delivery;
    std::lock_guard guard(_lock);
    auto found = _playerEventQueues.find(playerID);
    if (found == _playerEventQueues.end())
        return;
    Ref<LDMatchDelegate> game = delegateForDelivery(delivery);
    if (!game)
        return; // the data waits for the next delegate
    Ref<LDMatch> me = self<LDMatch>();
    // Handed over under the lock, so data arriving meanwhile queues behind and order holds.
    std::vector<SysData> events = std::move(found->second.events);
    found->second.events.clear();
    for (const SysData& data : events) {
        LD_LOG(LDLogBitMatch, "Calling delegate with saved peer data");
        game->matchDidReceiveDataFromPlayer(me, data, playerID);
    }
    // The delegate may have changed the records; look the player up again.
    found = _playerEventQueues.find(playerID);
    // Set after the saved data has gone out; set earlier, it would let new data overtake the
    // queue.
    if (found != _playerEventQueues.end())
        found->second.okToSend = true;
    // Taken while _lock is held. Code that needs both locks has to keep this order, or two threads
    // could block each other.
    std::lock_guard opponents(_opponentLock);
    // A player who reconnects is already listed and is not added twice.
    if (std::find(_opponentIDs.begin(), _opponentIDs.end(), playerID) == _opponentIDs.end())
        _opponentIDs.push_back(playerID);
}

// Swaps the delegate, waits for running calls to the old one, and then replays what was held back:
// for each player the deferred state, then the queued data, and last the players who left unheard.
// Clearing the delegate stops after the wait.
void LDMatch::setDelegate(WeakRef<LDMatchDelegate> delegate) {
    Ref<LDMatchDelegate> game = delegate.lock();
    {
        // Calls that chose the old delegate end before the game hears that it is replaced or cleared.
        std::unique_lock guard(_lock);
        // The swap precedes the wait, so a call that picks its delegate from here on gets the new
        // one.
        _delegate = std::move(delegate);
        waitForDeliveriesElsewhere(guard);
    }
    LD_LOG(LDLogBitMatch, "delegate set: %@", game ? static_cast<const void*>(game.get()) : nullptr);
    if (!game)
        return;
    // A callback may release the caller's last reference to the match, so it is kept alive through
    // the replay.
    Ref<LDMatch> keep = self<LDMatch>();
    for (const std::string& player : playerIDs()) {
        std::int32_t deferred = 0, state = 0;
        {
            // Both values are copied out because the state callback must run without this lock,
            // and it erases the record when the player is disconnected.
            std::lock_guard guard(_lock);
            auto found = _playerEventQueues.find(player);
            if (found == _playerEventQueues.end())
                continue;
            deferred = found->second.deferedPlayerState;
            state = found->second.playerState;
        }
        if (deferred != 0)
            sendStateCallbackForPlayerState(player, static_cast<LDMatchPlayerState>(deferred));
        // Tested apart from the deferred state: a connection already told to the invite delegate
        // has nothing deferred, yet its queued data still has to reach the game.
        if (state == LDMatchPlayerStateConnected)
            sendQueuedPacketsForPlayer(player);
    }
    // Players who left before anyone could hear it are reported now, so that the expected count can reach 0.
    std::vector<std::string> departed;
    {
        std::lock_guard guard(_lock);
        // IDs are collected first, because reporting a departure erases the record and would break
        // this iteration. Departures reported in the loop above are already erased, so they are
        // not reported twice.
        for (const auto& [id, record] : _playerEventQueues)
            if (record.playerState == LDMatchPlayerStateDisconnected &&
                record.deferedPlayerState == LDMatchPlayerStateDisconnected)
                departed.push_back(id);
    }
    for (const std::string& player : departed)
        sendStateCallbackForPlayerState(player, LDMatchPlayerStateDisconnected);
}

void LDMatch::sessionPeerDidChangeState(const Ref<LDSession>&, const std::string& peerID, LDPeerConnectionState state) {
    LD_LOG(LDLogBitMatch, "received state: %d for peer: %@", state, peerID);
    peerDidChangeState(peerID, playerStateForPeerState(state));
}

// Records the new state under the lock and picks who hears it: the game delegate, else the invite
// delegate, else nobody for now and the state is deferred. Version notice, queued data and
// re-invite follow outside the lock.
void LDMatch::peerDidChangeState(const std::string& peerID, LDMatchPlayerState state) {
    std::optional<std::string> mapped = playerFromPeer(peerID);
    if (!mapped) {
        LD_LOG(LDLogBitMatch, "state: %d from peer: %@ with no mapping", state, peerID);
        return;
    }
    const std::string& player = *mapped;
    std::int64_t recordedVersion = 0;
    std::optional<SysData> sessionToken;
    // Held to the end: the state, the queued data and the re-invite all belong to this one delivery.
    std::optional<Delivery> delivery;
    Ref<LDMatchDelegate> game, invite;
    {
        std::lock_guard guard(_lock);
        // The record of a departed player is gone, so without this test a repeated disconnection
        // would create a fresh one below and be reported again.
        if (state == LDMatchPlayerStateDisconnected && _departedPlayers.count(player)) {
            LD_LOG(LDLogBitMatch, "player: %@ has already left", player);
            return;
        }
        if (state == LDMatchPlayerStateConnected)
            _departedPlayers.erase(player);
        // Version and token are copied out now, because reporting a disconnection erases the
        // record before the re-invite needs the token.
        LDMatchEventQueue& record = _playerEventQueues[player];
        if (auto found = record.connectionInfo.find(LDMatchVersionKey); found != record.connectionInfo.end())
            recordedVersion = found->second.int64Value();
        if (auto found = record.connectionInfo.find(LDMatchSessionTokenKey);
            found != record.connectionInfo.end() && found->second.data())
            sessionToken = *found->second.data();
        // A repeated state ends here, before it reaches a counter or a delegate.
        if (record.playerState == state)
            return;
        record.playerState = state;
        game = delegateForDelivery(delivery);
        if (!game) {
            invite = delegateForDelivery(delivery, true);
            if (!invite) // deferred in the same hold as the test, so a delegate set meanwhile finds it
                deferStateCallbackForPlayerState(player, state);
        }
    }
    // Tells a peer who was recorded at a higher version: recorded at 2 with the match now at 1,
    // the byte 1 is sent. With no recorded version the value is 0 and nothing goes out.
    if (state == LDMatchPlayerStateConnected && version() < recordedVersion)
        sendVersionDataToPeer(SysData(std::vector<std::uint8_t>{version()}), peerID);
    LDUsageCounters::increment(state == LDMatchPlayerStateConnected ? "match.connect" : "match.disconnect");
    if (!game) {
        if (invite) {
            // sendStateCallbackForPlayerState is not used on this route, so the expected count and
            // the record are updated here.
            updateStateForPlayerState(player, state);
            invite->matchPlayerDidChangeState(self<LDMatch>(), player, state);
        }
        return;
    }
    Ref<LDMatch> keep = self<LDMatch>();
    // Taken before the state callback, which erases the record of a leaving player; the re-invite
    // test below needs the list as it was with that player in it.
    std::vector<std::string> others = allIDs();
    if (_localPlayerID)
        others.erase(std::remove(others.begin(), others.end(), *_localPlayerID), others.end());
    sendStateCallbackForPlayerState(player, state);
    if (state == LDMatchPlayerStateConnected) {
        // Follows the state callback and precedes the queued data, so the game already knows that
        // the player is back.
        conditionallyRelaunchPlayer(player);
        sendQueuedPacketsForPlayer(player);
    } else if (state == LDMatchPlayerStateDisconnected && opponentIDs().size() < 2 && others.size() == 1 &&
               others.front() == player) {
        // Reached when the leaving player was the sole other one: with A and B in the match, A
        // leaving causes no re-invite; with A alone, it does.
        conditionallyReinvitePlayerSessionToken(player, sessionToken);
    }
}

// Updates the bookkeeping before the call, so a delegate that asks for the expected count sees
// this player already taken off. The update happens even if the delegate has gone meanwhile.
void LDMatch::sendStateCallbackForPlayerState(const std::string& playerID, LDMatchPlayerState state) {
    updateStateForPlayerState(playerID, state);
    LD_LOG(LDLogBitMatch, "sending state: %d for player: %@", state, playerID);
    std::optional<Delivery> delivery;
    if (Ref<LDMatchDelegate> game = delegateForDelivery(delivery))
        game->matchPlayerDidChangeState(self<LDMatch>(), playerID, state);
}

// Takes a player off the expected count once per record. With 2 expected, a connection gives 1 and
// that player's later disconnection leaves it at 1. Someone who disconnects without having
// connected is taken off too, so the count can still reach 0.
void LDMatch::updateStateForPlayerState(const std::string& playerID, LDMatchPlayerState state) {
    std::lock_guard guard(_lock);
    auto found = _playerEventQueues.find(playerID);
    if (found != _playerEventQueues.end() && !found->second.counted) {
        // The count is unsigned, so a decrement at 0 would wrap to its maximum.
        if (_expectedPlayerCount > 0)
            --_expectedPlayerCount;
        found->second.counted = true;
    }
    if (state == LDMatchPlayerStateDisconnected && found != _playerEventQueues.end()) {
        // Data still queued goes with the record. A return starts a new record with counted unset,
        // matching the players that reconnecting adds to the expected count.
        _playerEventQueues.erase(found);
        _departedPlayers.insert(playerID);
    }
    LD_LOG(LDLogBitMatch, "expecting %d more", _expectedPlayerCount);
}

void LDMatch::deferStateCallbackForPlayerState(const std::string& playerID, LDMatchPlayerState state) {
    LD_LOG(LDLogBitMatch, "defering state: %d callback for player: %@", state, playerID);
    std::lock_guard guard(_lock);
    // Holds one state, the latest: a player who connects and leaves before a delegate is set is
    // later reported just as disconnected.
    _playerEventQueues[playerID].deferedPlayerState = state;
}

} // namespace ludora
