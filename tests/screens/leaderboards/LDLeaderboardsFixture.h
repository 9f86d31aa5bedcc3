#pragma once

// The fixture of the leaderboard screens' model tests: the players' scripted daemon with a signed-in
// local player, and a made-up leaderboard of ranked players that it serves page by page.

#include "players/support/LDBoardsFixture.h"

#include "ludora/core/records/LDLeaderboardInternal.h"
#include "ludora/core/records/LDLeaderboardResponse.h"
#include "ludora/players/LDGame.h"

namespace ludora {

/// The player at `rank` of the made-up leaderboard; the local player has its own identifier.
inline std::string LDRankedPlayerID(std::uint32_t rank) {
    return "G:" + std::to_string(rank);
}

/// `ranked` players, the local player among them at `localRank` (0: not ranked); the first `friends` of them
/// are the local player's friends (all of them when 0).
struct LDMadeUpLeaderboard {
    std::uint32_t ranked = 0;
    std::uint32_t localRank = 0;
    std::uint32_t friends = 0;

    std::string playerAt(std::uint32_t rank) const {
        return rank == localRank ? std::string(LDBoardsLocalPlayerID) : LDRankedPlayerID(rank);
    }
    Ref<LDScoreInternal> record(std::uint32_t rank) const {
        auto score = LDScoreInternal::internalRepresentation();
        score->rank = rank;
        score->playerID = playerAt(rank);
        score->value = 10000 - rank;
        score->formattedValue = std::to_string(10000 - rank);
        return score;
    }
    /// The answer to a request of a range or of a list of players.
    Ref<LDResponse> answer(const SysDictionary& body) const {
        auto scope = body.find("player-scope");
        if (friends && scope != body.end() && scope->second.string() && *scope->second.string() == "friends") {
            LDMadeUpLeaderboard circle = *this;
            circle.ranked = friends;
            circle.friends = 0;
            if (circle.localRank > friends)
                circle.localRank = 0;
            return circle.answer(body);
        }
        auto response = LDLeaderboardResponse::response();
        auto heading = LDLeaderboardInternal::internalRepresentation();
        heading->maxRank = ranked;
        response->result = heading;
        auto ids = body.find("player-ids");
        if (ids != body.end() && ids->second.array()) {
            for (const SysValue& id : *ids->second.array())
                for (std::uint32_t rank = 1; rank <= ranked; ++rank)
                    if (id.string() && *id.string() == playerAt(rank)) {
                        if (!response->scores)
                            response->scores.emplace();
                        response->scores->push_back(record(rank));
                    }
            return response;
        }
        auto number = [&](const char* key, std::uint64_t otherwise) {
            auto found = body.find(key);
            return found == body.end() ? otherwise : found->second.uint64Value();
        };
        std::uint64_t first = number("starting-rank", 1);
        std::uint64_t count = number("count", 10);
        for (std::uint64_t rank = first; rank < first + count && rank <= ranked; ++rank) {
            if (!response->scores)
                response->scores.emplace();
            response->scores->push_back(record(std::uint32_t(rank)));
        }
        if (localRank)
            response->localScore = record(localRank);
        return response;
    }
};

class LDLeaderboardsTest : public LDBoardsTest {
protected:
    /// Answers every leaderboard request from `board` from now on; anything else with "ok".
    void serve(LDMadeUpLeaderboard board) {
        daemon->setScript([board](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            if (r.key() == "ld-get-leaderboard" || r.key() == "ld-get-leaderboard-rank")
                d.answer(r, board.answer(LDSentBody(r)));
            else if (r.key() == "ld-get-profile-info")
                d.answer(r, profiles(LDSentBody(r)));
            else
                d.answer(r, resultAnswer("ok"));
        });
    }
    /// A record for each identifier asked for, named "Player <identifier>".
    static Ref<LDResponse> profiles(const SysDictionary& body) {
        std::vector<Ref<LDPlayerInternal>> records;
        auto ids = body.find("player-ids");
        if (ids != body.end() && ids->second.array())
            for (const SysValue& id : *ids->second.array())
                if (id.string())
                    records.push_back(playerRecord(*id.string(), "Player " + *id.string()));
        return LDAnswerOfRecords(records);
    }
    /// The requests of `key` that have come so far.
    std::size_t countOf(const std::string& key) const { return requestsFor(key).size(); }

    static Ref<LDGame> game() {
        auto record = LDGameInternal::internalRepresentation();
        record->bundleIdentifier = "org.example.board";
        record->defaultCategory = "speed";
        return make<LDGame>(record);
    }
};

} // namespace ludora
