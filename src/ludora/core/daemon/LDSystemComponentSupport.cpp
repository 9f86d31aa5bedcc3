#include "ludora/core/daemon/LDSystemComponentSupport.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/host/base/SysPropertyList.h"

namespace ludora {

std::uint32_t LDGetEnabledNotifications() {
    // Read afresh each time: the settings screens and arenad change the store beside this process.
    Ref<LDPreferences> preferences = LDPreferences::sharedPreferences();
    std::uint32_t enabled = 0;
    if (preferences->notificationBadgesEnabled())
        enabled |= LDNotificationBadges;
    if (preferences->notificationSoundsEnabled())
        enabled |= LDNotificationSounds;
    if (preferences->notificationAlertsEnabled())
        enabled |= LDNotificationAlerts;
    return enabled;
}

SysKernReturn LDSetNotificationsEnabled(std::uint32_t flags, std::uint32_t mask) {
    Ref<LDPreferences> preferences = LDPreferences::sharedPreferences();
    if (mask & LDNotificationBadges)
        preferences->setNotificationBadgesEnabled(flags & LDNotificationBadges);
    if (mask & LDNotificationSounds)
        preferences->setNotificationSoundsEnabled(flags & LDNotificationSounds);
    if (mask & LDNotificationAlerts)
        preferences->setNotificationAlertsEnabled(flags & LDNotificationAlerts);
    // The store is written before arenad hears of it, so that it reads the new values.
    return LDSendUpdateNotifications(LDDataRequest::requestPort());
}

bool LDGetNotificationCenterEnabled() {
    return LDPreferences::sharedPreferences()->isNotificationCenterEnabled();
}

SysKernReturn LDSetNotificationCenterEnabled(bool enabled) {
    LDPreferences::sharedPreferences()->setNotificationCenterEnabled(enabled);
    return LDSendUpdateNotifications(LDDataRequest::requestPort());
}

SysKernReturn LDTerminateDaemon() {
    return LDSendTerminate(LDDataRequest::bootstrapPort());
}

std::optional<SysKernReturn> LDBulletinResponse(const std::optional<SysDictionary>& response) {
    if (!response)
        return std::nullopt;
    auto bytes = SysPropertyList::dataFromValue(SysValue(*response), SysPropertyList::Format::XML);
    if (!bytes)
        return std::nullopt;
    return LDSendBulletinResponse(LDDataRequest::requestPort(), *bytes);
}

} // namespace ludora
