// Connecting to peers, and inviting back the only opponent of a match who left.

#include "ludora/multiplayer/LDMatch.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/multiplayer/requests/LDReconnectInvitationSendRequest.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"

#include <algorithm>

namespace ludora {

namespace {

// Gives null when the key is absent, so a caller tests the pointer before using it. What comes
// back refers to the dictionary's own entry, so the dictionary must outlive it.
const std::string* textIn(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.string();
}

const SysData* dataIn(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.data();
}

/// How many players a peer dictionary stands for: its "num-players", or 1 when that is absent or not positive.
std::uint32_t playersOf(const SysDictionary& peer) {
    // A "num-players" of 4 gives 4, while a missing entry, 0 or -3 gives 1.
    auto found = peer.find(LDMatchNumPlayersKey);
    std::int64_t count = found == peer.end() ? 0 : found->second.int64Value();
    // The clamp comes before the narrowing cast: 5000000000 becomes UINT32_MAX, where a bare cast
    // would keep the low 32 bits and give 705032704.
    return count > 0 ? static_cast<std::uint32_t>(std::min<std::int64_t>(count, UINT32_MAX)) : 1;
}

} // namespace

// Wraps the caller's handler so that a fetched blob is also kept as the match's self blob, which
// connectToPeersWithDictionariesVersionSessionTokenRvxTicket reads later. The match is captured
// weakly: the handler still gets its answer when the match has gone.
void LDMatch::getLocalConnectionDataWithCompletionHandler(ConnectionDataHandler handler) {
    WeakRef<LDMatch> weak = weakSelf<LDMatch>();
    _connection->getLocalConnectionDataWithCompletionHandler(
        [weak, handler = std::move(handler)](std::optional<SysData> data, Ref<SysError> error) {
            // This has to come before the handler call, which moves the data away. A failed fetch
            // leaves the earlier self blob in place.
            if (auto match = weak.lock(); match && data)
                match->setSelfBlob(data);
            if (handler)
                handler(std::move(data), std::move(error));
        });
}

// Opens a player's record ahead of the connection so that the session token is already there.
// Connecting later merges the peer dictionary into this same record, and peerDidChangeState takes
// the token from it for a re-invite.
void LDMatch::preLoadInviterSessionToken(const std::string& playerID, const std::optional<SysData>& sessionToken) {
    std::lock_guard guard(_lock);
    // An existing record wins, even one without a token, so a late call cannot replace what a
    // connection has stored.
    if (_playerEventQueues.count(playerID))
        return;
    // The record is made even without a token; queueDataForPlayer and sendDataFromPlayer drop data
    // of players who have no record.
    LDMatchEventQueue& record = _playerEventQueues[playerID];
    if (sessionToken)
        record.connectionInfo[LDMatchSessionTokenKey] = *sessionToken;
}

// Settles the version, merges each usable peer dictionary into that player's record, raises the
// expected count, and then hands all the blobs to the connection in one call. It serves first
// connections and also a re-invited player's return through reinviteeAcceptedNotification.
void LDMatch::connectToPeersWithDictionariesVersionSessionTokenRvxTicket(const std::vector<SysDictionary>& peers,
                                                                         std::uint8_t version,
                                                                         const std::optional<SysData>& sessionToken,
                                                                         const std::optional<SysData>& rvxTicket) {
    // The version can only go down here: a match at 2 given 1 announces 1 and drops to 1, while a
    // match at 1 given 2 stays at 1.
    if (this->version() > version) {
        sendVersionData(SysData(std::vector<std::uint8_t>{version}));
        setVersion(version);
    }
    std::optional<SysData> blob = selfBlob();
    SysData selfNatIP = LDConnection::externalAddressForSelfConnectionData(blob);
    std::map<std::string, SysData> participants;
    std::uint32_t expecting = 0;
    for (const SysDictionary& peer : peers) {
        const std::string* peerID = textIn(peer, LDMatchPeerIDKey);
        const SysData* peerBlob = dataIn(peer, LDMatchPeerBlobKey);
        if (!peerID || !peerBlob) {
            // The matchmaker and a short accepted notice can give such entries; nobody could link with them.
            LD_LOG(LDLogBitMatch, "peer dictionary without peer-id or peer-blob left out: %@",
                   LDDescriptionHidingSecrets(SysValue(peer)));
            continue;
        }
        participants[*peerID] = *peerBlob;
        // Held for one entry at a time and released before the connection is called below.
        std::lock_guard guard(_lock);
        // A returning player must lose the departed mark, or peerDidChangeState would ignore the
        // next disconnection as one already reported.
        _departedPlayers.erase(*peerID);
        LDMatchEventQueue& record = _playerEventQueues[*peerID];
        // Entries are merged over the record, so a preloaded session token survives unless the
        // peer brings its own. The match's own values are written afterwards and so replace
        // whatever the peer sent under those keys.
        for (const auto& [key, value] : peer)
            record.connectionInfo[key] = value;
        if (blob)
            record.connectionInfo[LDMatchSelfBlobKey] = *blob;
        record.connectionInfo[LDMatchSelfNatIPKey] = selfNatIP;
        record.connectionInfo[LDMatchVersionKey] = version;
        std::uint32_t count = playersOf(peer);
        // Saturates instead of wrapping: with 4294967290 expected and 10 more, the limit
        // UINT32_MAX - 10 is 4294967285, so the total becomes UINT32_MAX and not 4.
        _expectedPlayerCount = _expectedPlayerCount > UINT32_MAX - count ? UINT32_MAX : _expectedPlayerCount + count;
        expecting = _expectedPlayerCount;
    }
    // Token and ticket are entered when given; otherwise their keys stay absent.
    SysDictionary sessionInfo;
    if (sessionToken)
        sessionInfo[LDSSessionTokenData] = *sessionToken;
    if (rvxTicket)
        sessionInfo[LDSSessionTicketData] = *rvxTicket;
    _connection->connectParticipantsWithConnectionDataWithSessionInfo(participants, sessionInfo);
    // The session is made on the first connection and kept, so a reconnecting player joins the
    // existing one. It refers back to the match weakly, which avoids an ownership cycle.
    if (!session())
        setSession(make<LDSession>(_connection, WeakRef<LDSessionDelegate>(self<LDMatch>())));
    // Zero here means that no entry was usable; the standing total is fetched just for the log
    // line.
    if (!expecting)
        expecting = expectedPlayerCount();
    LD_LOG(LDLogBitMatch, "connecting to peers, expecting: %d", expecting);
}

// Raises the expected count by the players reported: with 1 expected, a count of 3 gives 4. The
// total is copied under the lock so that the log shows the value this call produced.
void LDMatch::inviteeComboMatched(std::int32_t count) {
    std::uint32_t expecting = 0;
    {
        std::lock_guard guard(_lock);
        // A signed count from a peer: a negative one would wrap the unsigned total.
        if (count >= 0)
            _expectedPlayerCount += static_cast<std::uint32_t>(count);
        expecting = _expectedPlayerCount;
    }
    LD_LOG(LDLogBitMatch, "Invitee. Combo matched %d players, expecting: %d", count, expecting);
}

// Works through a chain of conditions, and a failed one ends the attempt: the player loads, a push
// token is known, a game delegate is set, and that delegate answers yes. The match is held weakly
// throughout, so a pending load does not keep it alive.
void LDMatch::conditionallyReinvitePlayerSessionToken(const std::optional<std::string>& playerID,
                                                      const std::optional<SysData>& sessionToken) {
    if (!playerID)
        return;
    WeakRef<LDMatch> weak = weakSelf<LDMatch>();
    std::string wanted = *playerID;
    // Loads start on the main thread; the state change that gets here runs on the session's.
    SysQueue::main()->async([weak, wanted, sessionToken] {
        // Saves the load when the match went away while the block was waiting.
        if (!weak.lock())
            return;
        LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
            {wanted}, 1,
            [weak, wanted, sessionToken](const std::optional<std::vector<Ref<LDPlayer>>>& players,
                                         const Ref<SysError>& error) {
                Ref<LDMatch> match = weak.lock();
                if (!match)
                    return;
                if (!players || players->empty()) {
                    LD_LOG(LDLogBitMatch, "failed to load players in existing match with error %@", error);
                    return;
                }
                // Exactly one player with the requested ID is accepted, so an invitation cannot go
                // to somebody else.
                if (players->size() > 1 || !players->front() || players->front()->playerID() != wanted)
                    return;
                // A local copy of the map, which keeps the iterator into it valid until the token
                // is used below.
                auto tokens = match->playerPushTokens();
                auto token = tokens.find(wanted);
                // Kept until the end of the block, so that setDelegate waits for the question to
                // finish before it replaces the delegate.
                std::optional<Delivery> delivery;
                Ref<LDMatchDelegate> game = match->delegateForDelivery(delivery);
                if (token == tokens.end() || !game)
                    return;
                std::optional<bool> reinvite = game->matchShouldReinvitePlayer(match, wanted);
                // No answer, which is the default in LDMatchDelegate, means no invitation; a game
                // has to return true explicitly to have one sent.
                if (!reinvite)
                    return;
                if (!*reinvite) {
                    LD_LOG(LDLogBitMatch, "Player %@ disconnected: do not reinvite...", wanted);
                    return;
                }
                match->sendReinviteForPlayer(players->front(), token->second, sessionToken);
            });
    });
}

