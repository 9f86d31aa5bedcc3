/*
 * Shows the window by unhiding and redrawing it, without making it key.
 */
#include "ludora/host/ui/SysBannerWindow.h"

namespace ludora {

void SysBannerWindow::makeKeyAndVisible() {
    setHidden(false);
    setNeedsDisplay();
}

} // namespace ludora
