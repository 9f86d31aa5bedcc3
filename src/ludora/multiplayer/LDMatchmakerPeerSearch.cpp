// The matchmaker's peer-to-peer search: this device's connection data, the
// matched peers, the agreed version, and the hand-over of the connecting match.

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchmakerSearch.h"
#include "ludora/players/LDLocalPlayer.h"

#include <algorithm>

namespace ludora {

namespace {

// A null dictionary, a lacking key and a null value all give nullptr, so look-ups can be chained:
// an entry without "client-data" simply yields no member of it.
const SysValue* memberOf(const SysDictionary* dictionary, const char* key) {
    if (!dictionary)
        return nullptr;
    auto found = dictionary->find(key);
    return found == dictionary->end() || found->second.isNull() ? nullptr : &found->second;
}

} // namespace

// Turns the service's entries into the peer library's dictionaries while adding up the players and
// finding the lowest version. Two entries, one with "num-players" 2 and one without the key, add 2
// + 1 = 3 to the total but give two peers.
LDMatchedPeers LDMatchedPeersFromEntries(const SysArray& entries, const std::optional<SysData>& sessionToken) {
    LDMatchedPeers matched;
    for (const auto& item : entries) {
        const SysDictionary* entry = item.dictionary();
        const SysValue* count = memberOf(entry, "num-players");
        matched.total += count ? count->int64Value() : 1;
        const SysValue* clientDataValue = memberOf(entry, "client-data");
        const SysDictionary* clientData = clientDataValue ? clientDataValue->dictionary() : nullptr;

        SysDictionary peer;
        bool missing = false;
        // Notes a gap instead of rejecting the peer, so one lacking value does not cost the match
        // a player.
        auto put = [&](const char* key, const SysValue* value) {
            if (value)
                peer[key] = *value;
            else
                missing = true;
        };
        put("peer-id", memberOf(entry, "player-id"));
        put("peer-blob", memberOf(clientData, "conn-blob"));
        put("peer-push-token", memberOf(clientData, "push-token"));
        put("peer-nat-type", memberOf(clientData, "nat-type"));
        put("peer-nat-ip", memberOf(clientData, "nat-ip"));
        // One token serves the whole answer; without it, each peer is marked as having missing
        // data.
        SysValue token(sessionToken);
        put("session-token", token.isNull() ? nullptr : &token);
        peer["num-players"] = count ? *count : SysValue(1);
        if (missing) {
            peer["missing-client-data"] = true;
            LD_LOG(LDLogBitMatch, "Match Response Reporting Partial Client Infomation");
        }
        // Added even when data is missing; the mark set above tells the receiver of the
        // dictionary.
        matched.peers.push_back(std::move(peer));

        const SysValue* version = memberOf(clientData, "match-version");
        // Only the low 8 bits count, so 258 reads as 2. A peer that names no version offers 0, and
        // as the minimum is taken, that one peer brings the whole match down to 0.
        auto offered = version ? static_cast<std::uint8_t>(version->int64Value() & 0xff) : std::uint8_t{0};
        matched.version = std::min(matched.version, offered);
    }
    return matched;
}

// A given error wins even if data came with it; null is returned only for data without an error.
Ref<SysError> LDConnectionDataFailure(const std::optional<SysData>& data, const Ref<SysError>& error) {
    if (error)
        return error;
    // Neither data nor error still ends the search, and must not read as success.
    return data ? nullptr : userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
}

// Runs three steps in order: load the settings, get this device's connection data, send the match
// request. Each step starts from the answer to the one before, and the search may be cancelled in
// between, so liveness is tested again each time. A cancelled search just stops here, because its
// request's answer ends it.
void LDMatchmaker::startPeerToPeerSearch(const Ref<Search>& search) {
    auto me = self<LDMatchmaker>();
    loadConnectivitySettingsWithCompletionHandler([me, search](const Ref<SysError>& error) {
        if (!search->isLive())
            return;
        if (error)
            return me->endSearch(search, 0, nullptr, std::nullopt, error);
        // Adding players reuses the running match, so the new peers connect into it; otherwise the
        // search makes a match of its own.
        search->match = search->currentMatch ? search->currentMatch : make<LDMatch>();
        // One more than the match's identifiers: a match that lists three players sends 4. Without
        // a current match the field is left as it was.
        if (search->currentMatch)
            search->dataRequest->connectedPeers =
                static_cast<std::int32_t>(search->currentMatch->playerIDs().size()) + 1;
        search->dataRequest->matchVersion = search->match->version();
        search->match->getLocalConnectionDataWithCompletionHandler(
            [me, search](const std::optional<SysData>& data, const Ref<SysError>& connectionError) {
                // The peer library answers on its own thread; the search lives on the main thread.
                SysQueue::main()->async(
                    [me, search, data, connectionError] { me->connectionDataArrived(search, data, connectionError); });
            });
    });
}

void LDMatchmaker::connectionDataArrived(const Ref<Search>& search, const std::optional<SysData>& data,
                                         const Ref<SysError>& error) {
    if (!search->isLive())
        return;
    if (Ref<SysError> failure = LDConnectionDataFailure(data, error))
        return endSearch(search, 0, nullptr, std::nullopt, failure);
    // The data has to be in the request before it is sent, since the other players' devices need
    // it to connect to this one.
    search->dataRequest->connectionData = data;
    search->dataRequest->send();
}

// Tells the present players, connects the new peers, passes on pushes, starts relays, and only
// then ends the search, so the handler receives a match that is already connecting.
void LDMatchmaker::peerToPeerSearchAnswered(const Ref<Search>& search) {
    const auto& request = *search->dataRequest;
    LDMatchedPeers matched = LDMatchedPeersFromEntries(request.matches.value_or(SysArray{}), request.sessionToken);
    // Held in a local reference because endSearch takes the match by reference and clears the
    // search's own before it calls the handler.
    Ref<LDMatch> match = search->match ? search->match : make<LDMatch>();
    if (search->combo) {
        LD_LOG(LDLogBitMatch, "Inviter. Combo matched %d players", matched.total);
        // After Play with nobody invited there is no current match to tell.
        if (const Ref<LDMatch>& current = search->currentMatch) {
            if (!current->playerIDs().empty()) {
                Ref<SysError> ignored; // the players learn of the new ones from the connections too
                current->sendInviteDataError(
                    LDInviteDataMessage::comboMatched(static_cast<std::int32_t>(matched.total)), &ignored);
            }
            // In a combo search with a current match, this is the very match the handler receives.
            // It arrives without a delegate, so its receiver has to set one to get callbacks.
            current->setDelegate(WeakRef<LDMatchDelegate>());
        }
    } else {
        LD_LOG(LDLogBitMatch, "Velmix matched %d players", matched.total);
    }
    match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket(matched.peers, matched.version,
                                                                      request.sessionToken, request.rvxTicket);
    if (request.relayPushes)
        for (const auto& push : *request.relayPushes)
            if (const SysDictionary* dictionary = push.dictionary())
                match->relayPush(*dictionary);
    auto preferences = LDPreferences::sharedPreferences();
    if (preferences->preemptiveRelay() && request.matches) {
        // Forcing widens the choice from entries marked "relay" to all that have a string
        // identifier. It has no effect here unless preemptive relay is on as well.
        const bool everyEntry = preferences->forceRelay();
        // Both devices of a pair can run this loop, and the comparison goes by bytes. Between "A1"
        // and "B2", the device of "A1" starts the relay and the device of "B2" does not, so it is
        // not started twice.
        const std::string localID = LDLocalPlayer::localPlayer()->playerID().value_or("");
        for (const auto& item : *request.matches) {
            const SysDictionary* entry = item.dictionary();
            const SysValue* relay = memberOf(entry, "relay");
            const SysValue* playerID = memberOf(entry, "player-id");
            if (!playerID || !playerID->string() || !(everyEntry || (relay && relay->boolValue())))
                continue;
            // Only the side whose identifier sorts first starts the relay of a pair.
            if (localID < *playerID->string())
                match->preemptRelay(*playerID->string());
        }
    }
    // Reports the sum of "num-players", which can be larger than the number of peers.
    endSearch(search, matched.total, match, std::nullopt, nullptr);
}

} // namespace ludora