// Fetches current connection data first, since the invited player needs it to link back, and then
// sends the request. The player is remembered as re-invited once the response carries no error, so
// a failed request leaves no trace in the match.
void LDMatch::sendReinviteForPlayer(const Ref<LDPlayer>& player, const SysData& pushToken,
                                    const std::optional<SysData>& sessionToken) {
    std::string message = LDLocalizedString("GAME_RECONNECT_MESSAGE");
    WeakRef<LDMatch> weak = weakSelf<LDMatch>();
    getLocalConnectionDataWithCompletionHandler(
        [weak, player, pushToken, sessionToken, message](std::optional<SysData> data, Ref<SysError> error) {
            if (!weak.lock())
                return;
            // Data that arrives together with an error is not used either.
            if (!data || error) {
                LD_LOG(LDLogBitMatch, "error getLocalConnectionData for re-invite = %@", error);
                return;
            }
            auto request = make<LDReconnectInvitationSendRequest>();
            request->player = player;
            request->message = message;
            request->connectionData = data;
            request->pushToken = pushToken;
            request->sessionToken = sessionToken;
            // The block is stored on the request, so a strong reference to the request inside it
            // would form a cycle.
            WeakRef<LDReconnectInvitationSendRequest> sent = request;
            request->setCompletionBlock([weak, sent, player](const Ref<LDResponse>& response) {
                Ref<LDMatch> match = weak.lock();
                if (!match)
                    return;
                if (response->error) {
                    LD_LOG(LDLogBitMatch, "error sending re-invite = %@", response->error);
                    return;
                }
                auto request = sent.lock();
                LD_LOG(LDLogBitMatch, "re-invite request sent == [%@]...", request);
                {
                    // The player is entered before the observers are installed, because both
                    // notification handlers ignore anyone who is not in this list.
                    std::lock_guard guard(match->_reinviteLock);
                    auto same = [&](const Ref<LDPlayer>& other) {
                        return other->playerID() == player->playerID();
                    };
                    // One entry per player ID, so the single erase on a refusal or a reconnection
                    // removes the player completely.
                    if (std::none_of(match->_reinvitedPlayers.begin(), match->_reinvitedPlayers.end(), same))
                        match->_reinvitedPlayers.push_back(player);
                }
                match->observeReinviteAnswers();
            });
            request->send();
        });
}

