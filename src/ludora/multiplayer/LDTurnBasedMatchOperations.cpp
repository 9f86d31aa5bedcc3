// The service's side of a turn-based match: each operation checks its arguments, changes the match
// object as the turn leaves it, and sends one request. Failed checks answer on the main queue later,
// with nothing sent and nothing changed.

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/multiplayer/requests/LDAcceptTurnBasedMatchInviteRequest.h"
#include "ludora/multiplayer/requests/LDCompleteTurnBasedGameDataRequest.h"
#include "ludora/multiplayer/requests/LDCreateTurnBasedMatchDataRequest.h"
#include "ludora/multiplayer/requests/LDDeclineTurnBasedMatchInviteRequest.h"
#include "ludora/multiplayer/requests/LDGetTurnBasedGameDataRequest.h"
#include "ludora/multiplayer/requests/LDGetTurnBasedGameWithDetailsDataRequest.h"
#include "ludora/multiplayer/requests/LDGetTurnBasedMatchesInfoDataRequest.h"
#include "ludora/multiplayer/requests/LDRemoveTurnBasedMatchRequest.h"
#include "ludora/multiplayer/requests/LDResignTurnBasedGameDataRequest.h"
#include "ludora/multiplayer/requests/LDSubmitTurnBasedGameTurnDataRequest.h"

