#pragma once

#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysNotificationCenter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

class LDGame;
class LDPlayer;

/// A memory cache of table data sources, so that going back to a player, a game, a comparison or a
/// leaderboard in the service's own application shows the rows it had at once. Each cache empties itself
/// when memory runs short and whenever the signed-in player changes.
class DataSourceCache : public SysCache {
public:
    DataSourceCache(std::string name, std::size_t countLimit);
    ~DataSourceCache() override;

    // The shared caches, one for each kind of screen, made on first use.
    static DataSourceCache& playerDetailCache();
    static DataSourceCache& gameDetailCache();
    static DataSourceCache& gameCompareCache();
    static DataSourceCache& leaderboardCache();

    /// The player's key followed directly by the game's; either alone when the other is absent. At least one
    /// of them must be given.
    static std::string cacheKeyForPlayerGame(const Ref<LDPlayer>& player, const Ref<LDGame>& game);
    /// "game-player-category-timeScope-playerScope". Game, player and category must all be given.
    static std::string cacheKeyForLeaderboardWithGamePlayerCagetoryIDTimeScopePlayerScope(
        const Ref<LDGame>& game, const Ref<LDPlayer>& player, const std::optional<std::string>& categoryID,
        std::int32_t timeScope, std::int32_t playerScope);
    /// The same with both scopes 0.
    static std::string cacheKeyForLeaderboardWithGamePlayerCagetoryID(const Ref<LDGame>& game,
                                                                      const Ref<LDPlayer>& player,
                                                                      const std::optional<std::string>& categoryID);

    /// Empties the cache in answer to `notification`.
    void purgeCache(const SysNotification& notification);

private:
    SysSubscription _memoryWarnings;
    SysSubscription _authenticationChanges;
};

} // namespace ludora
