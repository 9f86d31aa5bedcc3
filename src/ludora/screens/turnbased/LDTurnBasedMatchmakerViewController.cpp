#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"

#include "ludora/host/base/SysException.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesViewController.h"
#include "ludora/tables/LDFormSheetAdditions.h"

namespace ludora {

LDTurnBasedMatchmakerViewController::LDTurnBasedMatchmakerViewController(Ref<LDMatchRequest> request)
    : LDNavigationController(make<LDTurnBasedMatchesViewController>(request)) {
    _privateViewController = std::static_pointer_cast<LDTurnBasedMatchesViewController>(viewControllers().front());
    if (SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad) {
        setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        setFormSheetSize(LDUITheme::sharedTheme()->formSheetSize());
        setModalPresentationDisallowsMixedOrientations(true);
    }
}

void LDTurnBasedMatchmakerViewController::didConstruct() {
    LDNavigationController::didConstruct();
    _privateViewController->setMatchmakerViewController(self<LDTurnBasedMatchmakerViewController>());
}

Ref<LDTurnBasedMatchmakerViewControllerDelegate>
LDTurnBasedMatchmakerViewController::turnBasedMatchmakerDelegate() const {
    return _privateViewController ? _privateViewController->delegate() : nullptr;
}

void LDTurnBasedMatchmakerViewController::setTurnBasedMatchmakerDelegate(
    const Ref<LDTurnBasedMatchmakerViewControllerDelegate>& delegate) {
    if (_privateViewController)
        _privateViewController->setDelegate(delegate);
}

bool LDTurnBasedMatchmakerViewController::showExistingMatches() const {
    return _privateViewController && _privateViewController->showExistingMatches();
}

void LDTurnBasedMatchmakerViewController::setShowExistingMatches(bool show) {
    if (_privateViewController)
        _privateViewController->setShowExistingMatches(show);
}

void LDTurnBasedMatchmakerViewController::viewWillAppear(bool animated) {
    LDNavigationController::viewWillAppear(animated);
    Ref<SysNavigationController> me = self<SysNavigationController>();
    _ldSaveStatusBarStyle(me, animated);
    DwEdgeInsets insets = _privateViewController ? _privateViewController->formSheetInsets() : DwEdgeInsets{};
    DwRect frame = view()->frame();
    frame.size.height -= insets.bottom;
    view()->setFrame(frame);
    Ref<SysViewController> presenter = presentingViewController();
    if (!presenter || presenter->presentedViewController() != self<SysViewController>())
        throw SysException(LDInvalidPresentationException,
                           "The turn-based matchmaker screen must be presented modally.");
}

void LDTurnBasedMatchmakerViewController::viewWillDisappear(bool animated) {
    LDNavigationController::viewWillDisappear(animated);
    _ldRestoreStatusBarStyle(self<SysNavigationController>(), animated);
}

} // namespace ludora
