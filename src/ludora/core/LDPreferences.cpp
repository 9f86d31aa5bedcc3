#include "ludora/core/LDPreferences.h"

#include "ludora/host/base/SysPreferences.h"
#include "ludora/host/base/SysUserDefaults.h"
#include "ludora/host/device/SysDeviceFacts.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace ludora {

const char* const LDURLComponentHostProduction = "static.arenet.ludora.org";
const char* const LDURLComponentHostSandbox = "sandbox.arenet.ludora.org";
const char* const LDURLComponentHostTD1External = "td1.arenet.ludora.org";
const char* const LDURLComponentHostTD1Internal = "td1-internal.arenet.ludora.org";
const char* const LDURLComponentHostTD2External = "td2.arenet.ludora.org";
const char* const LDURLComponentHostTD2Internal = "td2-internal.arenet.ludora.org";
const char* const LDURLComponentHostTD4External = "td4.arenet.ludora.org";
const char* const LDURLComponentHostTD4Internal = "td4-internal.arenet.ludora.org";

namespace {

// The log preferences, in bit order 1, 2, 4 ... 64.
constexpr const char* kLogFilterKeys[] = {"LDGeneralLogFilter", "LDErrorLogFilter", "LDMatchMakingLogFilter",
                                          "LDDaemonLogFilter",  "LDCacheLogFilter", "LDPerfLogFilter",
                                          "LDHTTPLogFilter"};

std::optional<SysValue> stored(const char* key) {
    return SysPreferences::copyValue(key, LDPreferencesDomain);
}

bool boolFor(const char* key, bool fallback) {
    auto value = stored(key);
    if (!value)
        return fallback;
    return value->strictBool() == true;
}

std::int64_t integerFor(const char* key, std::int64_t fallback) {
    auto value = stored(key);
    return value ? value->int64Value() : fallback;
}

std::uint32_t unsignedFor(const char* key, std::uint32_t fallback) {
    auto value = stored(key);
    return value ? static_cast<std::uint32_t>(value->uint64Value()) : fallback;
}

double realFor(const char* key, double fallback) {
    auto value = stored(key);
    return value ? value->doubleValue() : fallback;
}

void store(const char* key, std::optional<SysValue> value) {
    SysPreferences::setValue(key, std::move(value), LDPreferencesDomain);
    SysPreferences::postChange(LDPreferencesDomain, key);
}

// How the host reads a boolean preference: booleans, numbers and the texts
// "true", "false", "yes" and "no" in any case; anything else is no boolean.
std::optional<bool> hostBoolean(const SysValue& value) {
    if (auto flag = value.strictBool())
        return flag;
    if (value.isNumber())
        return value.doubleValue() != 0;
    if (const auto* text = value.string()) {
        std::string lower(*text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "true" || lower == "yes")
            return true;
        if (lower == "false" || lower == "no")
            return false;
    }
    return std::nullopt;
}

} // namespace

Ref<LDPreferences> LDPreferences::sharedPreferences() {
    static auto* shared = new Ref<LDPreferences>(make<LDPreferences>());
    SysPreferences::synchronize(LDPreferencesDomain);
    return *shared;
}

LDPreferences::LDPreferences() {
    auto& defaults = SysUserDefaults::standard();
    defaults.addSuiteNamed(LDStoreDemoSettingsSuite);
    _storeDemoModeEnabled = defaults.boolForKey(LDStoreDemoModeKey);
}

std::int64_t LDPreferences::environment() const {
    return integerFor("LDStoreBagEnvironment", 5);
}
void LDPreferences::setEnvironment(std::int64_t value) {
    store("LDStoreBagEnvironment", SysValue(value));
}

std::optional<std::string> LDPreferences::storeBagURL() const {
    auto value = stored("LDCustomStoreBagURL");
    return value ? value->stringValue() : std::nullopt;
}
void LDPreferences::setStoreBagURL(const std::optional<std::string>& value) {
    store("LDCustomStoreBagURL", value ? std::optional<SysValue>(SysValue(*value)) : std::nullopt);
}

