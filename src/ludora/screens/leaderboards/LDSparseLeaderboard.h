#pragma once

#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDPlayer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// Whether `rank` lies in `range`, in unsigned arithmetic: rank 0 and ranks before the location never do.
inline bool LDRangeContainsRank(LDRange range, std::uint32_t rank) {
    return rank - range.location < range.length;
}
/// From the smaller location to the larger end; an empty range takes part with its location.
LDRange LDRangeUnion(LDRange a, LDRange b);
/// Empty (length 0) when the two do not overlap; touching ranges do not.
LDRange LDRangeIntersection(LDRange a, LDRange b);
/// "{location, length}".
std::string LDStringFromRange(LDRange range);

/// The paging model behind one scores column of the leaderboard screen. It keeps the current page of
/// loaded scores, one run of older pages and a displayed range of ranks that only grows, and answers every
/// displayed rank with a score: a loaded one, the local player's, an older one, or a placeholder that
/// carries only the rank. The local player's and a compare player's scores are showcased below the
/// displayed rows when their ranks lie outside them. Main thread only.
class LDSparseLeaderboard : public LDLeaderboard {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    /// The index of no score.
    static constexpr std::uint32_t notFound = 2147483647;
    /// The ranks that one show-more step adds, and the page size of the windows it loads.
    static constexpr std::uint32_t pageSize = 25;

    explicit LDSparseLeaderboard(Ref<LDGame> game);

    const Ref<LDGame>& game() const { return _game; }
    void setGame(Ref<LDGame> game) { _game = std::move(game); }
    /// The player whose screen this is; none or the local player means no comparison.
    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player) { _player = std::move(player); }

    /// Every range that was ever available, joined; it never shrinks.
    LDRange totalRange() const { return _totalRange; }
    LDRange availableRange() const { return _availableRange; }
    LDRange displayedRange() const { return _displayedRange; }
    void setDisplayedRange(LDRange range) { _displayedRange = range; }
    LDRange oldRange() const { return _oldRange; }
    void setOldRange(LDRange range) { _oldRange = range; }
    /// The requested range.
    LDRange loadedRange() const { return range(); }

    const std::vector<Ref<LDScore>>& availableScores() const { return _availableScores; }
    /// Makes `scores` the current page and joins its ranks into the total range.
    void setAvailableScores(std::vector<Ref<LDScore>> scores);
    const Ref<LDScore>& comparePlayerScore() const { return _comparePlayerScore; }
    void setComparePlayerScore(Ref<LDScore> score) { _comparePlayerScore = std::move(score); }
    /// The error of the last finished load; none after a success.
    const Ref<SysError>& error() const { return _error; }
    void setError(Ref<SysError> error) { _error = std::move(error); }
    const std::vector<Ref<LDScore>>& oldScores() const { return _oldScores; }
    void setOldScores(std::vector<Ref<LDScore>> scores) { _oldScores = std::move(scores); }

    bool displayLocalPlayer() const;
    bool displayComparePlayer() const;
    bool moreScoresAvailable() const;

    /// The score of rank `index` + 1.
    Ref<LDScore> scoreAtIndex(std::uint32_t index) const;
    /// Row `index` of the displayed rows, then of the showcased ones.
    Ref<LDScore> visibleScoreAtIndex(std::uint32_t index) const;
    /// Index 0 and 1 of the showcased scores, the smaller rank first; none beyond.
    Ref<LDScore> showcasedScoreAtShowcaseIndex(std::uint32_t index) const;
    /// False only when both the local and the compare score are showcased and their ranks are not neighbours.
    bool showcasedScoresAdjacent() const;
    /// The window to load so that `rank` has a page of neighbours on either side.
    static LDRange rangeToLoadForRank(std::uint32_t rank);

    /// Makes the base's last scores the current page.
    void swapScores();
    /// Loads `window`. A failed or empty load puts back what the leaderboard showed before; a load that a
    /// newer one overtook reports error 2 and changes nothing. The handler runs once, on the main queue.
    void loadScoresInRangeWithCompletionHandler(LDRange window, ErrorHandler handler);
    void purgeOldScores();

    /// The index (rank - 1) of the player's score on the current page, or `notFound`.
    std::uint32_t indexOfScoreForPlayerID(const std::string& playerID) const;
    Ref<LDScore> scoreForPlayerID(const std::string& playerID) const;
    /// The scores of the current page, in page order, once for each identifier they match.
    std::vector<Ref<LDScore>> scoresForPlayerIDs(const std::vector<std::string>& playerIDs) const;

    static LDRange rangeForScoreArray(const std::vector<Ref<LDScore>>& scores);
    /// Merges `scores` into the run `old`, which keeps one contiguous run of ranks; a page that does not
    /// overlap the run replaces it.
    static std::vector<Ref<LDScore>>& unionOldScoreArrayWithScoreArray(std::vector<Ref<LDScore>>& old,
                                                                       const std::vector<Ref<LDScore>>& scores);

    std::string description() const override;

private:
    struct Previous;
    void finishLoad(const Previous& previous, LDRange window, std::uint64_t load,
                    const std::optional<std::vector<Ref<LDScore>>>& scores, const Ref<SysError>& error,
                    ErrorHandler handler);
    void lookUpComparePlayer(Ref<SysError> pageError, ErrorHandler handler);
    bool isComparing() const;

    Ref<LDGame> _game;
    Ref<LDPlayer> _player;
    LDRange _totalRange{1, 0};
    LDRange _availableRange{1, 0};
    LDRange _displayedRange{1, pageSize};
    std::vector<Ref<LDScore>> _availableScores;
    Ref<LDScore> _comparePlayerScore;
    Ref<SysError> _error;
    LDRange _oldRange{1, 0};
    std::vector<Ref<LDScore>> _oldScores;
    /// Counts the loads started here, so that an answer knows whether a newer one has begun.
    std::uint64_t _loadCount = 0;
};

} // namespace ludora
