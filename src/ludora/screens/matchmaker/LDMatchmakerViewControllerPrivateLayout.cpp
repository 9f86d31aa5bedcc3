// The real-time matchmaker's look around its slots (the title bar and the slot buttons are
// `LDSlotScreen`'s): the footer's frame, the dimming view and the look of the auto-match after Play,
// and the waiting time fed by the activity poll.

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

// Switches the screen between its idle and searching looks and keeps the waiting time current.
// setupForVelmixMatchmaking turns the searching look on through showBusyTitle and
// showMatchingView, and matchmakingDidCancel takes it back; _velmixMatching records which of the
// two holds. Separately, queryGroupActivity schedules its own next run after each answer and
// stores the result in _automatchActivity, from which updateWaitTime computes the footer text.
const SysActionKey queryActivityAction{"queryGroupActivity"};

/// A counted text: the number picks the _ZERO, _SINGULAR or _PLURAL key of `family`.
std::string countedText(const std::string& family, std::int64_t count) {
    // A negative count falls through to _PLURAL as well.
    const char* suffix = count == 0 ? "_ZERO" : count == 1 ? "_SINGULAR" : "_PLURAL";
    return SysFormat(LDLocalizedString(family + suffix), LDFormattedStringFromInteger(count));
}

} // namespace

// The slot buttons are laid out first because that call returns the width on which the footer is
// based.
void LDMatchmakerViewControllerPrivate::layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation) {
    const double width = layoutSlotButtons();
    if (_footerLabel) {
        // The footer row takes the height that the text needs.
        double height = 64;
        // Without text the row keeps the full 64 points; with text, 64 is only the height offered
        // to the measurement.
        if (_footerLabel->text() && !_footerLabel->text()->empty())
            height = _footerLabel->sizeThatFits(DwSize{width - 16, 64}).height;
        // footerRowHeight reads the height back from this frame, so the table's row follows what
        // is set here.
        _footerLabel->setFrame(DwRect(8, 2, width - 16, height));
    }
    if (_matchingView)
        if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr)
            _matchingView->setFrame(table->frame());
    updateNavViewLayoutForOrientation(orientation);
}

// Calling this while the view already exists reuses it and runs the fade again, so no second
// dimming view is stacked on the first.
void LDMatchmakerViewControllerPrivate::showMatchingView() {
    Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr;
    if (!_matchingView) {
        _matchingView = make<SysView>(table ? table->frame() : DwRect());
        _matchingView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        _matchingView->setOpaque(false);
        _matchingView->setBackgroundColor(SysColor::blackColor());
        // The fade below starts from fully transparent and ends at half.
        _matchingView->setAlpha(0);
    }
    if (table) {
        // The dimming view becomes a sibling above the screen's view, not a child of it, which is
        // why it has to be removed explicitly later.
        if (Ref<SysView> holder = view()->superview())
            holder->insertSubviewAboveSubview(_matchingView, view());
        // Slots must not be edited during the search; removeMatchingView turns touches on again.
        table->setUserInteractionEnabled(false);
    }
    SysViewAnimationOptions options;
    options.duration = 0.25;
    options.curve = SysViewAnimationCurve::easeIn;
    // The animation block holds the view itself, so it does not depend on _matchingView, which
    // removeMatchingView may clear.
    Ref<SysView> dimming = _matchingView;
    SysView::animateWithOptions(options, [dimming] { dimming->setAlpha(0.5); });
}

// Works also when no dimming view was ever shown; the table is made touchable in either case.
void LDMatchmakerViewControllerPrivate::removeMatchingView() {
    if (_matchingView)
        _matchingView->removeFromSuperview();
    // Dropping the view makes the next showMatchingView build a new one that starts transparent.
    _matchingView = nullptr;
    if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr)
        table->setUserInteractionEnabled(true);
}