bool LDPreferences::allowUnsignedBag() const {
    return boolFor("LDAllowUnsignedBag", false);
}
void LDPreferences::setAllowUnsignedBag(bool value) {
    store("LDAllowUnsignedBag", SysValue(value));
}
bool LDPreferences::useTestProtocols() const {
    return boolFor("LDUseTestProtocols", false);
}
void LDPreferences::setUseTestProtocols(bool value) {
    store("LDUseTestProtocols", SysValue(value));
}
bool LDPreferences::ignoreSandbox() const {
    return boolFor("LDIgnoreSandbox", false);
}
void LDPreferences::setIgnoreSandbox(bool value) {
    store("LDIgnoreSandbox", SysValue(value));
}
double LDPreferences::operationTimeout() const {
    return realFor("LDOperationTimout", 15.0);
}
void LDPreferences::setOperationTimeout(double seconds) {
    store("LDOperationTimout", SysValue(seconds));
}
double LDPreferences::operationRetryDelay() const {
    return realFor("LDOperationRetryDelay", 1.0);
}
void LDPreferences::setOperationRetryDelay(double seconds) {
    store("LDOperationRetryDelay", SysValue(seconds));
}
std::uint32_t LDPreferences::operationRetryCount() const {
    return unsignedFor("LDOperationRetryCount", 3);
}
void LDPreferences::setOperationRetryCount(std::uint32_t value) {
    store("LDOperationRetryCount", SysValue(value));
}

bool LDPreferences::isNotificationCenterEnabled() const {
    return boolFor("LDNotificationCenter", true);
}
void LDPreferences::setNotificationCenterEnabled(bool value) {
    store("LDNotificationCenter", SysValue(value));
}
bool LDPreferences::notificationBadgesEnabled() const {
    return boolFor("LDNotificationBadges", true);
}
void LDPreferences::setNotificationBadgesEnabled(bool value) {
    store("LDNotificationBadges", SysValue(value));
}
bool LDPreferences::notificationSoundsEnabled() const {
    return boolFor("LDNotificationSounds", true);
}
void LDPreferences::setNotificationSoundsEnabled(bool value) {
    store("LDNotificationSounds", SysValue(value));
}
bool LDPreferences::notificationAlertsEnabled() const {
    return boolFor("LDNotificationAlerts", true);
}
void LDPreferences::setNotificationAlertsEnabled(bool value) {
    store("LDNotificationAlerts", SysValue(value));
}
bool LDPreferences::verboseLogging() const {
    return boolFor("LDVerboseLogging", false);
}
void LDPreferences::setVerboseLogging(bool value) {
    store("LDVerboseLogging", SysValue(value));
}

std::uint32_t LDPreferences::logFilter() const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < std::size(kLogFilterKeys); ++i)
        if (boolFor(kLogFilterKeys[i], false))
            bits |= 1u << i;
    return bits;
}

void LDPreferences::setLogFilter(std::uint32_t bits) {
    SysPreferences::Changes changes;
    for (std::size_t i = 0; i < std::size(kLogFilterKeys); ++i)
        changes.emplace(kLogFilterKeys[i], SysValue((bits & (1u << i)) != 0));
    SysPreferences::setValues(changes, LDPreferencesDomain);
    for (const char* key : kLogFilterKeys)
        SysPreferences::postChange(LDPreferencesDomain, key);
}

bool LDPreferences::forceRelay() const {
    return boolFor("LDForceRelay", false);
}
void LDPreferences::setForceRelay(bool value) {
    store("LDForceRelay", SysValue(value));
}
bool LDPreferences::preemptiveRelay() const {
    return boolFor("LDPreemptiveRelay", false);
}
void LDPreferences::setPreemptiveRelay(bool value) {
    store("LDPreemptiveRelay", SysValue(value));
}
std::int64_t LDPreferences::pushEnvironment() const {
    return integerFor("LDPushEnvironment", 1);
}
void LDPreferences::setPushEnvironment(std::int64_t value) {
    store("LDPushEnvironment", SysValue(value));
}
std::int64_t LDPreferences::pipeliningSetting() const {
    return integerFor("LDHTTPPipelining", 0);
}
void LDPreferences::setPipeliningSetting(std::int64_t value) {
    store("LDHTTPPipelining", SysValue(value));
}

