/*
 * Reads and writes the library's settings in one preferences domain of the host, and answers a few
 * related questions about device restrictions, system notifications and the service's host name.
 * Getters go to the store on each call instead of keeping a copy, while setters write first and
 * then announce the key. The store demo mode is the exception: it is read once, when the shared
 * object is made, and overrides the environment in the choice of host.
 */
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

// A typed read: absent gives the fallback. A boolean is YES only for the
// store's boolean true; numbers read as the stored object's number.
template <class T> T read(const char* key, T fallback) {
    // The fallback stands in only for an absent value. A boolean preference whose fallback is true
    // therefore reads as false when something other than the store's boolean true is stored under
    // its key.
    auto value = stored(key);
    if (!value)
        return fallback;
    // The order of these tests matters. bool is an unsigned type to the compiler and would end in
    // the last branch; double counts as signed and would end in the int64 branch, where 1.5
    // becomes 1.
    if constexpr (std::is_same_v<T, bool>)
        return value->strictBool() == true;
    else if constexpr (std::is_same_v<T, double>)
        return value->doubleValue();
    else if constexpr (std::is_signed_v<T>)
        return static_cast<T>(value->int64Value());
    else
        return static_cast<T>(value->uint64Value());
}

void store(const char* key, std::optional<SysValue> value) {
    // The value is written before the change is announced, so that an observer that reads the key
    // in response finds the new value.
    SysPreferences::setValue(key, std::move(value), LDPreferencesDomain);
    SysPreferences::postChange(LDPreferencesDomain, key);
}

