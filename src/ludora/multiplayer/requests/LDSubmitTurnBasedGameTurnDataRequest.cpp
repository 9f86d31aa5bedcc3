/*
 * Builds the turn body from the match at the moment of the call, so the turn must already be
 * applied to the match. Without a match the body is empty.
 */
#include "ludora/multiplayer/requests/LDSubmitTurnBasedGameTurnDataRequest.h"

#include "ludora/core/LDServerTimestamp.h"

#include <algorithm>

namespace ludora {

SysArray LDSubmitTurnBasedGameTurnDataRequest::playerEntries(const LDTurnBasedMatch& match, const char* statusWord) {
    SysArray players;
    // Open slots, with no or an empty player identifier, are skipped, so an entry's index here can
    // differ from the participant's slot.
    for (const auto& participant : match.participants()) {
        if (!participant->playerID() || participant->playerID()->empty())
            continue;
        players.emplace_back(SysDictionary{
            {"player-id", *participant->playerID()},
            {"player-status", statusWord ? statusWord : LDTurnBasedParticipant::statusWord(participant->status())},
            {"player-status-code", participant->matchOutcome()}});
    }
    return players;
}

std::optional<SysDictionary> LDSubmitTurnBasedGameTurnDataRequest::request() const {
    SysDictionary body;
    if (!match)
        return body;
    if (match->matchID())
        body["session-id"] = *match->matchID();
    const auto& participants = match->participants();
    if (auto current = match->currentParticipant()) {
        // The slot counts all participants, open ones included: if the third of four moves next, 2
        // is sent. A current participant not in the list sends no slot.
        auto slot = std::find(participants.begin(), participants.end(), current);
        if (slot != participants.end())
            body["next-turn-on-slot"] = static_cast<std::int64_t>(slot - participants.begin());
    }
    body["current-turn-number"] = match->turnNumber();
    body["turn-at"] = _ldServerTimestampNow();
    // Missing data and a missing message go out as empty values, so both keys are present in the
    // body of any match.
    body["game-state"] = match->matchData().value_or(SysData{});
    body["turn-message"] = match->message().value_or("");
    body["players"] = playerEntries(*match);
    return body;
}

} // namespace ludora
