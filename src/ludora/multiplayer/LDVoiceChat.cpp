/*
 * Puts a player-based face on a voice session that knows only peers. Calls go down to the
 * LDVoiceChatSession made in the constructor, and its state updates come back through the delegate
 * to the game's handler. The match session's connection translates identifiers both ways and is
 * fetched anew for each translation. Only the handler needs the lock, as the two session pointers
 * are const.
 */
#include "ludora/multiplayer/LDVoiceChat.h"

#include "ludora/core/LDLog.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/peer/LDConnection.h"

namespace ludora {

// The voice session's initialiser reads _ldSession, not the moved-from argument, so _ldSession
// must stay declared first in the class.
LDVoiceChat::LDVoiceChat(std::string name, Ref<LDSession> session)
    : _ldSession(std::move(session))
    , _ldVoiceChatSession(make<LDVoiceChatSession>(_ldSession ? _ldSession->privateImpl() : nullptr, std::move(name))) {
}

// The delegate is held weakly: this object owns the voice session, and a strong reference back
// would keep both alive.
void LDVoiceChat::didConstruct() {
    _ldVoiceChatSession->setDelegate(WeakRef<LDVoiceChatSessionDelegate>(self<LDVoiceChat>()));
}

// The voice session can outlive this object, since ldVoiceChatSession() hands out references to
// it.
LDVoiceChat::~LDVoiceChat() {
    _ldVoiceChatSession->setDelegate({});
}

void LDVoiceChat::start() {
    _ldVoiceChatSession->startSession();
}

void LDVoiceChat::stop() {
    _ldVoiceChatSession->stopSession();
}

std::string LDVoiceChat::name() const {
    return _ldVoiceChatSession->sessionName();
}

bool LDVoiceChat::isActive() const {
    return _ldVoiceChatSession->isActiveSession();
}

void LDVoiceChat::setActive(bool active) {
    _ldVoiceChatSession->setActiveSession(active);
}

float LDVoiceChat::volume() const {
    return _ldVoiceChatSession->sessionVolume();
}

void LDVoiceChat::setVolume(float volume) {
    _ldVoiceChatSession->setSessionVolume(volume);
}

void LDVoiceChat::setMuteForPlayer(bool mute, const std::string& playerID) {
    Ref<LDConnection> connection = _ldSession ? _ldSession->connection() : nullptr;
    std::string peer;
    // `peer` is filled by the conversion and used only when that succeeds.
    if (connection && connection->convertParticipantIDToPeerID(playerID, &peer))
        _ldVoiceChatSession->setMuteForPeer(mute, peer);
}

std::optional<std::string> LDVoiceChat::playerForPeer(const std::string& peerID) const {
    Ref<LDConnection> connection = _ldSession ? _ldSession->connection() : nullptr;
    std::string player;
    if (!connection || !connection->convertPeerIDToParticipantID(peerID, &player))
        return std::nullopt;
    return player;
}

std::vector<std::string> LDVoiceChat::playerIDs() const {
    // Order is kept but positions may shift: three peers with one unmapped give two players, so
    // don't match indexes against the peer list.
    std::vector<std::string> peers = _ldVoiceChatSession->peerList();
    std::vector<std::string> players;
    players.reserve(peers.size());
    for (const std::string& peer : peers) {
        if (auto player = playerForPeer(peer))
            players.push_back(*player);
        else
            LD_LOG(LDLogBitDefault, "Unable to convertPeerID to PlayerID");
    }
    return players;
}

// Returns a copy so that the handler runs outside the lock. The mutex isn't recursive, and a
// handler that set a new one would otherwise block itself.
LDVoiceChat::PlayerStateUpdateHandler LDVoiceChat::playerStateUpdateHandler() const {
    std::lock_guard guard(_handlerLock);
    return _playerStateUpdateHandler;
}

void LDVoiceChat::setPlayerStateUpdateHandler(PlayerStateUpdateHandler handler) {
    std::lock_guard guard(_handlerLock);
    _playerStateUpdateHandler = std::move(handler);
}

void LDVoiceChat::ldVoiceChatSessionStateUpdateForPeer(const Ref<LDVoiceChatSession>&, std::uint32_t state,
                                                       const std::string& peerID) {
    // A copy, so the game may replace the handler while this one runs.
    PlayerStateUpdateHandler handler = playerStateUpdateHandler();
    if (!handler)
        return;
    // An update for a peer that maps to no player is dropped without a log entry.
    if (auto player = playerForPeer(peerID))
        handler(*player, state);
}

} // namespace ludora
