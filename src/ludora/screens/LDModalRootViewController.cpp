#include "ludora/screens/LDModalRootViewController.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

LDModalRootViewController::LDModalRootViewController()
    : _statusBarOrientation(SysScreen::statusBarOrientation()) {}

void LDModalRootViewController::loadView() {
    LDViewController::loadView();
    view()->setBackgroundColor(SysColor::clearColor());
}

bool LDModalRootViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    return orientation == _statusBarOrientation;
}

} // namespace ludora
