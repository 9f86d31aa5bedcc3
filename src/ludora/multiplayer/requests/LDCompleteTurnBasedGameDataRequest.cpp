#include "ludora/multiplayer/requests/LDCompleteTurnBasedGameDataRequest.h"

#include "ludora/multiplayer/requests/LDSubmitTurnBasedGameTurnDataRequest.h"

namespace ludora {

std::optional<SysDictionary> LDCompleteTurnBasedGameDataRequest::request() const {
    SysDictionary body;
    if (!match)
        return body;
    if (match->matchID())
        body["session-id"] = *match->matchID();
    body["current-turn-number"] = match->turnNumber();
    body["reason"] = "Game Over";
    body["completion-message"] = match->message().value_or("");
    body["game-state"] = match->matchData().value_or(SysData{});
    body["players"] = LDSubmitTurnBasedGameTurnDataRequest::playerEntries(
        *match, LDTurnBasedParticipant::statusWord(LDTurnBasedParticipantStatus::Done));
    return body;
}

} // namespace ludora
