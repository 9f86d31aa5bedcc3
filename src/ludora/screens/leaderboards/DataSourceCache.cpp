/*
 * Holds table data sources under string keys in four process-wide caches and builds the keys that
 * screens use to find them. A screen asks for a key, looks it up in the cache for its kind and
 * stores a new source under the same key on a miss. Each cache subscribes to two notices when it
 * is made, and either one leads to purgeCache, which empties it whole.
 */
#include "ludora/screens/leaderboards/DataSourceCache.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

DataSourceCache::DataSourceCache(std::string name, std::size_t countLimit)
    : SysCache(std::move(name)) {
    // The limit is set before the subscriptions are made; the shared caches below all pass 16.
    setCountLimit(countLimit);
    SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
    // The handler holds a bare `this`, so the subscriptions must stay members: they have to end
    // before the cache does.
    auto purge = [this](const SysNotification& notification) {
        purgeCache(notification);
    };
    _memoryWarnings = center.addObserver(SysApplicationDidReceiveMemoryWarningNotification, nullptr, purge);
    _authenticationChanges = center.addObserver(LDPlayerAuthenticationDidChangeNotificationName, nullptr, purge);
}

// The subscriptions end with the members, before the cache itself goes.
DataSourceCache::~DataSourceCache() = default;

// Each made once, even when first asked from two threads, and never destroyed.
DataSourceCache& DataSourceCache::playerDetailCache() {
    // The static is a pointer to a Ref on the heap, so no destructor runs at exit and the returned
    // reference stays valid for the whole life of the process.
    static auto* cache = new Ref<DataSourceCache>(make<DataSourceCache>("PlayerDetailDataSourceCache", 16));
    return **cache;
}

DataSourceCache& DataSourceCache::gameDetailCache() {
    static auto* cache = new Ref<DataSourceCache>(make<DataSourceCache>("GameDetailDataSourceCache", 16));
    return **cache;
}

DataSourceCache& DataSourceCache::gameCompareCache() {
    static auto* cache = new Ref<DataSourceCache>(make<DataSourceCache>("GameCompareDataSourceCache", 16));
    return **cache;
}

DataSourceCache& DataSourceCache::leaderboardCache() {
    static auto* cache = new Ref<DataSourceCache>(make<DataSourceCache>("LeaderboardDataSourceCache", 16));
    return **cache;
}

// Drops only the cache's own references. A source that a screen still holds lives on there, but
// the next lookup misses and a new one is made.
void DataSourceCache::purgeCache(const SysNotification& notification) {
    LD_LOG(LDLogBitDefault, "PURGING CACHE IN RESPONSE TO: %@", notification.name);
    removeAllObjects();
}

// A missing key counts as an empty string, so building a key does not fail on it.
static std::string keyOf(const std::optional<std::string>& key) {
    return key.value_or(std::string());
}

// Keys "p1" and "g7" give "p1g7"; the player alone gives "p1". With neither, the error is only
// logged and the result is an empty string.
std::string DataSourceCache::cacheKeyForPlayerGame(const Ref<LDPlayer>& player, const Ref<LDGame>& game) {
    if (!player && !game)
        LD_LOG(LDLogBitError, "player != nil || game != nil");
    std::string key;
    if (player)
        key += keyOf(player->cacheKey());
    if (game)
        key += keyOf(game->cacheKey());
    return key;
}

// Keys "g7" and "p1", category "wins" and scopes 2 and 0 give "g7-p1-wins-2-0". A missing part is
// logged and left empty while its hyphens stay, as in "g7--wins-2-0" without a player.
std::string DataSourceCache::cacheKeyForLeaderboardWithGamePlayerCagetoryIDTimeScopePlayerScope(
    const Ref<LDGame>& game, const Ref<LDPlayer>& player, const std::optional<std::string>& categoryID,
    std::int32_t timeScope, std::int32_t playerScope) {
    if (!categoryID || !player || !game)
        LD_LOG(LDLogBitError, "category != nil && player != nil && game != nil");
    return SysFormat("%@-%@-%@-%d-%d", game ? keyOf(game->cacheKey()) : std::string(),
                     player ? keyOf(player->cacheKey()) : std::string(), keyOf(categoryID), timeScope, playerScope);
}

std::string
DataSourceCache::cacheKeyForLeaderboardWithGamePlayerCagetoryID(const Ref<LDGame>& game, const Ref<LDPlayer>& player,
                                                                const std::optional<std::string>& categoryID) {
    return cacheKeyForLeaderboardWithGamePlayerCagetoryIDTimeScopePlayerScope(game, player, categoryID, 0, 0);
}

} // namespace ludora
