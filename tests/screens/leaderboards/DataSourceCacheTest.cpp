// The shared caches of table data sources and their keys.

#include "ludora/screens/leaderboards/DataSourceCache.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDPlayer.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

Ref<LDPlayer> playerP1() {
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = "P1";
    return make<LDPlayer>(record);
}

Ref<LDGame> gameG1() {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "G1";
    return make<LDGame>(record);
}

// The order matters: the test of names and limits pairs this list with its array by index and
// takes entry 3 for the leaderboard cache.
std::vector<DataSourceCache*> allCaches() {
    return {&DataSourceCache::playerDetailCache(), &DataSourceCache::gameDetailCache(),
            &DataSourceCache::gameCompareCache(), &DataSourceCache::leaderboardCache()};
}

// Gives each shared cache an entry, so that a count of 0 afterwards proves it was emptied and not
// merely unused.
void fill() {
    for (DataSourceCache* cache : allCaches())
        cache->setObjectForKey(make<SysObject>(), "P1G1");
}

} // namespace

// A missing player or game adds nothing to the key. Leaderboard keys put the game first and join
// their parts with hyphens; the shorter call gives the same key as passing 0 for both scopes.
TEST(DataSourceCache, KeysJoinThePlayersAndTheGamesKeys) {
    EXPECT_EQ(DataSourceCache::cacheKeyForPlayerGame(playerP1(), gameG1()), "P1G1");
    EXPECT_EQ(DataSourceCache::cacheKeyForPlayerGame(playerP1(), nullptr), "P1");
    EXPECT_EQ(DataSourceCache::cacheKeyForPlayerGame(nullptr, gameG1()), "G1");
    EXPECT_EQ(DataSourceCache::cacheKeyForLeaderboardWithGamePlayerCagetoryIDTimeScopePlayerScope(
                  gameG1(), playerP1(), std::string("K1"), 2, 0),
              "G1-P1-K1-2-0");
    EXPECT_EQ(DataSourceCache::cacheKeyForLeaderboardWithGamePlayerCagetoryID(gameG1(), playerP1(), std::string("K1")),
              "G1-P1-K1-0-0");
}

TEST(DataSourceCache, EachSharedCacheHasItsNameAndLimitAndIsMadeOnce) {
    const char* names[] = {"PlayerDetailDataSourceCache", "GameDetailDataSourceCache", "GameCompareDataSourceCache",
                           "LeaderboardDataSourceCache"};
    std::vector<DataSourceCache*> caches = allCaches();
    for (std::size_t i = 0; i < caches.size(); ++i) {
        EXPECT_EQ(caches[i]->name(), names[i]);
        EXPECT_EQ(caches[i]->countLimit(), 16u);
    }
    // The same address on a second call shows that the accessor hands out one shared object.
    EXPECT_EQ(&DataSourceCache::leaderboardCache(), caches[3]);
}

TEST(DataSourceCache, AMemoryWarningOrASignInChangeEmptiesEveryCache) {
    fill();
    SysApplication::didReceiveMemoryWarning();
    for (DataSourceCache* cache : allCaches())
        EXPECT_EQ(cache->count(), 0u) << cache->name();

    // The memory warning has already emptied the caches, so they are filled again before the
    // second trigger.
    fill();
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName);
    for (DataSourceCache* cache : allCaches())
        EXPECT_EQ(cache->count(), 0u) << cache->name();
}

// Dropping the only reference destroys the cache. The post afterwards would call into a dead
// object if its observer were still registered, so reaching the end is the whole check.
TEST(DataSourceCache, ACacheLetGoStopsObserving) {
    auto cache = make<DataSourceCache>("Passing", 16);
    cache->setObjectForKey(make<SysObject>(), "key");
    cache.reset();
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName);
}
