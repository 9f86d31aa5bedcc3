#pragma once

// The fixture of the turn-based tests: the players' scripted daemon with a signed-in local player
// ("G:me"), and records of matches built from a short description.

#include "players/support/LDBoardsFixture.h"

#include "ludora/multiplayer/LDTurnBasedMatch.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One seat of a match record.
struct LDSeat {
    std::optional<std::string> player;
    const char* status = "Active";
    std::int32_t outcome = 0;
    std::optional<double> lastTurn; // seconds since 1970
};

inline Ref<LDTurnBasedMatchInternal> LDMatchRecord(const std::string& session, const std::vector<LDSeat>& seats,
                                                   std::int32_t current = 0) {
    auto record = LDTurnBasedMatchInternal::internalRepresentation();
    record->sessionID = session;
    record->status = "Active";
    record->currentParticipant = current;
    record->turnNumber = 3;
    std::vector<Ref<LDTurnBasedParticipantInternal>> participants;
    for (std::size_t slot = 0; slot < seats.size(); ++slot) {
        auto participant = LDTurnBasedParticipantInternal::internalRepresentation();
        participant->sessionID = session;
        participant->order = static_cast<std::int32_t>(slot);
        participant->playerID = seats[slot].player;
        participant->status = seats[slot].status;
        participant->matchOutcome = seats[slot].outcome;
        if (seats[slot].lastTurn)
            participant->lastTurnDate = SysDate{*seats[slot].lastTurn};
        participants.push_back(std::move(participant));
    }
    record->participants = std::move(participants);
    return record;
}

inline Ref<LDTurnBasedMatch> LDMatchOf(const std::string& session, const std::vector<LDSeat>& seats,
                                       std::int32_t current = 0) {
    return make<LDTurnBasedMatch>(LDMatchRecord(session, seats, current));
}

class LDTurnBasedTest : public LDBoardsTest {
protected:
    /// Answers every request with the answer that `answers` gives for its key; "ok" for the others.
    void answerByKey(std::function<Ref<LDResponse>(const std::string& key, const SysDictionary& body)> answers) {
        daemon->setScript([answers](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            auto answer = answers(r.key(), LDSentBody(r));
            d.answer(r, answer ? answer : resultAnswer("ok"));
        });
    }
    static std::vector<std::string> keysSent() {
        std::vector<std::string> keys;
        for (const auto& request : daemon->requests())
            keys.push_back(request.key());
        return keys;
    }
};

} // namespace ludora
