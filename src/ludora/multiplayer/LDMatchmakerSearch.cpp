// The matchmaker's search core, its hosted path, and the five search operations.

#include "ludora/multiplayer/LDMatchmakerSearch.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

namespace {

Ref<SysError> errorWithCode(LDErrorCode code) {
    return userErrorForCodeUnderlyingError(code);
}

/// The failure that stops a search before it starts, if any.
Ref<SysError> preconditionFailure(const Ref<LDMatchRequest>& request, bool hosted) {
    // The first failure found is the one reported: a player who is not signed in gets
    // NotAuthenticated even if the request is invalid too. A null request counts as invalid.
    if (!LDLocalPlayer::localPlayer()->isAuthenticated())
        return errorWithCode(LDErrorCode::NotAuthenticated);
    if (LDPreferences::sharedPreferences()->isMultiplayerGamingRestricted())
        return errorWithCode(LDErrorCode::ParentalControlsBlocked);
    if (!request || !request->isValidForHosted(hosted))
        return errorWithCode(LDErrorCode::MatchRequestInvalid);
    return nullptr;
}

} // namespace

// The common path of the five operations. It checks the request, cancels a running search, fills a
// new Search and starts it. The current match matters to peer-to-peer searches and the current
// identifiers to hosted ones.
void LDMatchmaker::matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
    const Ref<LDMatchRequest>& request, const Ref<LDMatch>& currentMatch, const PlayerIDs& currentPlayerIDs, bool combo,
    bool serverHosted, SearchHandler handler) {
    // The search works from its own copy: the game may go on changing its request.
    Ref<LDMatchRequest> copied = request ? request->copy() : nullptr;
    // Tests the copy, so what was checked is what gets sent. A refusal returns before the cancel
    // below, so an invalid call leaves the running search alone.
    if (Ref<SysError> failure = preconditionFailure(copied, serverHosted)) {
        // Queued, so that even an immediate refusal does not run the handler inside the caller's
        // own call.
        SysQueue::main()->async([handler = std::move(handler), failure] {
            if (handler)
                handler(0, nullptr, std::nullopt, failure);
        });
        return;
    }
    // Observes accepted invites from the first search that passes the checks; the test keeps later
    // searches from adding a second observer. The block holds the matchmaker weakly, because the
    // matchmaker owns the subscription and a strong reference would keep it alive for good.
    if (!_acceptedInviteObservation.isActive()) {
        WeakRef<LDMatchmaker> weak = weakSelf<LDMatchmaker>();
        _acceptedInviteObservation = SysNotificationCenter::defaultCenter().addObserver(
            LDAcceptedGameInviteNotification, LDLocalPlayer::localPlayer().get(), [weak](const SysNotification& n) {
                if (auto me = weak.lock())
                    me->localPlayerAcceptedGameInvite(n);
            });
    }
    // Only asks the old search to end. Its handler gets the error later, when _search already
    // holds the new search.
    if (_search)
        cancelSearch(_search);

    auto search = std::make_shared<Search>();
    search->matchRequest = std::move(copied);
    search->currentMatch = currentMatch;
    search->currentPlayerIDs = currentPlayerIDs;
    search->combo = combo;
    search->hosted = serverHosted;
    search->handler = std::move(handler);
    search->dataRequest = make<LDMatchPlayersDataRequest>();
    search->dataRequest->matchRequest = search->matchRequest;
    search->dataRequest->serverHosted = serverHosted;
    auto me = self<LDMatchmaker>();
    search->dataRequest->setCompletionBlock(
        [me, search](const Ref<LDResponse>& response) { me->searchAnswered(search, response); });
    // Set before the start, so that a search which ends early finds itself here and clears the
    // field. Set afterwards, an ended search would stay recorded as running.
    _search = search;
    startSearch(search);
}

// A hosted search needs no connection data and sends its request at once; a peer-to-peer one first
// has to gather settings and data.
void LDMatchmaker::startSearch(const Ref<Search>& search) {
    if (!search->hosted)
        return startPeerToPeerSearch(search);
    // Two present identifiers send 3. An empty list still sends 1, while no list leaves the field
    // untouched.
    if (search->currentPlayerIDs)
        search->dataRequest->connectedPeers = static_cast<std::int32_t>(search->currentPlayerIDs->size()) + 1;
    search->dataRequest->send();
}

void LDMatchmaker::cancelSearch(const Ref<Search>& search) {
    // Marked before the request is cancelled, so that a peer-to-peer step still waiting for its
    // answer stops, and a match already on its way is turned into the cancel error by
    // searchAnswered.
    search->cancelled = true;
    // The request answers the cancel (error 2) on the main queue, which ends the search.
    search->dataRequest->cancel();
}

