/*
 * Tests the typed view over stored preferences: defaults, strict reading of booleans, setters with
 * their change notices, and values derived from several keys. Reads and writes go to preference
 * files in the device folder, which other processes may change, and the last test shows when such
 * changes become visible. Raw values are stored past the setters to see how unexpected kinds are
 * read. The fixture removes the files before each test, because both the files and the shared
 * object outlive a test.
 */
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPreferences.h"
#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

class LDPreferencesTest : public testing::Test {
protected:
    // Removing a file is not enough, since values read earlier may still be held in memory;
    // synchronizing after the removal lets the store take up the empty domain. The shared object
    // is fetched last, when the domains are already clean.
    void SetUp() override {
        for (const char* domain : {LDPreferencesDomain, LDStoreDemoSettingsSuite, LDHomeScreenDomain}) {
            std::filesystem::remove(SysPreferences::fileForDomain(domain));
            SysPreferences::synchronize(domain);
        }
        std::filesystem::remove(SysDeviceFolder() / "device.json");
        prefs = LDPreferences::sharedPreferences();
    }
    void TearDown() override {
        // One test raises this default to 8; it goes back to 4, the number that the same test
        // expects at its start.
        prefs->setMaxDefaultPlayersP2P(4);
        std::filesystem::remove(SysDeviceFolder() / "device.json");
    }
    // Stores a value of whatever kind under a key, which the typed setters do not allow. A failed
    // assertion here leaves only this helper, not the calling test.
    static void storeRaw(const char* key, SysValue value, const char* domain = LDPreferencesDomain) {
        ASSERT_TRUE(SysPreferences::setValue(key, std::move(value), domain));
    }
    Ref<LDPreferences> prefs;
};

} // namespace

TEST_F(LDPreferencesTest, AnEmptyDomainAnswersTheDefaults) {
    EXPECT_EQ(prefs->environment(), 5);
    EXPECT_EQ(prefs->pushEnvironment(), 1);
    EXPECT_EQ(prefs->pipeliningSetting(), 0);
    EXPECT_EQ(prefs->operationTimeout(), 15.0);
    EXPECT_EQ(prefs->operationRetryDelay(), 1.0);
    EXPECT_EQ(prefs->operationRetryCount(), 3u);
    EXPECT_EQ(prefs->terminationInterval(), 30.0);
    EXPECT_EQ(prefs->garbageCollectionInterval(), 300.0);
    EXPECT_EQ(prefs->minimumCacheTTL(), 10.0);
    EXPECT_TRUE(prefs->isNotificationCenterEnabled());
    EXPECT_TRUE(prefs->notificationBadgesEnabled());
    EXPECT_TRUE(prefs->notificationSoundsEnabled());
    EXPECT_TRUE(prefs->notificationAlertsEnabled());
    for (bool flag : {prefs->allowUnsignedBag(), prefs->useTestProtocols(), prefs->ignoreSandbox(),
                      prefs->verboseLogging(), prefs->forceRelay(), prefs->preemptiveRelay(), prefs->showRating(),
                      prefs->showPopularityInsteadOfRating(), prefs->useInternalHeader()})
        EXPECT_FALSE(flag);
    EXPECT_EQ(prefs->logFilter(), 0u);
    // An unset address is absent, which differs from an empty text.
    EXPECT_FALSE(prefs->storeBagURL());
    EXPECT_FALSE(prefs->HTTPShouldUsePipelining());
}

// Badges and sounds are on by default, yet a stored "YES" or number 1 turns them off. The default
// applies only when the key is missing; a value of the wrong kind reads as no.
TEST_F(LDPreferencesTest, OnlyTheBooleanTrueReadsAsYes) {
    storeRaw("LDForceRelay", SysValue(1));
    storeRaw("LDNotificationBadges", SysValue("YES"));
    storeRaw("LDNotificationSounds", SysValue(1));
    storeRaw("LDPreemptiveRelay", SysValue(true));
    EXPECT_FALSE(prefs->forceRelay());
    EXPECT_FALSE(prefs->notificationBadgesEnabled());
    EXPECT_FALSE(prefs->notificationSoundsEnabled());
    EXPECT_TRUE(prefs->preemptiveRelay());
}

