/*
 * Builds and runs a navigation stack with the score table on top and, for games with several
 * categories, a category list beneath it. didConstruct makes both controllers; after that the
 * table controller holds the game, time scope, category and delegate, and the accessors here pass
 * calls on to it. On appearance the stack starts listening for sign-in if nobody is signed in, and
 * games linked against newer host versions must have presented it modally. When the notice comes,
 * authenticatedStatusChanged puts the running game and a new category list around the same table
 * controller.
 */
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"

#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/leaderboards/LDLeaderboardCategoryViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivate.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDShadowAdditions.h"

namespace ludora {

namespace {

/// Host versions from which the screen insists on modal presentation, and from
/// which a category of none returns the stack to its root.
constexpr int modalPresentationRequiredFrom = 9;
constexpr int nilCategoryAllowedFrom = 12;

bool linkedOnOrAfter(int version) {
    return SysDeviceFacts::current().isLinkedOnOrAfter(version);
}

} // namespace

LDLeaderboardViewController::LDLeaderboardViewController() = default;

void LDLeaderboardViewController::didConstruct() {
    SysNavigationController::didConstruct();
    Ref<LDGame> game = LDGame::currentGame();
    _privateViewController = make<LDLeaderboardViewControllerPrivate>(game);
    _privateViewController->setNavbarStyle(LDLeaderboardNavbarStyle::done);
    _categoryController = makeCategoryList(game);
    // Pushed before the table, so that the list lies beneath it.
    if (_categoryController)
        pushViewControllerAnimated(_categoryController, false);
    if (SysScreen::isPad()) {
        setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        setFormSheetSize(LDUITheme::sharedTheme()->formSheetSize());
        setModalPresentationDisallowsMixedOrientations(true);
        _privateViewController->setIsInFormSheet(true);
        _privateViewController->view();
        if (_categoryController)
            _categoryController->view();
        set_ldShadowStyle(_privateViewController, LDShadowStyle::none);
        if (_categoryController)
            set_ldShadowStyle(_categoryController, LDShadowStyle::none);
        set_ldShadowStyle(self<SysViewController>(), LDShadowStyle::none);
    }
    pushViewControllerAnimated(_privateViewController, false);
    applyBarTheme();
}

// The theme is shared, so its cache is emptied for other screens as well.
LDLeaderboardViewController::~LDLeaderboardViewController() {
    _signInSubscription = SysSubscription();
    LDUITheme::sharedTheme()->clearResourceCache();
}

// Gives null for a missing game or a single category, and the callers test for it. The new list
// has no delegate yet; authenticatedStatusChanged hands it over after sign-in.
Ref<LDLeaderboardCategoryViewController> LDLeaderboardViewController::makeCategoryList(const Ref<LDGame>& game) {
    if (!game || game->gameInfo().numberOfCategories < 2)
        return nullptr;
    auto list = make<LDLeaderboardCategoryViewController>(game, nullptr);
    list->setPublicLeaderboard(self<LDLeaderboardViewController>());
    return list;
}

// Reads the game from the table controller, so that must exist first. The theme belongs to the
// game and has to be applied again when sign-in changes the game. Without a bar nothing is done.
void LDLeaderboardViewController::applyBarTheme() {
    if (const Ref<SysNavigationBar>& bar = navigationBar())
        _ldApplyThemeNavbarStyle(*bar, LDUITheme::themeForGame(game()), int(LDNavbarStyle::formSheet));
}

// This and the accessors below forward with no null test, so _privateViewController must be set
// before they are called.
Ref<LDGame> LDLeaderboardViewController::game() const {
    return _privateViewController->game();
}

void LDLeaderboardViewController::setGame(Ref<LDGame> game) {
    _privateViewController->setGame(std::move(game));
}

LDLeaderboardTimeScope LDLeaderboardViewController::timeScope() const {
    return _privateViewController->timeScope();
}

void LDLeaderboardViewController::setTimeScope(LDLeaderboardTimeScope scope) {
    _privateViewController->setTimeScope(scope);
}

std::optional<std::string> LDLeaderboardViewController::category() const {
    return _privateViewController->categoryID();
}

void LDLeaderboardViewController::setCategory(std::optional<std::string> category) {
    if (!category && !linkedOnOrAfter(nilCategoryAllowedFrom))
        return;
    _privateViewController->setCategoryID(std::move(category));
}

std::shared_ptr<LDLeaderboardViewControllerDelegate> LDLeaderboardViewController::leaderboardDelegate() const {
    return _privateViewController->leaderboardDelegate();
}

void LDLeaderboardViewController::setLeaderboardDelegate(
    const std::shared_ptr<LDLeaderboardViewControllerDelegate>& delegate) {
    Ref<LDLeaderboardViewController> me = self<LDLeaderboardViewController>();
    _privateViewController->setLeaderboardDelegate(delegate);
    _privateViewController->setControllerForDelegate(me);
    // The list may be missing here; one that is made at sign-in gets the same delegate then.
    if (_categoryController) {
        _categoryController->setLeaderboardDelegate(delegate);
        _categoryController->setControllerForDelegate(me);
    }
}

void LDLeaderboardViewController::viewWillAppear(bool animated) {
    if (!LDLocalPlayer::localPlayer()->isAuthenticated()) {
        // The observer holds the screen weakly, so a pending sign-in does not keep it alive. A
        // second appearance while signed out assigns a new subscription over the old one.
        WeakRef<LDLeaderboardViewController> weak = self<LDLeaderboardViewController>();
        _signInSubscription = SysNotificationCenter::defaultCenter().addObserver(
            LDPlayerAuthenticationDidChangeNotificationName, LDLocalPlayer::localPlayer().get(),
            [weak](const SysNotification&) {
                if (auto me = weak.lock())
                    me->authenticatedStatusChanged();
            });
    }
    if (SysScreen::isPad()) {
        DwEdgeInsets insets = _ldAddFormSheetFrameImages(self<SysNavigationController>());
        DwRect frame = view()->frame();
        frame.size.height -= insets.bottom;
        view()->setFrame(frame);
    }
    // The root is the category list when there is one; otherwise it is the table itself and the
    // pop changes nothing.
    if (!category() && linkedOnOrAfter(nilCategoryAllowedFrom))
        popToRootViewControllerAnimated(false);
    SysNavigationController::viewWillAppear(animated);
    // Paired with the restore in viewWillDisappear.
    _ldSaveStatusBarStyle(self<SysNavigationController>(), animated);
    Ref<SysViewController> presenting = presentingViewController();
    // The presenter must name this very controller. If it presents another one that merely
    // contains this stack, the test fails and newer games get the exception.
    bool presentedModally = presenting && presenting->presentedViewController().get() == this;
    if (!presentedModally && linkedOnOrAfter(modalPresentationRequiredFrom))
        throw SysException(LDInvalidPresentationException, "LDLeaderboardViewController must be presented modally.");
}

void LDLeaderboardViewController::viewWillDisappear(bool animated) {
    SysNavigationController::viewWillDisappear(animated);
    _ldRestoreStatusBarStyle(self<SysNavigationController>(), animated);
}

void LDLeaderboardViewController::authenticatedStatusChanged() {
    // Awaited once, whoever the notice reports.
    _signInSubscription = SysSubscription();
    // A notice that leaves nobody signed in ends the wait; viewWillAppear subscribes again the
    // next time.
    if (!LDLocalPlayer::localPlayer()->isAuthenticated())
        return;
    Ref<LDGame> game = LDGame::currentGame();
    _privateViewController->setGame(game);
    // Read from the table controller, which is kept through the change, because the new list
    // starts without a delegate.
    std::shared_ptr<LDLeaderboardViewControllerDelegate> delegate = leaderboardDelegate();
    _categoryController = makeCategoryList(game);
    if (_categoryController) {
        _categoryController->setLeaderboardDelegate(delegate);
        _categoryController->setControllerForDelegate(self<LDLeaderboardViewController>());
        // Listed from the root up: the table comes last and so is on top.
        setViewControllersAnimated({_categoryController, _privateViewController}, false);
    } else {
        setViewControllersAnimated({_privateViewController}, false);
    }
    applyBarTheme();
}

} // namespace ludora