namespace ludora {

namespace {

// Each operation fills a request object, installs its completion block and only then calls send.
// Finding and accepting take two round trips: the success block of the first request loads the
// match with its details, and that second load answers the caller. Loading all matches chains in
// the same way, from summaries to details. Ending a turn, quitting and ending the match write the
// new state into this object first, since the request is given the match itself; those changes
// stay even when the response carries an error.
Ref<SysError> errorOf(const Ref<LDResponse>& response) {
    return response ? response->error : nullptr;
}

// The handler runs from the main queue, so the operation has returned to its caller before the
// answer arrives. Handler and code are captured by value because the references end with this
// call. An empty handler queues nothing.
void failLater(const LDTurnBasedMatch::ErrorHandler& handler, LDErrorCode code) {
    if (handler)
        SysQueue::main()->async([handler, code] { handler(userErrorForCodeUnderlyingError(code)); });
}

void failLater(const LDTurnBasedMatch::MatchHandler& handler, LDErrorCode code) {
    if (handler)
        SysQueue::main()->async([handler, code] { handler(nullptr, userErrorForCodeUnderlyingError(code)); });
}

// A failure gives nullopt rather than an empty vector, so the handler can tell it from a list with
// no matches.
void failLater(const LDTurnBasedMatch::MatchesHandler& handler, LDErrorCode code) {
    if (handler)
        SysQueue::main()->async([handler, code] { handler(std::nullopt, userErrorForCodeUnderlyingError(code)); });
}

/// Sends `request` and hands its error to `handler`.
void sendReportingError(const Ref<LDDataRequest>& request, const LDTurnBasedMatch::ErrorHandler& handler) {
    // The block keeps its own copy of the handler, which must outlast this call. errorOf gives
    // null for a missing response as well as for one without an error.
    request->setCompletionBlock([handler](const Ref<LDResponse>& response) {
        if (handler)
            handler(errorOf(response));
    });
    request->send();
}

/// Sends `request` and hands the matches it read, with its error, to `handler`.
template <class Request>
void sendReportingMatches(const Ref<Request>& request, const LDTurnBasedMatch::MatchesHandler& handler) {
    // The request stores this block, so a strong capture of the request would be a cycle that
    // keeps both alive. The weak pointer is locked when the response comes; if the request is gone
    // by then, the handler isn't called.
    request->setCompletionBlock([weak = std::weak_ptr(request), handler](const Ref<LDResponse>& response) {
        auto request = weak.lock();
        if (!request)
            return;
        // The matches are read from the request, not from the response, and are passed on even
        // beside an error, so handlers must look at both.
        if (handler)
            handler(request->matches, errorOf(response));
    });
    request->send();
}

bool multiplayerRestricted() {
    return LDPreferences::sharedPreferences()->isMultiplayerGamingRestricted();
}

} // namespace

void LDTurnBasedMatch::findMatchForRequestWithCompletionHandler(const Ref<LDMatchRequest>& request,
                                                                MatchHandler handler) {
    // A null request leaves the criteria at their defaults and passes false for validity, so it is
    // answered with MatchRequestInvalid like any other bad request.
    LDTurnBasedMatchCriteria criteria;
    if (request)
        criteria = {request->playerGroup(), request->minPlayers(), request->maxPlayers()};
    findMatchForCriteriaWithCompletionHandler(criteria, request && request->isTurnBasedValid(), std::move(handler));
}

void LDTurnBasedMatch::findMatchForCriteriaWithCompletionHandler(const LDTurnBasedMatchCriteria& criteria,
                                                                 bool criteriaValid, MatchHandler handler) {
    // Validity is tested before the restriction, so a bad request from a restricted player is
    // reported as MatchRequestInvalid, not as ParentalControlsBlocked.
    if (!criteriaValid)
        return failLater(handler, LDErrorCode::MatchRequestInvalid);
    if (multiplayerRestricted())
        return failLater(handler, LDErrorCode::ParentalControlsBlocked);
    auto request = make<LDCreateTurnBasedMatchDataRequest>();
    request->criteria = criteria;
    // The block needs the request back for the session ID it holds after the response; it is
    // captured weakly for the same reason as in sendReportingMatches.
    request->setCompletionBlock([weak = std::weak_ptr(request), handler](const Ref<LDResponse>& response) {
        auto request = weak.lock();
        if (!request)
            return;
        if (auto error = errorOf(response)) {
            if (handler)
                handler(nullptr, error);
            return;
        }
        // The handler passes to the second load, which gives the one answer on this path. An
        // absent or empty session ID ends there as InvalidParameter.
        loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(request->sessionID, handler);
    });
    request->send();
    // Counts searches sent, not matches found: the refusals above return before this line, while a
    // request that later fails is still counted.
    LDUsageCounters::increment("turnBasedMatch.find");
}

void LDTurnBasedMatch::loadTurnBasedMatchSummaries(MatchesHandler handler) {
    auto request = make<LDGetTurnBasedMatchesDataRequest>();
    sendReportingMatches(request, handler);
}

void LDTurnBasedMatch::loadMatchesWithCompletionHandler(MatchesHandler handler) {
    loadTurnBasedMatchSummaries([handler](const auto& summaries, const Ref<SysError>& error) {
        // No summaries and a failed load both end here with nullopt; only the error tells them
        // apart, being null when there was simply nothing to list.
        if (!summaries || summaries->empty()) {
            if (handler)
                SysQueue::main()->async([handler, error] { handler(std::nullopt, error); });
            return;
        }
        std::vector<std::string> identifiers;
        // A summary without an identifier can't be asked for and is skipped: of three summaries
        // with one lacking its ID, two are requested. If none has an ID, the list stays empty and
        // the next call answers InvalidParameter.
        for (const auto& summary : *summaries)
            if (summary->matchID())
                identifiers.push_back(*summary->matchID());
        // Passing false leaves getGameStates off, so the request doesn't ask for game data;
        // loadMatchDataWithCompletionHandler asks for that one match at a time.
        loadTurnBasedMatchDetailsForMatchIDsLoadGameDataWithCompletionHandler(identifiers, false, handler);
    });
}

void LDTurnBasedMatch::loadTurnBasedMatchDetailsForMatchIDsLoadGameDataWithCompletionHandler(
    const std::vector<std::string>& matchIDs, bool loadGameData, MatchesHandler handler) {
    if (matchIDs.empty())
        return failLater(handler, LDErrorCode::InvalidParameter);
    auto request = make<LDGetTurnBasedMatchesInfoDataRequest>();
    request->matchIDs = matchIDs;
    request->getGameStates = loadGameData;
    sendReportingMatches(request, handler);
}

void LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
    const std::optional<std::string>& matchID, MatchHandler handler) {
    if (!matchID || matchID->empty())
        return failLater(handler, LDErrorCode::InvalidParameter);
    auto request = make<LDGetTurnBasedGameWithDetailsDataRequest>();
    request->sessionID = matchID;
    request->setCompletionBlock([weak = std::weak_ptr(request), handler](const Ref<LDResponse>& response) {
        auto request = weak.lock();
        if (!request)
            return;
        auto error = errorOf(response);
        // An answer without exactly one match is no success, whatever its error says.
        if (!request->match && !error)
            error = userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
        // A match may be passed together with an error, so a handler should test the error first.
        // A null error does guarantee a match, because of the substitution above.
        if (handler)
            handler(request->match, error);
    });
    request->send();
}

void LDTurnBasedMatch::acceptInviteWithCompletionHandler(MatchHandler handler) {
    // Only joining is subject to the restriction: finding and accepting test it, while declining
    // and removing below go through without it.
    if (multiplayerRestricted())
        return failLater(handler, LDErrorCode::ParentalControlsBlocked);
    auto request = make<LDAcceptTurnBasedMatchInviteRequest>();
    request->sessionID = matchID();
    // The identifier is copied so that the block needs nothing from this object, which may be gone
    // when the response arrives.
    auto identifier = matchID();
    request->setCompletionBlock([identifier, handler](const Ref<LDResponse>& response) {
        if (auto error = errorOf(response)) {
            if (handler)
                handler(nullptr, error);
            return;
        }
        // The handler receives a match loaded anew, not this object, which this method leaves as
        // it was.
        loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(identifier, handler);
    });
    request->send();
    LDUsageCounters::increment("turnBasedMatch.accept");
}