void LDMatchmakerViewControllerPrivate::showBusyTitle(const char* titleKey) {
    if (_navView) {
        _navView->titleLabel()->setText(LDLocalizedString(titleKey));
        // The number is the count of rows, empty slots included: two players and two empty slots
        // give 4.
        _navView->setPlayerRangeText(
            SysFormat(LDLocalizedString("PLAYER_COUNT_PLURAL"),
                      LDFormattedStringFromInteger(static_cast<std::int64_t>(_invitedFriends.size()))));
    }
    if (_navSpinner)
        _navSpinner->startAnimating();
    updateNavViewLayoutForOrientation(interfaceOrientation());
}

// Runs on an invited screen too, when the inviter's find-more message arrives.
void LDMatchmakerViewControllerPrivate::setupForVelmixMatchmaking() {
    // Set before the rows are touched, so that updatePlayButtonForConnections keeps Play off from
    // here on.
    _velmixMatching = true;
    if (Ref<SysBarButtonItem> play = playButton()) {
        play->setEnabled(false);
        play->setTitle(std::string());
    }
    showBusyTitle("FINDING_PLAYERS");
    showMatchingView();
    resetUninvolvedPlayersWithAnimation(true);
    reloadTableData();
}

// Undoes setupForVelmixMatchmaking step by step. An invited screen comes here as well, through the
// inviter's find-more-cancelled message.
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
    // From here updatePlayButtonForConnections may enable Play again.
    _velmixMatching = false;
    // Invited screens that accepted must leave their searching look too. They answer the message
    // by running this same method, where isInviting() is false, so nothing is echoed back.
    if (isInviting() && _match && _numberAccepted >= 1) {
        Ref<SysError> ignored;
        _match->sendInviteDataError(LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeFindMoreCancelled),
                                    &ignored);
    }
}

// Stops the search alone; the look of the screen is restored by matchmakingDidCancel, which is not
// called from here.
void LDMatchmakerViewControllerPrivate::cancelVelmixMatchmaking() {
    LDMatchmaker::sharedMatchmaker()->cancel();
}

// One round of the poll. Returning early here also ends the polling, since the next round is
// scheduled from the answer.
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
            // After an error the last known activity and its text stay, and the poll still goes
            // on.
            if (!error) {
                me->_automatchActivity = activity;
                me->updateWaitTime();
            }
            // Scheduled only once the answer is in, so a slow answer delays the next query instead
            // of overlapping with it.
            SysDelayedPerform::performAfterDelay(me->_timerTarget, queryActivityAction, nullptr, activityPollInterval,
                                                 [weak] {
                                                     if (auto again = weak.lock())
                                                         again->queryGroupActivity();
                                                 });
        });
}

// Reads the rows and _automatchActivity, so it is called again whenever either changes: from the
// poll and from updateAddRemovePlayerButtons.
void LDMatchmakerViewControllerPrivate::updateWaitTime() {
    if (!_footerLabel)
        return;
    auto empty =
        static_cast<std::int64_t>(std::count_if(_invitedFriends.begin(), _invitedFriends.end(),
                                                [this](const Ref<LDPlayer>& slot) { return isEmptySlot(slot); }));
    _footerLabel->setHidden(empty == 0);
    if (empty == 0)
        return;
    // Seconds per empty slot. No activity counts as 120, which also avoids dividing by zero;
    // otherwise the quotient is rounded up, so an activity of 7 gives 60 / 7 = 8.57, hence 9.
    std::int64_t perSlot = _automatchActivity <= 0
                               ? 120
                               : static_cast<std::int64_t>(std::ceil(60.0f / static_cast<float>(_automatchActivity)));
    std::int64_t total = perSlot * empty;
    // Rounds up to full tens: three empty slots at 9 seconds make 27, shown as 30.
    if (total % 10 != 0)
        total += 10 - total % 10;
    // The total is at least 10 here, so the seconds text takes the plural key. Minutes are cut
    // down, not rounded: 110 seconds read as 1 minute, and two slots without activity, 240
    // seconds, as 4.
    if (total < 60)
        _footerLabel->setText(countedText("APPROX_WAIT_TIME", total));
    else
        _footerLabel->setText(countedText("APPROX_WAIT_TIME_MINUTES", total / 60));
}

} // namespace ludora
