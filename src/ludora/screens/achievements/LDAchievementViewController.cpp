/*
 * Wraps the achievement table in a navigation controller that a game presents modally.
 * didConstruct looks up the local player's record in the running game, pushes the table for it
 * and, on a tablet, sets up the form sheet. Each appearance saves the status bar style, installs
 * the Done button and checks how the screen was presented; disappearing restores the style. Done
 * only informs the delegate, which does the dismissing.
 */
#include "ludora/screens/achievements/LDAchievementViewController.h"

#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/achievements/LDAchievementViewControllerPrivate.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDShadowAdditions.h"

namespace ludora {

namespace {

// This lives as long as the program because each Done button is handed its address.
const SysAction<> donePressedAction{"donePressed:"};

/// Games built against this host version or later must present the screen.
constexpr int presentationCheckedFromVersion = 9;

} // namespace

LDAchievementViewController::LDAchievementViewController() = default;

// The root is ignored because didConstruct pushes the achievement table as the first controller.
Ref<LDAchievementViewController>
LDAchievementViewController::createWithRootViewController(const Ref<SysViewController>&) {
    return make<LDAchievementViewController>();
}

void LDAchievementViewController::didConstruct() {
    LDNavigationController::didConstruct();
    handleAction(donePressedAction, std::function<void()>([this] { donePressed(); }));

    Ref<LDGameRecord> record =
        LDGameRecord::gameRecordForPlayerGame(LDLocalPlayer::localPlayer(), LDGame::currentGame());
    _private = make<LDAchievementViewControllerPrivate>(record);
    // The table reads this when it builds its sections, so it must be set before they are made.
    _private->setShowRatingControl(true);
    pushViewControllerAnimated(_private, false);
    if (SysScreen::isPad()) {
        _private->setIsInFormSheet(true);
        set_ldShadowStyle(self<SysViewController>(), LDShadowStyle::none);
        setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        setFormSheetSize(LDUITheme::sharedTheme()->formSheetSize());
        setModalPresentationDisallowsMixedOrientations(true);
    }
}

LDAchievementViewController::~LDAchievementViewController() {
    // The theme is shared, so pictures cached for other screens go as well.
    LDUITheme::sharedTheme()->clearResourceCache();
}

void LDAchievementViewController::donePressed() {
    // This reference keeps the controller alive through the call, since the delegate may dismiss
    // the screen and drop its own.
    Ref<LDAchievementViewController> me = self<LDAchievementViewController>();
    if (Ref<LDAchievementViewControllerDelegate> delegate = achievementDelegate())
        delegate->achievementViewControllerDidFinish(me);
}

// This runs on appearance because no presenter exists yet during construction. A missing presenter
// counts as a wrong presentation, just like a presenter that shows another controller.
void LDAchievementViewController::checkPresentation() const {
    Ref<SysViewController> presenter = presentingViewController();
    Ref<SysViewController> presented = presenter ? presenter->presentedViewController() : nullptr;
    if (presented.get() == this)
        return;
    // A game linked against version 8 passes without an exception; one linked against 9 raises it.
    if (SysDeviceFacts::current().isLinkedOnOrAfter(presentationCheckedFromVersion))
        throw SysException(LDInvalidPresentationException, "LDAchievementViewController must be presented modally.");
}

void LDAchievementViewController::viewWillAppear(bool animated) {
    LDNavigationController::viewWillAppear(animated);
    Ref<SysNavigationController> me = self<SysNavigationController>();
    // This pairs with the restore in viewWillDisappear.
    _ldSaveStatusBarStyle(me, animated);
    if (const Ref<SysNavigationBar>& bar = navigationBar())
        if (Ref<SysNavigationItem> top = bar->topItem())
            top->setRightBarButtonItem(make<LDFocusedBarButtonItem>(LDLocalizedString("DONE_BUTTON_TITLE"),
                                                                    LDUITheme::themeForGame(LDGame::currentGame()),
                                                                    self<SysResponder>(), &donePressedAction));
    if (SysScreen::isPad()) {
        DwEdgeInsets insets = _ldAddFormSheetFrameImages(me);
        DwRect frame = view()->frame();
        frame.size.height -= insets.bottom;
        view()->setFrame(frame);
    }
    checkPresentation();
}

void LDAchievementViewController::viewWillDisappear(bool animated) {
    LDNavigationController::viewWillDisappear(animated);
    _ldRestoreStatusBarStyle(self<SysNavigationController>(), animated);
}

} // namespace ludora