void LDTurnBasedMatch::declineInviteWithCompletionHandler(ErrorHandler handler) {
    auto request = make<LDDeclineTurnBasedMatchInviteRequest>();
    request->sessionID = matchID();
    sendReportingError(request, handler);
    LDUsageCounters::increment("turnBasedMatch.decline");
}

void LDTurnBasedMatch::removeWithCompletionHandler(ErrorHandler handler) {
    auto request = make<LDRemoveTurnBasedMatchRequest>();
    request->sessionID = matchID();
    sendReportingError(request, handler);
}

void LDTurnBasedMatch::loadMatchDataWithCompletionHandler(DataHandler handler) {
    auto request = make<LDGetTurnBasedGameDataRequest>();
    // The strong reference keeps the match alive until the response is handled, because the block
    // reads the data from it.
    auto me = self<LDTurnBasedMatch>();
    request->match = me;
    request->setCompletionBlock([me, handler](const Ref<LDResponse>& response) {
        // The data comes from the match as it stands at this moment. After an error the handler
        // therefore gets whatever data the match holds, beside that error.
        if (handler)
            handler(me->matchData(), errorOf(response));
    });
    request->send();
}

void LDTurnBasedMatch::endTurnWithNextParticipantMatchDataCompletionHandler(const Ref<LDTurnBasedParticipant>& next,
                                                                            const std::optional<SysData>& matchData,
                                                                            ErrorHandler handler) {
    // All three arguments are tested before the first setter, so a refused turn leaves the current
    // participant and the data alone.
    if (!matchData || !next || !isParticipant(next))
        return failLater(handler, LDErrorCode::InvalidParameter);
    // Next participant and data must be in the match before the send, as the request gets only the
    // match and no separate arguments.
    setCurrentParticipant(next);
    setMatchData(matchData);
    auto request = make<LDSubmitTurnBasedGameTurnDataRequest>();
    request->match = self<LDTurnBasedMatch>();
    sendReportingError(request, handler);
}

void LDTurnBasedMatch::participantQuitInTurnWithOutcomeNextParticipantMatchDataCompletionHandler(
    std::int32_t outcome, const Ref<LDTurnBasedParticipant>& next, const std::optional<SysData>& matchData,
    ErrorHandler handler) {
    // Every check comes before the quitter is marked: a refused quit must leave the match as it was, or
    // the next turn sent from this object would quit the player.
    if (!LDTurnBasedParticipant::matchOutcomeIsValidForDoneState(outcome) || !next || !isParticipant(next) ||
        !matchData)
        return failLater(handler, LDErrorCode::InvalidParameter);
    // The quitter has to be marked before the turn is ended, because ending it makes `next` the
    // current participant and the mark would then fall on the wrong seat. The call below repeats
    // the checks on `next` and `matchData` that have already passed here, so it can't refuse after
    // the mark is made.
    markDone(currentParticipant(), outcome);
    endTurnWithNextParticipantMatchDataCompletionHandler(next, matchData, std::move(handler));
}

void LDTurnBasedMatch::participantQuitOutOfTurnWithOutcomeWithCompletionHandler(std::int32_t outcome,
                                                                                ErrorHandler handler) {
    if (!LDTurnBasedParticipant::matchOutcomeIsValidForDoneState(outcome))
        return failLater(handler, LDErrorCode::InvalidParameter);
    // Out of turn the seat is the local player's, not the current one, and neither the turn nor
    // the match data changes. The outcome also travels in a field of the request.
    markDone(localPlayerParticipant(), outcome);
    auto request = make<LDResignTurnBasedGameDataRequest>();
    request->match = self<LDTurnBasedMatch>();
    request->outcome = outcome;
    sendReportingError(request, handler);
}

void LDTurnBasedMatch::endMatchInTurnWithMatchDataCompletionHandler(const std::optional<SysData>& matchData,
                                                                    ErrorHandler handler) {
    // Every seat needs a valid outcome before any seat is marked, so one missing outcome refuses
    // the whole ending. With outcomes 2, 3 and 0 the first two pass, the third fails as None, and
    // the match is unchanged.
    for (const auto& participant : _participants)
        if (!LDTurnBasedParticipant::matchOutcomeIsValidForDoneState(participant->matchOutcome()))
            return failLater(handler, LDErrorCode::InvalidParameter);
    if (!matchData)
        return failLater(handler, LDErrorCode::InvalidParameter);
    // The current participant may be null and is then skipped. Each seat is marked with the
    // outcome it already has, custom bits included, so the values set by the game are what gets
    // passed on.
    if (auto current = currentParticipant())
        markDone(current, current->matchOutcome());
    for (const auto& participant : _participants)
        markDone(participant, participant->matchOutcome());
    setMatchData(matchData);
    auto request = make<LDCompleteTurnBasedGameDataRequest>();
    request->match = self<LDTurnBasedMatch>();
    sendReportingError(request, handler);
}

} // namespace ludora
