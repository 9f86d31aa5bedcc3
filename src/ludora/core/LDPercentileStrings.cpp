/*
 * Places a rank among all scores of a leaderboard and words the result for the user. percentileOf
 * does the arithmetic, the first public function formats its number, and the others build on that
 * one, adding "top" or "bottom" and then the rank or score through localised formats.
 */
#include "ludora/core/LDPercentileStrings.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// `value` is a multiple of 5, from 5 to 50 when `top` is set and from 10 to 50 when it is not.
struct Percentile {
    int value;
    bool top;
};

Percentile percentileOf(float rank, float total) {
    // Written so that a rank or total that is no number at all also takes the fixed answer.
    if (!(rank >= 1 && total >= 1))
        return {10, false};
    // A rank far past the total would overflow the whole number; past 100 the answer is bottom 10 anyway.
    int p = static_cast<int>(std::lround(std::min((rank - 1) / total * 100, 100.0f)));
    // Rounds up to the next multiple of 5, strictly above p. Rank 1 has p 0 and gives top 5; rank
    // 3 of 10 has p 20 and gives top 25; p 49 gives 50, the last bucket that counts from the top.
    int bucket = p - p % 5 + 5;
    if (bucket < 55)
        return {bucket, true};
    // Counts the same bucket from the other end: p 50 gives bucket 55 and bottom 50, p 89 gives 90
    // and bottom 15. From p 90 on the result would be 10 or less, so it is held at 10.
    int bottom = 105 - bucket;
    return {bottom <= 10 ? 10 : bottom, false};
}

} // namespace

std::string stringForPercentileWithRankTotalScoresAsPercentileIsTop(float rank, float totalScores, bool asPercentile,
                                                                    bool* isTop) {
    Percentile percentile = percentileOf(rank, totalScores);
    if (isTop)
        *isTop = percentile.top;
    return asPercentile ? LDFormattedStringFromPercentInteger(percentile.value)
                        : LDFormattedStringFromInteger(percentile.value);
}

std::string stringForPercentileRankingWithRankTotalScores(float rank, float totalScores) {
    bool top = false;
    std::string percent = stringForPercentileWithRankTotalScoresAsPercentileIsTop(rank, totalScores, true, &top);
    return SysFormat(LDLocalizedString(top ? "PERCENT_TOP_FORMAT" : "PERCENT_BOTTOM_FORMAT"), percent);
}

std::string stringForRankAndPercentileWithRankTotalScores(float rank, float totalScores) {
    std::string rankText =
        SysFormat(LDLocalizedString("RANK_WITH_SYMBOL_FORMAT"), ldRankFormatter()->stringFromNumber(rank));
    // Rank 3 of 10 is put together from "#3" and "top 25%". Word order and brackets come from the
    // localised format, not from this code.
    return SysFormat(LDLocalizedString("RANK_1_TOP_BOTTOM_2_FORMAT"), rankText,
                     stringForPercentileRankingWithRankTotalScores(rank, totalScores));
}

std::string stringForScoreAndPercentileWithRankTotalScoresFormattedScore(float rank, float totalScores,
                                                                         const std::string& formattedScore) {
    return SysFormat(LDLocalizedString("SCORE_1_TOP_BOTTOM_2_FORMAT"), formattedScore,
                     stringForPercentileRankingWithRankTotalScores(rank, totalScores));
}

} // namespace ludora
