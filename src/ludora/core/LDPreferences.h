#pragma once

#include "ludora/host/base/SysObject.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

/// The library's preference domain, shared with arenad and the other processes of the device.
inline constexpr const char* LDPreferencesDomain = "org.ludora.arenet";
/// The settings suite that says whether the device runs in store demo mode.
inline constexpr const char* LDStoreDemoSettingsSuite = "org.ludora.store-demo";
inline constexpr const char* LDStoreDemoModeKey = "StoreDemoMode";
/// The home screen's domain and its switch for remote notifications.
inline constexpr const char* LDHomeScreenDomain = "org.ludora.home-screen";
inline constexpr const char* LDHomeScreenRemoteNotificationsKey = "RemoteNotificationsEnabled";

// Host names of the service's environments (see LDPreferences::hostNameForEnvironment).
extern const char* const LDURLComponentHostProduction;
extern const char* const LDURLComponentHostSandbox;
extern const char* const LDURLComponentHostTD1External;
extern const char* const LDURLComponentHostTD1Internal;
extern const char* const LDURLComponentHostTD2External;
extern const char* const LDURLComponentHostTD2Internal;
extern const char* const LDURLComponentHostTD4External;
extern const char* const LDURLComponentHostTD4Internal;
inline constexpr const char* LDCurrentEnvironmentKey = "LDActiveEnvironmentKeyV2";
inline constexpr const char* LDPushEnvironmentKey = "LDPushEnvironmentKeyV2";

/// The library's view of its preference domain. Every getter reads the store,
/// every setter writes it and posts SysPreferencesDidChangeNotification, so the
/// object caches nothing of the domain; `sharedPreferences` picks up what other
/// processes wrote. Booleans count as YES only when the store holds the boolean
/// true (the number 1 reads as NO).
class LDPreferences : public SysObject {
public:
    /// The one object of the process. Every call first synchronises the domain.
    static Ref<LDPreferences> sharedPreferences();

    /// Reads store demo mode from the process's defaults, with the store-demo suite added to them.
    LDPreferences();

    std::int64_t environment() const;
    void setEnvironment(std::int64_t value);
    std::optional<std::string> storeBagURL() const;
    void setStoreBagURL(const std::optional<std::string>& value);
    /// The service's page where a forgotten password is reset ("LDPasswordResetURL"); none unless set.
    std::optional<std::string> passwordResetURL() const;
    void setPasswordResetURL(const std::optional<std::string>& value);
    bool allowUnsignedBag() const;
    void setAllowUnsignedBag(bool value);
    bool useTestProtocols() const;
    void setUseTestProtocols(bool value);
    bool ignoreSandbox() const;
    void setIgnoreSandbox(bool value);
    double operationTimeout() const;
    void setOperationTimeout(double seconds);
    double operationRetryDelay() const;
    void setOperationRetryDelay(double seconds);
    std::uint32_t operationRetryCount() const;
    void setOperationRetryCount(std::uint32_t value);
    bool isNotificationCenterEnabled() const;
    void setNotificationCenterEnabled(bool value);
    bool notificationBadgesEnabled() const;
    void setNotificationBadgesEnabled(bool value);
    bool notificationSoundsEnabled() const;
    void setNotificationSoundsEnabled(bool value);
    bool notificationAlertsEnabled() const;
    void setNotificationAlertsEnabled(bool value);
    bool verboseLogging() const;
    void setVerboseLogging(bool value);
    /// The log bits (1 to 64) whose preferences hold true.
    std::uint32_t logFilter() const;
    /// Stores all seven log preferences (a clear bit as false), then posts seven changes in bit order.
    void setLogFilter(std::uint32_t bits);
    bool forceRelay() const;
    void setForceRelay(bool value);
    bool preemptiveRelay() const;
    void setPreemptiveRelay(bool value);
    std::int64_t pushEnvironment() const;
    void setPushEnvironment(std::int64_t value);
    std::int64_t pipeliningSetting() const;
    void setPipeliningSetting(std::int64_t value);
    /// The stored limit, else the server-given default.
    std::uint32_t maxPlayersP2P() const;
    void setMaxPlayersP2P(std::uint32_t value);
    std::uint32_t maxPlayersHosted() const;
    void setMaxPlayersHosted(std::uint32_t value);
    std::uint32_t maxPlayersTurnBased() const;
    void setMaxPlayersTurnBased(std::uint32_t value);
    bool showRating() const;
    void setShowRating(bool value);
    bool showPopularityInsteadOfRating() const;
    void setShowPopularityInsteadOfRating(bool value);
    bool useInternalHeader() const;
    void setUseInternalHeader(bool value);
    double terminationInterval() const;
    void setTerminationInterval(double seconds);
    double garbageCollectionInterval() const;
    void setGarbageCollectionInterval(double seconds);
    double minimumCacheTTL() const;
    void setMinimumCacheTTL(double seconds);

    // Values of the sign-in answer, kept in memory only.
    bool HTTPShouldUsePipelining() const { return _HTTPShouldUsePipelining; }
    void setHTTPShouldUsePipelining(bool value) { _HTTPShouldUsePipelining = value; }
    std::uint32_t maxDefaultPlayersP2P() const { return _maxDefaultPlayersP2P; }
    void setMaxDefaultPlayersP2P(std::uint32_t value) { _maxDefaultPlayersP2P = value; }
    std::uint32_t maxDefaultPlayersHosted() const { return _maxDefaultPlayersHosted; }
    void setMaxDefaultPlayersHosted(std::uint32_t value) { _maxDefaultPlayersHosted = value; }
    std::uint32_t maxDefaultPlayersTurnBased() const { return _maxDefaultPlayersTurnBased; }
    void setMaxDefaultPlayersTurnBased(std::uint32_t value) { _maxDefaultPlayersTurnBased = value; }

    /// Read once, when the object was made.
    bool isStoreDemoModeEnabled() const { return _storeDemoModeEnabled; }

    // Device-management restrictions, asked afresh each time.
    bool isMultiplayerGamingRestricted() const;
    bool isAddingFriendsRestricted() const;
    bool isAppInstallationRestricted() const;

    /// The home screen's switch for remote notifications: NO only when it holds a valid boolean false.
    static bool isSystemWideNotificationsEnabled();
    /// The host of an environment; the production host in store demo mode.
    static const char* hostNameForEnvironment(std::int64_t environment);
    static const char* hostNameForEnvironment(std::int64_t environment, bool storeDemoMode);

private:
    std::atomic<bool> _HTTPShouldUsePipelining{false};
    std::atomic<std::uint32_t> _maxDefaultPlayersP2P{4};
    std::atomic<std::uint32_t> _maxDefaultPlayersHosted{16};
    std::atomic<std::uint32_t> _maxDefaultPlayersTurnBased{16};
    bool _storeDemoModeEnabled = false;
};

} // namespace ludora