TEST_F(LDPreferencesTest, SettersStoreTheirKindAndAnnounceTheKey) {
    std::vector<std::string> keys;
    auto subscription = SysNotificationCenter::defaultCenter().addObserver(
        SysPreferencesDidChangeNotification, nullptr, [&](const SysNotification& n) {
            // Notices are posted for any domain, so those of other domains are passed over.
            if (n.userInfo.at(SysPreferencesDomainKey) == SysValue(LDPreferencesDomain))
                keys.push_back(*n.userInfo.at(SysPreferencesKeyKey).string());
        });
    prefs->setOperationTimeout(2.5);
    prefs->setShowRating(true);
    prefs->setStoreBagURL("https://bag.example/");
    prefs->setOperationRetryCount(7);
    // The names must match the stored keys letter for letter, LDOperationTimout included, because
    // values already on disk are found under that spelling. The order is that of the setter calls.
    EXPECT_EQ(keys, (std::vector<std::string>{"LDOperationTimout", "LDShowRating", "LDCustomStoreBagURL",
                                              "LDOperationRetryCount"}));
    EXPECT_EQ(prefs->operationTimeout(), 2.5);
    EXPECT_TRUE(prefs->showRating());
    EXPECT_EQ(prefs->storeBagURL(), "https://bag.example/");
    // The value must be stored as a real boolean: a number 1 would be read back as no.
    EXPECT_EQ(SysPreferences::copyValue("LDShowRating", LDPreferencesDomain)->strictBool(), true);
    EXPECT_EQ(SysPreferences::copyValue("LDOperationRetryCount", LDPreferencesDomain), SysValue(7));
    // Setting nothing removes the key, so the getter is back to answering that there is no
    // address.
    prefs->setStoreBagURL(std::nullopt);
    EXPECT_FALSE(SysPreferences::copyValue("LDCustomStoreBagURL", LDPreferencesDomain));
}

TEST_F(LDPreferencesTest, PlayerLimitsFallBackToTheServerDefaults) {
    EXPECT_EQ(prefs->maxPlayersP2P(), 4u);
    EXPECT_EQ(prefs->maxPlayersHosted(), 16u);
    EXPECT_EQ(prefs->maxPlayersTurnBased(), 16u);
    // The peer-to-peer limit first follows the server default, 4 and then 8. Once a limit of its
    // own is stored it wins, even though 3 is the smaller number.
    prefs->setMaxDefaultPlayersP2P(8);
    EXPECT_EQ(prefs->maxPlayersP2P(), 8u);
    prefs->setMaxPlayersP2P(3);
    EXPECT_EQ(prefs->maxPlayersP2P(), 3u);
}

TEST_F(LDPreferencesTest, LogFilterStoresEveryKeyAndPostsInBitOrder) {
    // One key for each of the lowest seven bits, from bit value 1 to bit value 64; the position in
    // this list is the position of the bit.
    const char* keys[] = {"LDGeneralLogFilter", "LDErrorLogFilter", "LDMatchMakingLogFilter", "LDDaemonLogFilter",
                          "LDCacheLogFilter",   "LDPerfLogFilter",  "LDHTTPLogFilter"};
    std::vector<std::string> posted;
    auto subscription = SysNotificationCenter::defaultCenter().addObserver(
        SysPreferencesDidChangeNotification, nullptr,
        [&](const SysNotification& n) { posted.push_back(*n.userInfo.at(SysPreferencesKeyKey).string()); });
    // An empty filter still writes seven explicit false values and posts seven notices; the keys
    // are not removed.
    prefs->setLogFilter(0);
    EXPECT_EQ(prefs->logFilter(), 0u);
    for (const char* key : keys)
        EXPECT_EQ(SysPreferences::copyValue(key, LDPreferencesDomain)->strictBool(), false) << key;
    EXPECT_EQ(posted, std::vector<std::string>(std::begin(keys), std::end(keys)));

    // 256 has no key of its own and is lost, so 2, 16 and 64 come back as 82.
    prefs->setLogFilter(2 | 16 | 64 | 256);
    EXPECT_EQ(prefs->logFilter(), 2u | 16u | 64u);
    // The general key now holds the number 1 and not a boolean, so its bit stays off and the
    // filter reads 82 as before.
    storeRaw("LDGeneralLogFilter", SysValue(1));
    EXPECT_EQ(prefs->logFilter(), 2u | 16u | 64u);
}