std::uint32_t LDPreferences::maxPlayersP2P() const {
    return unsignedFor("LDMaxPlayersP2P", _maxDefaultPlayersP2P);
}
void LDPreferences::setMaxPlayersP2P(std::uint32_t value) {
    store("LDMaxPlayersP2P", SysValue(value));
}
std::uint32_t LDPreferences::maxPlayersHosted() const {
    return unsignedFor("LDMaxPlayersHosted", _maxDefaultPlayersHosted);
}
void LDPreferences::setMaxPlayersHosted(std::uint32_t value) {
    store("LDMaxPlayersHosted", SysValue(value));
}
std::uint32_t LDPreferences::maxPlayersTurnBased() const {
    return unsignedFor("LDMaxPlayersTurnBased", _maxDefaultPlayersTurnBased);
}
void LDPreferences::setMaxPlayersTurnBased(std::uint32_t value) {
    store("LDMaxPlayersTurnBased", SysValue(value));
}

bool LDPreferences::showRating() const {
    return boolFor("LDShowRating", false);
}
void LDPreferences::setShowRating(bool value) {
    store("LDShowRating", SysValue(value));
}
bool LDPreferences::showPopularityInsteadOfRating() const {
    return boolFor("LDShowPopularityInstead", false);
}
void LDPreferences::setShowPopularityInsteadOfRating(bool value) {
    store("LDShowPopularityInstead", SysValue(value));
}
bool LDPreferences::useInternalHeader() const {
    return boolFor("LDInternalHeader", false);
}
void LDPreferences::setUseInternalHeader(bool value) {
    store("LDInternalHeader", SysValue(value));
}
double LDPreferences::terminationInterval() const {
    return realFor("LDTerminationInterval", 30.0);
}
void LDPreferences::setTerminationInterval(double seconds) {
    store("LDTerminationInterval", SysValue(seconds));
}
double LDPreferences::garbageCollectionInterval() const {
    return realFor("LDGarbageCollectionInterval", 300.0);
}
void LDPreferences::setGarbageCollectionInterval(double seconds) {
    store("LDGarbageCollectionInterval", SysValue(seconds));
}
double LDPreferences::minimumCacheTTL() const {
    return realFor("LDMinimumCacheTTL", 10.0);
}
void LDPreferences::setMinimumCacheTTL(double seconds) {
    store("LDMinimumCacheTTL", SysValue(seconds));
}

bool LDPreferences::isMultiplayerGamingRestricted() const {
    return SysDeviceFacts::current().multiplayer == SysRestrictionValue::Forbidden;
}
bool LDPreferences::isAddingFriendsRestricted() const {
    return SysDeviceFacts::current().addingFriends == SysRestrictionValue::Forbidden;
}
bool LDPreferences::isAppInstallationRestricted() const {
    return SysDeviceFacts::current().installingApps == SysRestrictionValue::Forbidden;
}

bool LDPreferences::isSystemWideNotificationsEnabled() {
    SysPreferences::synchronize(LDHomeScreenDomain);
    auto value = SysPreferences::copyValue(LDHomeScreenRemoteNotificationsKey, LDHomeScreenDomain);
    return !value || hostBoolean(*value) != false;
}

const char* LDPreferences::hostNameForEnvironment(std::int64_t environment) {
    return hostNameForEnvironment(environment, sharedPreferences()->isStoreDemoModeEnabled());
}

const char* LDPreferences::hostNameForEnvironment(std::int64_t environment, bool storeDemoMode) {
    if (storeDemoMode)
        return LDURLComponentHostProduction;
    switch (environment) {
    case 1:
        return LDURLComponentHostTD1External;
    case 2:
        return LDURLComponentHostSandbox;
    case 3:
        return LDURLComponentHostTD1Internal;
    case 4:
        return LDURLComponentHostTD2Internal;
    case 6:
        return LDURLComponentHostTD2External;
    case 8:
        return LDURLComponentHostTD4Internal;
    case 9:
        return LDURLComponentHostTD4External;
    default:
        return LDURLComponentHostProduction;
    }
}

} // namespace ludora
