#include "ludora/players/LDDaemonNotices.h"

#if __has_include("ludora/host/ports/SysDistributedNotificationCenter.h")
#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/host/ports/SysDistributedNotificationCenter.h"
#define LD_HAS_DAEMON_NOTICES 1
#endif

namespace ludora {

#ifdef LD_HAS_DAEMON_NOTICES

Ref<SysObject> LDDaemonNoticeCenter() {
    return SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName);
}

void LDStartDaemonNoticeDelivery() {
    SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName)->startDelivery();
}

#else

// Until the host delivers arenad's notices, they come from this one object of the process.
Ref<SysObject> LDDaemonNoticeCenter() {
    static auto* center = new Ref<SysObject>(make<SysObject>());
    return *center;
}

void LDStartDaemonNoticeDelivery() {}

#endif

} // namespace ludora