// Listens for both possible answers. The two subscriptions are made and cancelled together, so
// testing the accepted one covers both, and a second re-invite does not register twice.
void LDMatch::observeReinviteAnswers() {
    if (_acceptedSubscription.isActive())
        return;
    WeakRef<LDMatch> weak = weakSelf<LDMatch>();
    const SysObject* localPlayer = LDLocalPlayer::localPlayer().get();
    auto& center = SysNotificationCenter::defaultCenter();
    _acceptedSubscription =
        center.addObserver(LDAcceptGameInviteNotification, localPlayer, [weak](const SysNotification& notice) {
            if (auto match = weak.lock())
                match->reinviteeAcceptedNotification(notice);
        });
    _declinedSubscription =
        center.addObserver(LDDeclineGameInviteNotification, localPlayer, [weak](const SysNotification& notice) {
            if (auto match = weak.lock())
                match->reinviteeDeclinedNotification(notice);
        });
}

// Takes _reinviteLock for the lookup and releases it on return, so the list may change before the
// caller acts on the answer.
bool LDMatch::isReinvited(const std::string& playerID) const {
    std::lock_guard guard(_reinviteLock);
    return std::any_of(_reinvitedPlayers.begin(), _reinvitedPlayers.end(),
                       [&](const Ref<LDPlayer>& player) { return player->playerID() == playerID; });
}

