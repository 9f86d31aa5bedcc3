#pragma once

#include "ludora/core/records/LDGameRecordInternal.h"
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysError.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDScore.h"

#include <functional>
#include <optional>
#include <vector>

namespace ludora {

class LDPlayer;

/// One player's history with one game: when it was played, achievements and
/// points, ranks, best score and the player's rating. Records are shared through
/// a process-wide cache by player and game.
class LDGameRecord : public SysObject {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    /// None when the answer held no records.
    using RecordsHandler =
        std::function<void(const std::optional<std::vector<Ref<LDGameRecord>>>& records, const Ref<SysError>& error)>;
    using RecordHandler = std::function<void(const Ref<LDGameRecord>& record, const Ref<SysError>& error)>;

    /// Over `internal` (or an empty record), for `player` and `game`.
    LDGameRecord(Ref<LDGameRecordInternal> internal, Ref<LDPlayer> player, Ref<LDGame> game);

    // The cache.
    static std::string cacheKeyForPlayerGame(const Ref<LDPlayer>& player, const Ref<LDGame>& game);
    static std::string cacheKeyForPlayerInternal(const Ref<LDPlayer>& player,
                                                 const Ref<LDGameRecordInternal>& internal);
    static SysCache& internalRepresentationCache();
    /// The cached record, or a new empty one for the game, which is cached.
    static Ref<LDGameRecordInternal> internalRepresentationForPlayerGame(const Ref<LDPlayer>& player,
                                                                         const Ref<LDGame>& game);
    static Ref<LDGameRecord> gameRecordForPlayerGame(const Ref<LDPlayer>& player, const Ref<LDGame>& game);

    // Loads. Handlers run once, on the main queue.
    /// One record per game asked, in the caller's order (an empty one where the service had none).
    static void loadGameRecordsForPlayerGamesWithCompletionHandler(const Ref<LDPlayer>& player,
                                                                   const std::vector<Ref<LDGame>>& games,
                                                                   RecordsHandler handler);
    static void loadGameRecordForPlayerGameWithCompletionHandler(const Ref<LDPlayer>& player, const Ref<LDGame>& game,
                                                                 RecordHandler handler);
    /// Refreshes the records in place, one request per player. The handler runs after every answer,
    /// with the first error of any.
    static void updateGameRecordsWithCompletionHandlerAndError(const std::vector<Ref<LDGameRecord>>& records,
                                                               ErrorHandler handler);

    /// Rates the game from 0 to 5. The new rating shows at once and goes back when the service refuses
    /// it. A rating outside the range answers error 17 at once, on this thread.
    void submitRatingWithCompletionHandler(float rating, ErrorHandler handler);

    const Ref<LDGameRecordInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDGameRecordInternal> internal);
    const Ref<LDGame>& game() const { return _game; }
    void setGame(Ref<LDGame> game) { _game = std::move(game); }
    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player) { _player = std::move(player); }

    const std::optional<SysDate>& lastPlayedDate() const { return _internal->lastPlayedDate; }
    const std::optional<SysDate>& purchaseDate() const { return _internal->purchaseDate; }
    std::uint32_t achievements() const { return _internal->achievements; }
    std::uint32_t achievementPoints() const { return _internal->achievementPoints; }
    std::uint32_t rank() const { return _internal->rank; }
    std::uint32_t maxRank() const { return _internal->maxRank; }
    std::uint32_t friendRank() const { return _internal->friendRank; }
    std::uint32_t maxFriendRank() const { return _internal->maxFriendRank; }
    const std::optional<std::string>& categoryID() const { return _internal->categoryID; }
    float rating() const { return _internal->rating; }
    void setRating(float rating) { _internal->rating = rating; }

    bool played() const { return _internal->lastPlayedDate.has_value(); }
    bool supportsAchievements() const { return _game && _game->internal()->supportsAchievements; }
    bool supportsLeaderboards() const { return _game && _game->internal()->supportsLeaderboards; }
    std::uint32_t numberOfCategories() const { return _game ? _game->internal()->numberOfCategories : 0; }
    std::uint32_t maxAchievements() const { return _game ? _game->internal()->numberOfAchievements : 0; }
    std::uint32_t maxAchievementPoints() const { return _game ? _game->internal()->maxAchievementPoints : 0; }
    /// A new score over the record's score, on every call.
    Ref<LDScore> score() const { return LDScore::createWithInternalRepresentation(_internal->score); }

    /// Equal to a record of an equal player and an equal game, whatever the records hold.
    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Ref<LDGameRecordInternal> _internal;
    Ref<LDGame> _game;
    Ref<LDPlayer> _player;
};

} // namespace ludora