// Receives the data request's answer for both kinds of search. The order of the tests matters: an
// ended search is ignored, the service's error is passed on as it is, and a cancel wins over a
// successful answer.
void LDMatchmaker::searchAnswered(const Ref<Search>& search, const Ref<LDResponse>& response) {
    if (search->ended)
        return;
    if (response->error)
        return endSearch(search, 0, nullptr, std::nullopt, response->error);
    if (search->cancelled) // the match came just before the cancel took: the caller asked for none
        return endSearch(search, 0, nullptr, std::nullopt, errorWithCode(LDErrorCode::Cancelled));
    if (!search->hosted)
        return peerToPeerSearchAnswered(search);
    // Present identifiers come first, then the matched ones in the service's order. Entries
    // without a string identifier are skipped and duplicates are kept: two present and three
    // matched give five.
    std::vector<std::string> identifiers = search->currentPlayerIDs.value_or(std::vector<std::string>{});
    if (const auto& matches = search->dataRequest->matches)
        for (const auto& entry : *matches)
            if (const SysValue* playerID = entry["player-id"]; playerID && playerID->string())
                identifiers.push_back(*playerID->string());
    // Counted in its own statement, because the vector is moved from in the call below and the
    // order in which arguments are evaluated is not fixed.
    auto count = static_cast<std::int64_t>(identifiers.size());
    endSearch(search, count, nullptr, std::move(identifiers), nullptr);
}

// The one way out of a started search, for success, failure and cancel alike. The ended flag makes
// sure that the handler runs once, however many answers still arrive.
void LDMatchmaker::endSearch(const Ref<Search>& search, std::int64_t playerCount, const Ref<LDMatch>& match,
                             const PlayerIDs& playerIDs, const Ref<SysError>& error) {
    if (search->ended)
        return;
    search->ended = true;
    // Blocks still pending may keep the search alive; letting go of the matches here keeps it from
    // holding them as well.
    search->match = nullptr;
    search->currentMatch = nullptr;
    if (_search == search) // a newer search is never touched by the end of an older one
        _search = nullptr;
    // Taken out and called last, when the search is no longer the running one, so the handler may
    // start a new search at once. The member is then emptied by hand, since a moved-from
    // std::function may still hold something.
    SearchHandler handler = std::move(search->handler);
    search->handler = nullptr;
    if (handler)
        handler(playerCount, match, playerIDs, error);
}

void LDMatchmaker::findMatchForRequestWithCompletionHandler(const Ref<LDMatchRequest>& request, MatchHandler handler) {
    matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
        request, nullptr, std::nullopt, false, false,
        [handler = std::move(handler)](std::int64_t, const Ref<LDMatch>& match, const PlayerIDs&,
                                       const Ref<SysError>& error) {
            if (handler)
                handler(error ? nullptr : match, error);
        });
    // Counted after the call whatever its outcome, so refused requests are included.
    LDUsageCounters::increment("match.find");
}

void LDMatchmaker::findPlayersForHostedMatchRequestWithCompletionHandler(const Ref<LDMatchRequest>& request,
                                                                         PlayerIDsHandler handler) {
    // Hosted, so no LDMatch is made: the handler gets identifiers only, and the game connects the
    // players itself.
    matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
        request, nullptr, std::nullopt, false, true,
        [handler = std::move(handler)](std::int64_t, const Ref<LDMatch>&, const PlayerIDs& playerIDs,
                                       const Ref<SysError>& error) {
            if (handler)
                handler(error ? std::nullopt : playerIDs, error);
        });
    LDUsageCounters::increment("match.findHosted");
}

void LDMatchmaker::addPlayersToMatchMatchRequestCompletionHandler(const Ref<LDMatch>& match,
                                                                  const Ref<LDMatchRequest>& request,
                                                                  ErrorHandler handler) {
    if (!match) { // players cannot be added to no match; a search would connect them to nobody's game
        SysQueue::main()->async([handler = std::move(handler)] {
            if (handler)
                handler(errorWithCode(LDErrorCode::InvalidParameter));
        });
        LDUsageCounters::increment("match.add");
        return;
    }
    // Passing the match as the current one makes the search connect new peers into it. The caller
    // already holds that match, so only the error is reported.
    matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
        request, match, std::nullopt, false, false,
        [handler = std::move(handler)](std::int64_t, const Ref<LDMatch>&, const PlayerIDs&,
                                       const Ref<SysError>& error) {
            if (handler)
                handler(error);
        });
    LDUsageCounters::increment("match.add");
}

// Sets combo, which makes the search send the number matched to the match's present players and
// clear its delegate. Unlike the plain add, a null match is accepted: the search then makes a new
// match and has nobody to tell.
void LDMatchmaker::addPlayersToInviteWithMatchMatchRequestCompletionHandler(const Ref<LDMatch>& match,
                                                                            const Ref<LDMatchRequest>& request,
                                                                            ComboHandler handler) {
    matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
        request, match, std::nullopt, true, false,
        [handler = std::move(handler)](std::int64_t count, const Ref<LDMatch>& found, const PlayerIDs&,
                                       const Ref<SysError>& error) {
            if (handler)
                handler(count, found, error);
        });
    LDUsageCounters::increment("match.combo");
}

void LDMatchmaker::addPlayersForHostedMatchRequestExistingPlayerIDsCompletionHandler(
    const Ref<LDMatchRequest>& request, const std::vector<std::string>& existingPlayerIDs, PlayerIDsHandler handler) {
    matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
        request, nullptr, existingPlayerIDs, true, true,
        [handler = std::move(handler)](std::int64_t, const Ref<LDMatch>&, const PlayerIDs& playerIDs,
                                       const Ref<SysError>& error) {
            // Needs no test of the error, because a failed search already ends with no
            // identifiers. On success the list includes the existing players, so it replaces the
            // caller's list rather than adding to it.
            if (handler)
                handler(playerIDs, error);
        });
    LDUsageCounters::increment("match.addHosted");
}

} // namespace ludora
