// The real-time matchmaker's look around its slots: the title view and its player range, the
// navigation bar's spinner, the frames of the slot buttons and the footer, the dimming view and the
// look of the auto-match after Play, and the waiting time fed by the activity poll.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysViewAnimation.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/players/LDPlayer.h"

#include <cmath>

namespace ludora {

namespace {

const SysActionKey queryActivityAction{"queryGroupActivity"};

bool isTablet() {
    return SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad;
}

bool isLandscape(SysInterfaceOrientation orientation) {
    return orientation == SysInterfaceOrientation::landscapeLeft ||
           orientation == SysInterfaceOrientation::landscapeRight;
}

/// A counted text: the number picks the _ZERO, _SINGULAR or _PLURAL key of `family`.
std::string countedText(const std::string& family, std::int64_t count) {
    const char* suffix = count == 0 ? "_ZERO" : count == 1 ? "_SINGULAR" : "_PLURAL";
    return SysFormat(LDLocalizedString(family + suffix), LDFormattedStringFromInteger(count));
}

} // namespace

void LDMatchmakerViewControllerPrivate::willAnimateRotationToInterfaceOrientationDuration(
    SysInterfaceOrientation orientation, double duration) {
    LDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (_didLayout)
        layoutSubviewsForInterfaceOrientation(orientation);
}

void LDMatchmakerViewControllerPrivate::updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation) {
    if (_navView)
        _navView->updateForMiniBarState(!isTablet() && isLandscape(orientation));
    Ref<SysNavigationController> navigation = navigationController();
    Ref<SysNavigationBar> bar = navigation ? navigation->navigationBar() : nullptr;
    if (_navSpinner) {
        DwSize size = _navSpinner->frame().size;
        Ref<SysBarButtonItem> play = playButton();
        if (play && play->customView()) {
            DwSize holder = play->customView()->frame().size;
            _navSpinner->setFrame(DwRect(std::floor((holder.width - size.width) / 2),
                                         std::floor((holder.height - size.height) / 2), size.width, size.height));
        } else if (bar) {
            double titleHeight = _navView ? _navView->frame().size.height : 0;
            _navSpinner->setFrame(DwRect(bar->frame().size.width - size.width - 10,
                                         std::round((titleHeight - size.height) / 2), size.width, size.height));
        }
    }
    if (bar) {
        bar->setNeedsLayout();
        if (_navSpinner && _navSpinner->superview())
            _navSpinner->superview()->bringSubviewToFront(_navSpinner);
    }
}

void LDMatchmakerViewControllerPrivate::layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation) {
    const double width = isTablet() ? 358 : 300;
    const double half = std::round((width - 12) * 0.5);
    const double row = isTablet() ? 54 : 46;
    if (_addRemovePlayersView)
        _addRemovePlayersView->setFrame(DwRect(0, 0, width, row));
    if (_removePlayerButton)
        _removePlayerButton->setFrame(DwRect(0, row - 46, half, 46));
    if (_addPlayerButton)
        _addPlayerButton->setFrame(DwRect(width - half, row - 46, half, 46));
    if (_footerLabel) {
        double height = 64;
        if (_footerLabel->text() && !_footerLabel->text()->empty())
            height = _footerLabel->sizeThatFits(DwSize{width - 16, 64}).height;
        _footerLabel->setFrame(DwRect(8, 2, width - 16, height));
    }
    if (_matchingView)
        if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr)
            _matchingView->setFrame(table->frame());
    updateNavViewLayoutForOrientation(orientation);
}

void LDMatchmakerViewControllerPrivate::showMatchingView() {
    Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr;
    if (!_matchingView) {
        _matchingView = make<SysView>(table ? table->frame() : DwRect());
        _matchingView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        _matchingView->setOpaque(false);
        _matchingView->setBackgroundColor(SysColor::blackColor());
        _matchingView->setAlpha(0);
    }
    if (table) {
        if (Ref<SysView> holder = view()->superview())
            holder->insertSubviewAboveSubview(_matchingView, view());
        table->setUserInteractionEnabled(false);
    }
    SysViewAnimationOptions options;
    options.duration = 0.25;
    options.curve = SysViewAnimationCurve::easeIn;
    Ref<SysView> dimming = _matchingView;
    SysView::animateWithOptions(options, [dimming] { dimming->setAlpha(0.5); });
}

void LDMatchmakerViewControllerPrivate::removeMatchingView() {
    if (_matchingView)
        _matchingView->removeFromSuperview();
    _matchingView = nullptr;
    if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr)
        table->setUserInteractionEnabled(true);
}

DwEdgeInsets LDMatchmakerViewControllerPrivate::formSheetInsets() {
    if (!isTablet())
        return {};
    view();
    return _formSheetInsets;
}

