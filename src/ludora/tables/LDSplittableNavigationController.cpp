/*
 * Lets the navigation bar be hidden only on a tablet whose top screen implements the split bar
 * interface.
 */
#include "ludora/tables/LDSplittableNavigationController.h"

#include "ludora/host/device/SysScreen.h"

namespace ludora {

bool LDSplittableNavigationController::canSplitNavigationBar() const {
    return SysScreen::isPad() && dynamic_cast<LDSplitNavigationBarOwner*>(topViewController().get());
}

void LDSplittableNavigationController::setNavigationBarHiddenForSplittingAnimated(bool hidden, bool animated) {
    // Showing skips the check, so a hidden bar can come back after the top screen has changed to
    // one without a split bar.
    if (hidden && !canSplitNavigationBar())
        return;
    setNavigationBarHiddenAnimated(hidden, animated);
}

} // namespace ludora
