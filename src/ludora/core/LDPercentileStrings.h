#pragma once

#include <string>

namespace ludora {

// Texts of where a rank stands among all scores of a leaderboard: "top 5%" to "top 50%" and "bottom 50%"
// to "bottom 10%", in steps of 5.

/// The percentile number of `rank` among `totalScores`, as a percentage when `asPercentile` is set, else as a
/// bare number. `isTop`, when given, tells whether it counts from the top. A rank or total below 1 gives
/// bottom 10.
std::string stringForPercentileWithRankTotalScoresAsPercentileIsTop(float rank, float totalScores, bool asPercentile,
                                                                    bool* isTop = nullptr);
/// "top 10%" or "bottom 20%" in the user's language.
std::string stringForPercentileRankingWithRankTotalScores(float rank, float totalScores);
/// The rank with its symbol and the percentile ranking: "#3 (top 5%)".
std::string stringForRankAndPercentileWithRankTotalScores(float rank, float totalScores);
/// The formatted score and the percentile ranking: "1,200 (top 5%)".
std::string stringForScoreAndPercentileWithRankTotalScoresFormattedScore(float rank, float totalScores,
                                                                         const std::string& formattedScore);

} // namespace ludora
