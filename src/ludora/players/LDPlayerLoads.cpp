// The loads of players: many by identifier, and each player's friends.

#include "ludora/core/LDErrors.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/requests/LDAcceptFriendRequestDataRequest.h"
#include "ludora/players/requests/LDDeclineFriendRequestDataRequest.h"
#include "ludora/players/requests/LDGetFriendIDsDataRequest.h"
#include "ludora/players/requests/LDGetProfilesRequest.h"

#include <map>
#include <set>

namespace ludora {

namespace {

using PlayerMap = std::map<std::string, Ref<LDPlayer>>;

/// One player per identifier, in order, the unknown player where the map has none; none for no identifiers.
std::optional<std::vector<Ref<LDPlayer>>> playersInOrder(const std::vector<std::string>& identifiers,
                                                         const PlayerMap& players) {
    if (identifiers.empty())
        return std::nullopt;
    std::vector<Ref<LDPlayer>> ordered;
    ordered.reserve(identifiers.size());
    // Repeats are kept and share one object: for "a", "b", "a" with only "a" in the map, the
    // result is A, the unknown player, A. The result thus always has as many entries as the
    // identifiers and can be matched to them by index.
    for (const auto& identifier : identifiers) {
        auto found = players.find(identifier);
        ordered.push_back(found != players.end() ? found->second : LDPlayer::unknownPlayer());
    }
    return ordered;
}

} // namespace

void LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(const std::vector<std::string>& identifiers,
                                                                        std::uint32_t pieces, PlayersHandler handler) {
    // The set drops repeats and sorts, so the request's order is not the caller's. The original
    // list is captured separately to restore order and repeats in the result.
    std::set<std::string> asked(identifiers.begin(), identifiers.end());
    // The two reserved identifiers stand for players built locally, so they are not sent to the
    // service.
    asked.erase(LDAnonymousPlayerID);
    asked.erase(LDUnknownPlayerID);
    if (asked.empty()) {
        if (handler)
            SysQueue::main()->async([identifiers, handler = std::move(handler)] {
                handler(playersInOrder(identifiers, {}),
                        userErrorForCodeUnderlyingError(LDErrorCode::InvalidParameter));
            });
        return;
    }
    // Flag 1 is always added, and flag 4 brings flag 2 with it: 2 becomes 3, and 4 becomes 5 and
    // then 7.
    pieces |= 1;
    if (pieces & 4)
        pieces |= 2;
    auto request = make<LDGetProfilesRequest>();
    request->playerIDs.assign(asked.begin(), asked.end());
    request->profilePieces = pieces;
    request->setCompletionBlock([identifiers, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        // What is read of the local player is read here, on the main thread, where its record may change.
        auto local = LDLocalPlayer::localPlayer();
        auto localID = local->playerID();
        // Building the players is left to a background queue to keep the main thread free. The
        // local player and its identifier are captured so that the block need not ask for them
        // there.
        SysQueue::global()->async([identifiers, handler, answer, local, localID] {
            PlayerMap players;
            // Entered before the records, so the check below skips any record with this
            // identifier. The caller then gets the local player object itself rather than a second
            // player over the same identity, and this answer does not update its record.
            if (localID)
                players[*localID] = local;
            if (const SysArray* records = answer->result.array())
                for (const auto& item : *records) {
                    auto record = item.object<LDPlayerInternal>();
                    // Records without an identifier cannot be matched to a request and are
                    // skipped. Of several with the same identifier, the first wins.
                    if (!record || !record->playerID || players.count(*record->playerID))
                        continue;
                    players[*record->playerID] = make<LDPlayer>(record);
                }
            // Written after the records, so a record that carried one of the reserved identifiers
            // could not take the place of these players.
            players[LDAnonymousPlayerID] = LDPlayer::anonymousPlayer();
            players[LDUnknownPlayerID] = LDPlayer::unknownPlayer();
            // An answer without records still gives a full list, with the unknown player for each
            // identifier not resolved locally. The handler receives it together with the answer's
            // error, so a list alone does not mean success.
            auto result = playersInOrder(identifiers, players);
            if (handler)
                SysQueue::main()->async([handler, result, error = answer->error] { handler(result, error); });
        });
    });
    request->send();
}

void LDPlayer::loadFriendIDsWithCompletionHandler(IdentifiersHandler handler) {
    auto request = make<LDGetFriendIDsDataRequest>();
    request->playerID = playerID();
    auto me = self<LDPlayer>();
    request->setCompletionBlock([me, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        auto identifiers = LDFieldCoding<std::optional<std::vector<std::string>>>::fromValue(&answer->result);
        // Stored before the handler runs, so `friends()` already matches the identifiers the
        // handler receives. A failed answer that decodes to none clears the earlier list.
        me->setFriends(identifiers);
        me->postChangeNotification();
        if (handler)
            handler(identifiers, answer->error);
    });
    request->send();
}

// Works in two steps: the friends' identifiers are fetched and stored, then handed to the bulk
// load, which answers the handler. Without identifiers the second step is left out and the handler
// is answered here.
void LDPlayer::loadCommonFriendsProfilePiecesAsPlayersWithCompletionHandler(bool commonFriends, std::uint32_t pieces,
                                                                            PlayersHandler handler) {
    auto request = make<LDGetFriendIDsDataRequest>();
    request->playerID = playerID();
    request->findCommonFriends = commonFriends;
    auto me = self<LDPlayer>();
    request->setCompletionBlock([me, pieces, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        auto identifiers = LDFieldCoding<std::optional<std::vector<std::string>>>::fromValue(&answer->result);
        // `friends()` is replaced by this answer whatever `commonFriends` was, so a load of common
        // friends also overwrites a full list stored earlier.
        me->setFriends(identifiers);
        me->postChangeNotification();
        // An empty list must not reach the bulk load, which would answer it with error 17.
        if (identifiers && !identifiers->empty()) {
            // The players load's error is the one reported; the identifier answer's is dropped.
            loadPlayersForIdentifiersWithPiecesWithCompletionHandler(*identifiers, pieces, handler);
            return;
        }
        if (handler) {
            // Keeps "no friends" apart from "no answer": an empty identifier list gives an empty
            // list of players, a missing one gives none.
            std::optional<std::vector<Ref<LDPlayer>>> players;
            if (identifiers)
                players.emplace();
            handler(players, answer->error);
        }
    });
    request->send();
}

void LDPlayer::acceptFriendRequestForHandleWithCompletionHandler(const std::optional<std::string>& handle,
                                                                 ErrorHandler handler) {
    auto request = make<LDAcceptFriendRequestDataRequest>();
    request->player = self<LDPlayer>();
    request->handle = handle;
    auto me = self<LDPlayer>();
    request->setCompletionBlock([me, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        // The notice is scheduled whether or not the request succeeded, and nothing in this
        // player's record is changed here. Because of its delay, observers hear of it after the
        // handler below has run.
        me->postChangeNotification();
        if (handler)
            handler(answer->error);
    });
    request->send();
}

// Follows the same path as accepting, but identifies the request by the player alone, without a
// handle. The change notice is likewise scheduled on failure too, so observers should not take it
// as proof that the request was declined.
void LDPlayer::declineFriendRequest(ErrorHandler handler) {
    auto request = make<LDDeclineFriendRequestDataRequest>();
    request->player = self<LDPlayer>();
    auto me = self<LDPlayer>();
    request->setCompletionBlock([me, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        me->postChangeNotification();
        if (handler)
            handler(answer->error);
    });
    request->send();
}

} // namespace ludora