// How the host reads a boolean preference: booleans, numbers and the texts
// "true", "false", "yes" and "no" in any case; anything else is no boolean.
std::optional<bool> hostBoolean(const SysValue& value) {
    // Asked before the number test, so that a stored boolean is answered as such whatever
    // isNumber() says of it.
    if (auto flag = value.strictBool())
        return flag;
    // Any number but 0 is true, so 0.5 is as well.
    if (value.isNumber())
        return value.doubleValue() != 0;
    if (const auto* text = value.string()) {
        std::string lower(*text);
        // The unsigned char parameter is needed because std::tolower is undefined for negative
        // values, which a plain char can hold in non-ASCII text.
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
    // Runs on every call, not just the first. The log filter is made through this function, so
    // neither it nor the constructor may write a log line.
    SysPreferences::synchronize(LDPreferencesDomain);
    return *shared;
}

LDPreferences::LDPreferences() {
    auto& defaults = SysUserDefaults::standard();
    // The suite has to be added before the key is read, or its settings would not take part in the
    // look-up. The answer is kept in a member, so switching the demo mode takes effect in the next
    // process.
    defaults.addSuiteNamed(LDStoreDemoSettingsSuite);
    _storeDemoModeEnabled = defaults.boolForKey(LDStoreDemoModeKey);
}

// The getter and setter of one key: the getter answers `fallback` when the key
// is absent, the setter stores the value as its kind, writes and announces it.
#define LD_PREFERENCE(Type, getter, setter, key, fallback)                                                             \
    Type LDPreferences::getter() const {                                                                               \
        return read<Type>(key, fallback);                                                                              \
    }                                                                                                                  \
    void LDPreferences::setter(Type value) {                                                                           \
        store(key, SysValue(value));                                                                                   \
    }

// clang-format off
LD_PREFERENCE(std::int64_t, environment, setEnvironment, "LDStoreBagEnvironment", 5)
LD_PREFERENCE(bool, allowUnsignedBag, setAllowUnsignedBag, "LDAllowUnsignedBag", false)
LD_PREFERENCE(bool, useTestProtocols, setUseTestProtocols, "LDUseTestProtocols", false)
LD_PREFERENCE(bool, ignoreSandbox, setIgnoreSandbox, "LDIgnoreSandbox", false)
LD_PREFERENCE(double, operationTimeout, setOperationTimeout, "LDOperationTimout", 15.0)
LD_PREFERENCE(double, operationRetryDelay, setOperationRetryDelay, "LDOperationRetryDelay", 1.0)
LD_PREFERENCE(std::uint32_t, operationRetryCount, setOperationRetryCount, "LDOperationRetryCount", 3)
LD_PREFERENCE(bool, isNotificationCenterEnabled, setNotificationCenterEnabled, "LDNotificationCenter", true)
LD_PREFERENCE(bool, notificationBadgesEnabled, setNotificationBadgesEnabled, "LDNotificationBadges", true)
LD_PREFERENCE(bool, notificationSoundsEnabled, setNotificationSoundsEnabled, "LDNotificationSounds", true)
LD_PREFERENCE(bool, notificationAlertsEnabled, setNotificationAlertsEnabled, "LDNotificationAlerts", true)
LD_PREFERENCE(bool, verboseLogging, setVerboseLogging, "LDVerboseLogging", false)
LD_PREFERENCE(bool, forceRelay, setForceRelay, "LDForceRelay", false)
LD_PREFERENCE(bool, preemptiveRelay, setPreemptiveRelay, "LDPreemptiveRelay", false)
LD_PREFERENCE(std::int64_t, pushEnvironment, setPushEnvironment, "LDPushEnvironment", 1)
LD_PREFERENCE(std::int64_t, pipeliningSetting, setPipeliningSetting, "LDHTTPPipelining", 0)
LD_PREFERENCE(std::uint32_t, maxPlayersP2P, setMaxPlayersP2P, "LDMaxPlayersP2P", _maxDefaultPlayersP2P)
LD_PREFERENCE(std::uint32_t, maxPlayersHosted, setMaxPlayersHosted, "LDMaxPlayersHosted", _maxDefaultPlayersHosted)
LD_PREFERENCE(std::uint32_t, maxPlayersTurnBased, setMaxPlayersTurnBased, "LDMaxPlayersTurnBased", _maxDefaultPlayersTurnBased)
LD_PREFERENCE(bool, showRating, setShowRating, "LDShowRating", false)
LD_PREFERENCE(bool, showPopularityInsteadOfRating, setShowPopularityInsteadOfRating, "LDShowPopularityInstead", false)
LD_PREFERENCE(bool, useInternalHeader, setUseInternalHeader, "LDInternalHeader", false)
LD_PREFERENCE(double, terminationInterval, setTerminationInterval, "LDTerminationInterval", 30.0)
LD_PREFERENCE(double, garbageCollectionInterval, setGarbageCollectionInterval, "LDGarbageCollectionInterval", 300.0)
LD_PREFERENCE(double, minimumCacheTTL, setMinimumCacheTTL, "LDMinimumCacheTTL", 10.0)
// clang-format on

#undef LD_PREFERENCE

std::optional<std::string> LDPreferences::storeBagURL() const {
    // An absent key gives none instead of a fallback, which is why the two addresses are written
    // out by hand and do not use the macro.
    auto value = stored("LDCustomStoreBagURL");
    return value ? value->stringValue() : std::nullopt;
}
void LDPreferences::setStoreBagURL(const std::optional<std::string>& value) {
    // None is handed to the store as none, not as an empty text, so the getter can tell an unset
    // address from an empty one.
    store("LDCustomStoreBagURL", value ? std::optional<SysValue>(SysValue(*value)) : std::nullopt);
}

std::optional<std::string> LDPreferences::passwordResetURL() const {
    auto value = stored("LDPasswordResetURL");
    return value ? value->stringValue() : std::nullopt;
}
void LDPreferences::setPasswordResetURL(const std::optional<std::string>& value) {
    store("LDPasswordResetURL", value ? std::optional<SysValue>(SysValue(*value)) : std::nullopt);
}

std::uint32_t LDPreferences::logFilter() const {
    std::uint32_t bits = 0;
    // The position in kLogFilterKeys is the bit number: with only the second and fourth keys true
    // the result is 2 + 8 = 10. Reordering the keys would change what stored preferences mean and
    // would break the match with LDLogBit.
    for (std::size_t i = 0; i < std::size(kLogFilterKeys); ++i)
        if (read<bool>(kLogFilterKeys[i], false))
            bits |= 1u << i;
    return bits;
}

void LDPreferences::setLogFilter(std::uint32_t bits) {
    // All seven keys are written in one step, the disabled ones as an explicit false: 10 stores
    // true for the second and fourth keys and false for the other five. Higher bits have no key
    // and are dropped.
    SysPreferences::Changes changes;
    for (std::size_t i = 0; i < std::size(kLogFilterKeys); ++i)
        changes.emplace(kLogFilterKeys[i], SysValue((bits & (1u << i)) != 0));
    SysPreferences::setValues(changes, LDPreferencesDomain);
    // Announced only after the whole set is written, so an observer of the first key that calls
    // logFilter() does not see a mix of old and new bits.
    for (const char* key : kLogFilterKeys)
        SysPreferences::postChange(LDPreferencesDomain, key);
}

bool LDPreferences::isMultiplayerGamingRestricted() const {
    // Only an explicit Forbidden restricts; every other value of the device fact leaves the
    // feature open. The same holds for the two checks below, and the facts are asked for on each
    // call.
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
    // Only a value that clearly reads as no turns notifications off, such as false, 0 or "No". An
    // absent value counts as on, and so does one that hostBoolean cannot read, because an empty
    // optional differs from false.
    return !value || hostBoolean(*value) != false;
}

const char* LDPreferences::hostNameForEnvironment(std::int64_t environment) {
    // Uses the demo mode that the shared object read when it was made; the other overload lets the
    // caller supply it and touches no preferences.
    return hostNameForEnvironment(environment, sharedPreferences()->isStoreDemoModeEnabled());
}

const char* LDPreferences::hostNameForEnvironment(std::int64_t environment, bool storeDemoMode) {
    // Tested before the environment, so demo mode leads to the production host whatever number is
    // stored: environment 2 gives the sandbox host without it and production with it.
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
    // Catches 5, which is the environment used when none is stored, and also 7, 0, negative and
    // unknown numbers. The result is therefore never null, and it points to a constant that the
    // caller must not free.
    default:
        return LDURLComponentHostProduction;
    }
}

} // namespace ludora