void LDMatchmakerViewControllerPrivate::setPlayerRangeText() {
    if (!_matchRequest || !_navView)
        return;
    auto m = static_cast<std::int64_t>(_matchRequest->minPlayers());
    auto n = static_cast<std::int64_t>(_matchRequest->maxPlayers());
    std::string text;
    if (m == n && n > 1)
        text = SysFormat(LDLocalizedString("PLAYER_COUNT_PLURAL"), LDFormattedStringFromInteger(n));
    else if (m == n)
        text = SysFormat(LDLocalizedString("PLAYER_COUNT_SINGULAR"), LDFormattedStringFromInteger(1));
    else if (n - m == 1)
        text = SysFormat(LDLocalizedString("PLAYERS_N1_OR_N_PLUS_ONE_2_FORMAT"), LDFormattedStringFromInteger(m),
                         LDFormattedStringFromInteger(n));
    else
        text = SysFormat(LDLocalizedString("PLAYERS_N1_TO_M2_FORMAT"), LDFormattedStringFromInteger(m),
                         LDFormattedStringFromInteger(n));
    _navView->setPlayerRangeText(text);
}

void LDMatchmakerViewControllerPrivate::setupForVelmixMatchmaking() {
    _velmixMatching = true;
    if (Ref<SysBarButtonItem> play = playButton()) {
        play->setEnabled(false);
        play->setTitle(std::string());
    }
    if (_navView) {
        _navView->titleLabel()->setText(LDLocalizedString("FINDING_PLAYERS"));
        _navView->setPlayerRangeText(
            SysFormat(LDLocalizedString("PLAYER_COUNT_PLURAL"),
                      LDFormattedStringFromInteger(static_cast<std::int64_t>(_invitedFriends.size()))));
    }
    if (_navSpinner)
        _navSpinner->startAnimating();
    updateNavViewLayoutForOrientation(interfaceOrientation());
    showMatchingView();
    resetUninvolvedPlayersWithAnimation(true);
    reloadTableData();
}

void LDMatchmakerViewControllerPrivate::matchmakingDidCancel() {
    if (Ref<SysBarButtonItem> play = playButton()) {
        play->setEnabled(true);
        play->setTitle(LDLocalizedString("PLAY_NOW_BUTTON_TITLE"));
    }
    if (_navView)
        _navView->titleLabel()->setText(LDLocalizedString("LDMATCHMAKERVIEWCONTROLLER_TITLE"));
    setPlayerRangeText();
    if (_navSpinner)
        _navSpinner->stopAnimating();
    updateNavViewLayoutForOrientation(interfaceOrientation());
    removeMatchingView();
    _velmixMatching = false;
    if (isInviting() && _match && _numberAccepted >= 1) {
        Ref<SysError> ignored;
        _match->sendInviteDataError(LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeFindMoreCancelled),
                                    &ignored);
    }
}

void LDMatchmakerViewControllerPrivate::cancelVelmixMatchmaking() {
    LDMatchmaker::sharedMatchmaker()->cancel();
}

void LDMatchmakerViewControllerPrivate::queryGroupActivity() {
    if (_ended || !_matchRequest)
        return;
    // Neither the answer nor the next query holds the screen: a screen that the game let go stops polling.
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    LDMatchmaker::sharedMatchmaker()->queryPlayerGroupActivityWithCompletionHandler(
        _matchRequest->playerGroup(), [weak](std::int64_t activity, const Ref<SysError>& error) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
            if (!me || me->_ended)
                return;
            if (!error) {
                me->_automatchActivity = activity;
                me->updateWaitTime();
            }
            SysDelayedPerform::performAfterDelay(me->_timerTarget, queryActivityAction, nullptr, activityPollInterval,
                                                 [weak] {
                                                     if (auto again = weak.lock())
                                                         again->queryGroupActivity();
                                                 });
        });
}

void LDMatchmakerViewControllerPrivate::updateWaitTime() {
    if (!_footerLabel)
        return;
    auto empty =
        static_cast<std::int64_t>(std::count_if(_invitedFriends.begin(), _invitedFriends.end(),
                                                [this](const Ref<LDPlayer>& slot) { return isEmptySlot(slot); }));
    _footerLabel->setHidden(empty == 0);
    if (empty == 0)
        return;
    std::int64_t perSlot = _automatchActivity <= 0
                               ? 120
                               : static_cast<std::int64_t>(std::ceil(60.0f / static_cast<float>(_automatchActivity)));
    std::int64_t total = perSlot * empty;
    if (total % 10 != 0)
        total += 10 - total % 10;
    if (total < 60)
        _footerLabel->setText(countedText("APPROX_WAIT_TIME", total));
    else
        _footerLabel->setText(countedText("APPROX_WAIT_TIME_MINUTES", total / 60));
}

} // namespace ludora
