#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboardCategory.h"
#include "ludora/players/LDLeaderboardQuery.h"
#include "ludora/players/LDScore.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace ludora {

class LDLeaderboard;
class LDPlayer;
class LDResponse;
struct LDLeaderboardRanks;

/// Told when a leaderboard's loads begin and end; both optional.
class LDLeaderboardDelegate {
public:
    virtual ~LDLeaderboardDelegate() = default;
    virtual void leaderboardDidBeginLoading(const Ref<LDLeaderboard>& leaderboard) {}
    virtual void leaderboardDidFinishLoading(const Ref<LDLeaderboard>& leaderboard) {}
};

/// A query of a leaderboard and, once loaded, its scores. Set the scopes, the
/// range or a list of players and the category, then load; each load fills
/// the scores, the maximum rank, the title and the local player's score.
class LDLeaderboard : public SysObject {
public:
    /// None when the answer held no scores.
    using ScoresHandler =
        std::function<void(const std::optional<std::vector<Ref<LDScore>>>& scores, const Ref<SysError>& error)>;
    using CategoriesHandler =
        std::function<void(const std::optional<std::vector<Ref<LDLeaderboardCategory>>>& categories,
                           const Ref<LDLeaderboardCategory>& aggregate, const Ref<SysError>& error)>;
    using CategoryNamesHandler =
        std::function<void(const std::vector<std::string>& categories, const std::vector<std::string>& titles,
                           const Ref<SysError>& error)>;
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;

    /// Ranks 1 to 10 of everybody, all time.
    LDLeaderboard();
    /// These players' scores, all time.
    explicit LDLeaderboard(std::vector<std::string> playerIDs);

    LDLeaderboardTimeScope timeScope() const { return _query.timeScope; }
    void setTimeScope(LDLeaderboardTimeScope scope) { _query.timeScope = scope; }
    /// Used only without a list of players.
    LDLeaderboardPlayerScope playerScope() const { return _query.playerScope; }
    void setPlayerScope(LDLeaderboardPlayerScope scope) { _query.playerScope = scope; }
    const LDRange& range() const { return _query.range; }
    /// Raises SysRangeException, keeping the range, for location 0 or a length above 100.
    void setRange(LDRange range);
    /// None: the game's aggregate leaderboard when it has one, else its default category.
    const std::optional<std::string>& category() const { return _query.category; }
    void setCategory(std::optional<std::string> category) { _query.category = std::move(category); }
    const std::optional<std::vector<std::string>>& playerIDs() const { return _query.playerIDs; }
    void setPlayerIDs(std::optional<std::vector<std::string>> playerIDs) { _query.playerIDs = std::move(playerIDs); }
    /// What a load would ask for now.
    const LDLeaderboardQuery& query() const { return _query; }

    const std::optional<std::string>& title() const { return _title; }
    void setTitle(std::optional<std::string> title) { _title = std::move(title); }
    const std::optional<std::vector<Ref<LDScore>>>& scores() const { return _scores; }
    void setScores(std::optional<std::vector<Ref<LDScore>>> scores) { _scores = std::move(scores); }
    /// The number of ranked entries, from the last answer.
    std::uint32_t maxRange() const { return _maxRange; }
    void setMaxRange(std::uint32_t maxRange) { _maxRange = maxRange; }
    const Ref<LDScore>& localPlayerScore() const { return _localPlayerScore; }
    void setLocalPlayerScore(Ref<LDScore> score) { _localPlayerScore = std::move(score); }
    /// The loads under way. Changed only by atomic adds, so it may be read on any thread.
    std::int32_t loadingCount() const { return _loadingCount; }
    void setLoadingCount(std::int32_t count) { _loadingCount = count; }
    void incrementLoadingCountAtomically() { _loadingCount.fetch_add(1); }
    void decrementLoadingCountAtomically() { _loadingCount.fetch_sub(1); }
    /// The sequence number of the newest load's request.
    std::int32_t sequenceNumber() const { return _sequenceNumber; }
    void setSequenceNumber(std::int32_t sequenceNumber) { _sequenceNumber = sequenceNumber; }
    /// Any thread.
    bool isLoading() const { return _loadingCount != 0; }
    /// Not owned.
    std::shared_ptr<LDLeaderboardDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<LDLeaderboardDelegate> delegate) { _delegate = std::move(delegate); }

    /// Loads the current game's scores.
    void loadScoresWithCompletionHandler(ScoresHandler handler);
    /// Loads the scores that the leaderboard asks for now. A load that a newer one overtook answers error 2
    /// and changes nothing. The handler runs once, on the main queue.
    void loadScoresForGameWithCompletionHandler(Ref<LDGame> game, ScoresHandler handler);

    /// The current game's categories for the local player: identifiers and titles, in order.
    static void loadCategoriesWithCompletionHandler(CategoryNamesHandler handler);
    static void loadCategoriesForGameWithCompletionHandler(Ref<LDGame> game, CategoriesHandler handler);
    /// The game's categories with `player`'s ranks; the aggregate category is always none.
    static void loadCategoriesForGameWithPlayerWithCompletionHandler(Ref<LDGame> game, Ref<LDPlayer> player,
                                                                     CategoriesHandler handler);
    /// Makes `category` the local player's default leaderboard of the game.
    static void setDefaultLeaderboardWithCompletionHandler(std::optional<std::string> category, ErrorHandler handler);

    std::string description() const override;

private:
    struct Load;
    void finishLoad(const Load& load, std::int32_t sequenceNumber, const Ref<LDResponse>& response);
    void applyLoad(const Load& load, LDLeaderboardRanks& ranks, const Ref<LDResponse>& response);
    void tellDelegate(bool began);

    LDLeaderboardQuery _query;
    std::optional<std::string> _title;
    std::optional<std::vector<Ref<LDScore>>> _scores;
    std::uint32_t _maxRange = 0;
    Ref<LDScore> _localPlayerScore;
    std::atomic<std::int32_t> _loadingCount{0};
    std::int32_t _sequenceNumber = 0;
    std::weak_ptr<LDLeaderboardDelegate> _delegate;
};

} // namespace ludora