// Turns the notice into a single peer dictionary and connects it like any other peer. The player
// stays in the re-invited list until the connection is up, when conditionallyRelaunchPlayer takes
// the entry out.
void LDMatch::reinviteeAcceptedNotification(const SysNotification& notice) {
    const SysDictionary& info = notice.userInfo;
    const std::string* player = textIn(info, LDMatchNoticePlayerKey);
    if (!player || !isReinvited(*player)) {
        // The answer to some other invitation: not this match's business.
        LD_LOG(LDLogBitMatch, "ignoring an accepted invitation of player %@, who was not re-invited",
               player ? *player : std::string("(null)"));
        return;
    }
    LD_LOG(LDLogBitMatch, "reinviteeAcceptedNotification: player %@ would like to reconnect to this  match...",
           *player);
    SysDictionary peer;
    // The order matters, because copying stops at the first missing or null value. A notice with
    // blob and push token but no NAT type yields those two and the ID, even if a NAT IP follows.
    // Without a blob just the ID is left, and connecting leaves such an entry out.
    const char* order[] = {LDMatchPeerBlobKey, LDMatchPeerPushTokenKey, LDMatchPeerNatTypeKey, LDMatchPeerNatIPKey,
                           LDMatchSessionTokenKey};
    peer[LDMatchPeerIDKey] = *player;
    for (const char* key : order) {
        auto found = info.find(key);
        if (found == info.end() || found->second.isNull())
            break;
        peer[key] = found->second;
    }
    // A notice without a version counts as 0, which brings a match at a higher version down to 0.
    auto found = info.find(LDMatchInviteVersionKey);
    auto version = static_cast<std::uint8_t>(found == info.end() ? 0 : found->second.uint64Value());
    // Read from the notice and not from the copied peer, so the token reaches the session even
    // when the copying above stopped early.
    const SysData* token = dataIn(info, LDMatchSessionTokenKey);
    const SysData* ticket = dataIn(info, LDMatchRvxTicketKey);
    connectToPeersWithDictionariesVersionSessionTokenRvxTicket({peer}, version,
                                                               token ? std::optional<SysData>(*token) : std::nullopt,
                                                               ticket ? std::optional<SysData>(*ticket) : std::nullopt);
    if (LDPreferences::sharedPreferences()->preemptiveRelay() && info.count(LDPushRelayTypeKey))
        relayPush(info);
    // The first answer from a re-invited player ends the listening; a later re-invite registers
    // again.
    _acceptedSubscription.cancel();
    _declinedSubscription.cancel();
}

// Ends the listening and forgets the player, so a later connection of that player does not trigger
// the message in conditionallyRelaunchPlayer.
void LDMatch::reinviteeDeclinedNotification(const SysNotification& notice) {
    const std::string* player = textIn(notice.userInfo, LDMatchNoticePlayerKey);
    if (!player || !isReinvited(*player)) {
        LD_LOG(LDLogBitMatch, "ignoring a declined invitation of player %@, who was not re-invited",
               player ? *player : std::string("(null)"));
        return;
    }
    LD_LOG(LDLogBitMatch, "reinviteeDeclinedNotification: player %@ has refused a reconnect to this match...", *player);
    _acceptedSubscription.cancel();
    _declinedSubscription.cancel();
    std::lock_guard guard(_reinviteLock);
    auto first = std::find_if(_reinvitedPlayers.begin(), _reinvitedPlayers.end(),
                              [&](const Ref<LDPlayer>& other) { return other->playerID() == *player; });
    // The lock was released after isReinvited, so the entry may already have been removed by
    // another thread.
    if (first != _reinvitedPlayers.end())
        _reinvitedPlayers.erase(first);
}

// Called when a player connects. The entry is erased on the way, so one re-invite leads to at most
// one done message, and ordinary connections pass through without effect.
void LDMatch::conditionallyRelaunchPlayer(const std::string& playerID) {
    bool found = false;
    {
        std::lock_guard guard(_reinviteLock);
        auto player = std::find_if(_reinvitedPlayers.begin(), _reinvitedPlayers.end(),
                                   [&](const Ref<LDPlayer>& other) { return other->playerID() == playerID; });
        if (player != _reinvitedPlayers.end()) {
            _reinvitedPlayers.erase(player);
            found = true;
        }
    }
    // The flag carries the result out of the lock, so the message is sent without holding it.
    if (!found || !playerPushTokens().count(playerID))
        return;
    if (!sendInviteDataError(LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeDone), nullptr))
        LD_LOG(LDLogBitMatch, "Failed to re-launch player %@", playerID);
}

} // namespace ludora
