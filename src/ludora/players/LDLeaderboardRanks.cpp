#include "ludora/players/LDLeaderboardRanks.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/players/LDPlayer.h"

#include <algorithm>

namespace ludora {

namespace {

std::int32_t signedRank(const Ref<LDScoreInternal>& record) {
    return static_cast<std::int32_t>(record->rank);
}

void sortByRank(std::vector<Ref<LDScoreInternal>>& records) {
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        if (a->rank == 0 || b->rank == 0)
            LD_LOG(LDLogBitError, "LEADERBOARD: MISSING RANK VALUE");
        return signedRank(a) < signedRank(b);
    });
}

} // namespace

void LDLeaderboardRanks::repair(std::vector<Ref<LDScoreInternal>> records, const Ref<LDScoreInternal>& localScore,
                                std::uint32_t answerMaxRank) {
    maxRank = answerMaxRank;
    scores.reset();
    localPlayerScore = nullptr;
    std::erase(records, nullptr);
    if (records.empty())
        return;
    sortByRank(records);
    scores.emplace();

    // Ranks are compared as signed numbers, as the service means them.
    const std::int64_t first = range.location;
    const std::int64_t last = std::min<std::int64_t>(maxRank, first + static_cast<std::int64_t>(range.length) - 1);

    Ref<LDScore> answerLocalScore;
    if (localScore) {
        answerLocalScore = LDScore::createWithInternalRepresentation(localScore);
        localPlayerScore = answerLocalScore;
        if (answerLocalScore->rank() > static_cast<std::int64_t>(maxRank)) {
            LD_LOG(LDLogBitError, "LEADERBOARD: LOCALPLAYER RANK %d GREATER THAN MAX RANK %d", answerLocalScore->rank(),
                   maxRank);
            maxRank = static_cast<std::uint32_t>(answerLocalScore->rank());
        }
    }

    std::int64_t expected = first;
    for (const auto& record : records) {
        auto score = LDScore::createWithInternalRepresentation(record);
        if (!playerListMode) {
            std::int64_t rank = score->rank();
            if (rank < first) {
                LD_LOG(LDLogBitError, "LEADERBOARD: INVALID RANK %d LESS THAN MIN RANGE %d", rank, first);
                continue;
            }
            if (rank > last) {
                LD_LOG(LDLogBitError, "LEADERBOARD: INVALID RANK %d GREATER THAN MAX RANGE %d", rank, last);
                break;
            }
            if (rank > expected) {
                LD_LOG(LDLogBitError, "LEADERBOARD: GAP ENCOUNTERED FROM %d TO %d", expected, rank);
                fill(static_cast<std::uint32_t>(expected), static_cast<std::uint32_t>(rank - expected),
                     answerLocalScore);
            } else if (rank < expected) {
                LD_LOG(LDLogBitError, "LEADERBOARD: DUPLICATE RANK ENCOUNTERED %d", rank);
                score->setRank(static_cast<std::int32_t>(expected));
            }
            expected = score->rank() + 1;
        }
        keep(score);
    }
    if (!playerListMode && expected <= last) {
        LD_LOG(LDLogBitError, "LEADERBOARD: TOO SHORT, MISSING FROM %d TO %d", expected, last);
        fill(static_cast<std::uint32_t>(expected), static_cast<std::uint32_t>(last - expected + 1), answerLocalScore);
    }
}

void LDLeaderboardRanks::keep(const Ref<LDScore>& score) {
    if (!score->playerID())
        score->setPlayerID(std::string(LDAnonymousPlayerID));
    if (!localPlayerScore && localPlayerID && score->playerID() == localPlayerID)
        localPlayerScore = score;
    scores->push_back(score);
}

void LDLeaderboardRanks::fill(std::uint32_t from, std::uint32_t count, const Ref<LDScore>& answerLocalScore) {
    for (std::uint32_t rank = from; rank < from + count; ++rank) {
        if (answerLocalScore && answerLocalScore->rank() == static_cast<std::int64_t>(rank)) {
            LD_LOG(LDLogBitError, "LEADERBOARD: MISSING LOCAL PLAYER SCORE IN LIST AT RANK %d", rank);
            scores->push_back(answerLocalScore);
            continue;
        }
        auto placeholder = LDScoreInternal::internalRepresentation();
        placeholder->category = category;
        placeholder->playerID = LDAnonymousPlayerID;
        placeholder->rank = rank;
        placeholder->formattedValue = LDLocalizedString("UNKNOWN_PLAYER_SCORE");
        scores->push_back(LDScore::createWithInternalRepresentation(placeholder));
    }
}

} // namespace ludora