TEST_F(LDPreferencesTest, HostNamesByEnvironment) {
    // Environments outside 1 to 9, here 0, -3 and 10, fall back to the production host. The true
    // flag in the second call gives production whatever the environment.
    const std::pair<std::int64_t, const char*> table[] = {
        {1, LDURLComponentHostTD1External}, {2, LDURLComponentHostSandbox},     {3, LDURLComponentHostTD1Internal},
        {4, LDURLComponentHostTD2Internal}, {5, LDURLComponentHostProduction},  {6, LDURLComponentHostTD2External},
        {7, LDURLComponentHostProduction},  {8, LDURLComponentHostTD4Internal}, {9, LDURLComponentHostTD4External},
        {0, LDURLComponentHostProduction},  {-3, LDURLComponentHostProduction}, {10, LDURLComponentHostProduction}};
    for (const auto& [environment, host] : table) {
        EXPECT_STREQ(LDPreferences::hostNameForEnvironment(environment, false), host) << environment;
        EXPECT_STREQ(LDPreferences::hostNameForEnvironment(environment, true), LDURLComponentHostProduction);
    }
}

TEST_F(LDPreferencesTest, StoreDemoModeIsReadFromTheSuiteWhenMade) {
    EXPECT_FALSE(make<LDPreferences>()->isStoreDemoModeEnabled());
    storeRaw(LDStoreDemoModeKey, SysValue(true), LDStoreDemoSettingsSuite);
    // A new object is made instead of using the shared one, because the mode is read during
    // construction. The object then keeps its answer when the stored value turns false.
    auto demo = make<LDPreferences>();
    EXPECT_TRUE(demo->isStoreDemoModeEnabled());
    storeRaw(LDStoreDemoModeKey, SysValue(false), LDStoreDemoSettingsSuite);
    EXPECT_TRUE(demo->isStoreDemoModeEnabled());
}

TEST_F(LDPreferencesTest, SystemWideNotificationsAreOffOnlyForAValidFalse) {
    EXPECT_TRUE(LDPreferences::isSystemWideNotificationsEnabled());
    // Unlike the library's own flags, this one reads loosely: 0 and "no" count as false. A value
    // that cannot be read as a boolean, such as "maybe" or an array, leaves notifications on, just
    // like a missing one.
    const std::pair<SysValue, bool> cases[] = {{SysValue(false), false},  {SysValue(0), false},
                                               {SysValue("no"), false},   {SysValue(true), true},
                                               {SysValue("maybe"), true}, {SysValue(SysArray{}), true}};
    for (const auto& [value, expected] : cases) {
        storeRaw(LDHomeScreenRemoteNotificationsKey, value, LDHomeScreenDomain);
        EXPECT_EQ(LDPreferences::isSystemWideNotificationsEnabled(), expected) << value.description();
    }
}

TEST_F(LDPreferencesTest, RestrictionsAreForbiddenOnlyAtTwo) {
    EXPECT_FALSE(prefs->isMultiplayerGamingRestricted());
    // Only the value 2 forbids. Adding friends has 1 and stays allowed, which a test for any
    // nonzero value would get wrong.
    auto facts = SysDictionary{{"restrictions", SysValue(SysDictionary{{"multiplayer", SysValue(2)},
                                                                       {"addingFriends", SysValue(1)},
                                                                       {"installingApps", SysValue(2)}})}};
    ASSERT_TRUE(SysJSON::writeFile(SysDeviceFolder() / "device.json", SysValue(facts)));
    // The same object answered false before the file was written, so the restrictions are looked
    // up at the time of the question.
    EXPECT_TRUE(prefs->isMultiplayerGamingRestricted());
    EXPECT_FALSE(prefs->isAddingFriendsRestricted());
    EXPECT_TRUE(prefs->isAppInstallationRestricted());
}

TEST_F(LDPreferencesTest, SharedPreferencesSeesWritesOfOtherProcesses) {
    prefs->setEnvironment(2);
    // Writing the file directly stands for another process: the store in this process is not told
    // about the change.
    ASSERT_TRUE(SysJSON::writeFile(SysPreferences::fileForDomain(LDPreferencesDomain),
                                   SysDictionary{{"LDStoreBagEnvironment", SysValue(9)}}));
    // This check has to come first. The object goes on answering 2 until sharedPreferences is
    // called again, and that call takes up the 9 from the file.
    EXPECT_EQ(prefs->environment(), 2);
    EXPECT_EQ(LDPreferences::sharedPreferences()->environment(), 9);
}
