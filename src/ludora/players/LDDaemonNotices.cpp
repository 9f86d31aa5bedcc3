#include "ludora/players/LDDaemonNotices.h"

#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/host/ports/SysDistributedNotificationCenter.h"

namespace ludora {

Ref<SysObject> LDDaemonNoticeCenter() {
    return SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName);
}

void LDStartDaemonNoticeDelivery() {
    SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName)->startDelivery();
}

} // namespace ludora
