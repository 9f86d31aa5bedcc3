/*
 * Wraps the matchmaker's body screen in a navigation stack and forwards the game's calls to it.
 * The request and invite constructors each build a body and pass it to the first constructor,
 * which makes it the root and keeps a second reference for forwarding. Each forwarding call checks
 * that reference: without a body, getters answer null, false or none, and setters do nothing. The
 * appearance methods handle what belongs to the container itself: the status bar style, the frame
 * height and the check that the screen was presented modally.
 */
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"

#include "ludora/host/base/SysException.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"
#include "ludora/tables/LDFormSheetAdditions.h"

namespace ludora {

namespace {

/// Games built against this host version or later must present the screen modally.
constexpr int modalPresentationRequiredFrom = 9;

} // namespace

// The base class is initialised before the member, so the navigation stack is given the body
// before the move empties the parameter. Using the parameter in the constructor's body would find
// it moved from; use _privateViewController there.
LDMatchmakerViewController::LDMatchmakerViewController(Ref<LDMatchmakerViewControllerPrivate> privateViewController)
    : SysNavigationController(privateViewController)
    , _privateViewController(std::move(privateViewController)) {
    // Only a pad gets the form sheet and its themed size; on other devices the presentation style
    // stays as the base class set it.
    if (SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad) {
        setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        setFormSheetSize(LDUITheme::sharedTheme()->formSheetSize());
        setModalPresentationDisallowsMixedOrientations(true);
    }
}

LDMatchmakerViewController::LDMatchmakerViewController(Ref<LDMatchRequest> request)
    : LDMatchmakerViewController(make<LDMatchmakerViewControllerPrivate>(std::move(request))) {}

LDMatchmakerViewController::LDMatchmakerViewController(Ref<LDInvite> invite)
    : LDMatchmakerViewController(make<LDMatchmakerViewControllerPrivate>(std::move(invite))) {}

LDMatchmakerViewController::~LDMatchmakerViewController() {
    LDUITheme::sharedTheme()->clearResourceCache();
}

Ref<LDMatchmakerViewControllerDelegate> LDMatchmakerViewController::matchmakerDelegate() const {
    return _privateViewController ? _privateViewController->delegate() : nullptr;
}

void LDMatchmakerViewController::setMatchmakerDelegate(const Ref<LDMatchmakerViewControllerDelegate>& delegate) {
    if (_privateViewController)
        _privateViewController->setDelegate(delegate);
}

Ref<LDMatchRequest> LDMatchmakerViewController::matchRequest() const {
    return _privateViewController ? _privateViewController->matchRequest() : nullptr;
}

bool LDMatchmakerViewController::isHosted() const {
    return _privateViewController && _privateViewController->isHosted();
}

void LDMatchmakerViewController::setHosted(bool hosted) {
    if (_privateViewController)
        _privateViewController->setHosted(hosted);
}

std::optional<std::string> LDMatchmakerViewController::defaultInvitationMessage() const {
    return _privateViewController ? _privateViewController->defaultInvitationMessage() : std::nullopt;
}

void LDMatchmakerViewController::setDefaultInvitationMessage(std::optional<std::string> message) {
    if (_privateViewController)
        _privateViewController->setDefaultInvitationMessage(std::move(message));
}

void LDMatchmakerViewController::addPlayersToMatch(const Ref<LDMatch>& match) {
    if (_privateViewController)
        _privateViewController->addPlayersToMatch(match);
}

void LDMatchmakerViewController::setHostedPlayerConnected(const std::string& playerID, bool connected) {
    if (_privateViewController)
        _privateViewController->setHostedPlayerConnected(playerID, connected);
}

void LDMatchmakerViewController::viewWillAppear(bool animated) {
    SysNavigationController::viewWillAppear(animated);
    // Saved before this screen goes on, and paired with the restore in viewWillDisappear; a change
    // to one needs the same change in the other.
    _ldSaveStatusBarStyle(self<SysNavigationController>(), animated);
    DwEdgeInsets insets = _privateViewController ? _privateViewController->formSheetInsets() : DwEdgeInsets{};
    DwRect frame = view()->frame();
    frame.size.height -= insets.bottom;
    view()->setFrame(frame);
    Ref<SysViewController> presenter = presentingViewController();
    // Having a presenter is not enough: the controller it presented must be this very object. If
    // it presented some other controller, such as a container holding this one, the screen counts
    // as not modal.
    bool presentedModally = presenter && presenter->presentedViewController().get() == this;
    // Both conditions are needed to raise. A game linked against host version 8 may show the
    // screen in another way, while one linked against 9 gets the exception.
    if (!presentedModally && SysDeviceFacts::current().isLinkedOnOrAfter(modalPresentationRequiredFrom))
        throw SysException(LDInvalidPresentationException, "LDMatchmakerViewController must be presented modally.");
}

void LDMatchmakerViewController::viewWillDisappear(bool animated) {
    SysNavigationController::viewWillDisappear(animated);
    // Runs after the base class has handled the disappearance, and takes the same controller that
    // was passed when the style was saved.
    _ldRestoreStatusBarStyle(self<SysNavigationController>(), animated);
}

} // namespace ludora
