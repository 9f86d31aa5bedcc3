#include "ludora/screens/LDScreens.h"

#include "ludora/screens/account/LDSignInAlerts.h"
#include "ludora/screens/banners/LDNotificationBanner.h"

namespace ludora {

void LDScreens::install() {
    LDSignInAlerts::install();
    LDNotificationBanner::install();
}

} // namespace ludora
