#pragma once

#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/players/LDLeaderboardQuery.h"
#include "ludora/players/LDScore.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The scores of one leaderboard answer, made whole: in rank order, one per rank
/// of the asked range, placeholders where the service sent none, repeated ranks
/// renumbered, ranks outside the range left out. Every repair is logged.
struct LDLeaderboardRanks {
    /// What the load asked for.
    LDRange range;
    bool playerListMode = false;
    std::optional<std::string> category;
    std::optional<std::string> localPlayerID;

    /// What came of it.
    std::optional<std::vector<Ref<LDScore>>> scores; // none when the answer held no scores
    Ref<LDScore> localPlayerScore;
    std::uint32_t maxRank = 0;

    /// Builds the scores from the answer's records, its local player's record and its maximum rank.
    void repair(std::vector<Ref<LDScoreInternal>> records, const Ref<LDScoreInternal>& localScore,
                std::uint32_t answerMaxRank);

private:
    void fill(std::uint32_t from, std::uint32_t count, const Ref<LDScore>& answerLocalScore);
    void keep(const Ref<LDScore>& score);
};

} // namespace ludora
