/*
 * Runs the set-up of a turn-based match from loading to its end, on top of the inherited slot
 * table. Loading builds the table and header, the first appearance subscribes to the invite
 * notices and starts the push check and friend load, and the friend picker's answer fills slots
 * and stores messages by player ID. Play turns the slots into a creation request, whose answer
 * goes to the delegate or to an alert, and the alert's tag decides what follows. Cancelling and
 * finishing with an error share one order: mark the screen ended, clean up, then tell the
 * delegate.
 */
#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDCreateTurnBasedMatchDataRequest.h"
#include "ludora/multiplayer/requests/LDShowNotificationSettingsRequest.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

namespace {

/// The service's status for a player with too many matches.
constexpr std::int64_t tooManyMatchesStatus = 5068;

} // namespace

// The context pointer takes no part in the order, so callers may leave it at its null default.
bool compareTurnBasedPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void*) {
    return compareSlotPlayers(first, second);
}

LDTurnBasedInviteViewController::LDTurnBasedInviteViewController(Ref<LDMatchRequest> request)
    : LDSlotScreen(std::move(request),
                   LDSlotRules{.sectionHeaderHeight = 12,
                               .emptySlotAlwaysRemovable = false,
                               .unlimitedWithoutRequest = false,
                               .friendsChangeDropsPlayersToInvite = true,
                               .keptOnReset = {static_cast<std::int32_t>(LDInviteStatus::ready),
                                               static_cast<std::int32_t>(LDInviteStatus::turnBasedReady)}}) {
    startWithLocalPlayer();
}

LDTurnBasedInviteViewController::~LDTurnBasedInviteViewController() {
    cancelDelayedCalls();
    // The push check's answer finds no screen to give touches back: they are given back here.
    stopWaitingToShowFriendPicker();
}

// A missing request counts as invalid, which lets loadView read the player limits right after this
// test without a null check of its own.
bool LDTurnBasedInviteViewController::isValidRequest() const {
    return _matchRequest && _matchRequest->isTurnBasedValid();
}

void LDTurnBasedInviteViewController::loadView() {
    LDTableViewController::loadView();
    setUpTableBarAndTitle();
    if (Ref<LDTableView> table = ldTableView())
        table->setBackgroundColor(SysColor::clearColor());
    addPlayButton();
    showRequest();
    applyFormSheet();
    _headerView = make<LDGameDetailHeaderView>();
    _headerView->setGame(LDGame::currentGame());
    // The buttons make sense only when the number of slots can vary: limits of 2 and 4 give
    // buttons, while 2 and 2 give none.
    if (isValidRequest() && _matchRequest->maxPlayers() > _matchRequest->minPlayers()) {
        makeSlotButtons();
        updateAddRemovePlayerButtons();
    }
    showLoadingExistingPlayers();
    applySignInState();
    observeSignInAndForeground();
}

void LDTurnBasedInviteViewController::viewWillAppear(bool animated) {
    LDTableViewController::viewWillAppear(animated);
    prepareToAppear();
    // Runs on the first appearance only. The screen appears again when the friend picker is
    // popped, and without the flag each return would subscribe again and repeat the start-up work.
    // The handlers hold weak references, so a subscription does not keep the screen alive.
    if (!_setupNotifications) {
        WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
        SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
        const SysObject* local = LDLocalPlayer::localPlayer().get();
        _acceptedInviteSubscription =
            center.addObserver(LDAcceptedGameInviteNotification, local, [weak](const SysNotification& notice) {
                if (auto me = weak.lock())
                    me->localPlayerAcceptedGameInvite(notice);
            });
        _playersToInviteSubscription =
            center.addObserver(LDPlayersToInviteNotification, local, [weak](const SysNotification& notice) {
                if (auto me = weak.lock())
                    me->playersToInvite(notice);
            });
        if (_pushStatus == 0)
            checkIfPushEnabled();
        if (!_loadingFriends)
            loadFriends();
        _setupNotifications = true;
    }
    if (_headerView)
        _headerView->readRating();
    if (_showCancelButton) {
        WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
        navigationItem()->setLeftBarButtonItem(
            make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, [weak](const auto&) {
                if (auto me = weak.lock())
                    me->cancelButtonPressed();
            }));
    }
}

void LDTurnBasedInviteViewController::viewDidAppear(bool animated) {
    LDTableViewController::viewDidAppear(animated);
    // If the start check ends the screen, the delegate may let go of its last reference; this one
    // keeps the object alive until the method returns.
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    if (!finishIfUnableToStart())
        offerPlayersToInvite();
}

void LDTurnBasedInviteViewController::viewDidDisappear(bool animated) {
    LDTableViewController::viewDidDisappear(animated);
    // A disappearance that is not final, such as being covered for a while, must keep the
    // subscriptions, because viewWillAppear does not add them a second time.
    if (isLeavingForGood())
        cleanupStateForCancelOrError();
}

void LDTurnBasedInviteViewController::authenticatedStatusChanged() {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    if (!local->isAuthenticated())
        return;
    local->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::ready));
    if (_matchRequest) {
        // Zero is the value viewWillAppear tests before asking about push, so a sign-in discards
        // the earlier answer and the question is put again.
        _pushStatus = 0;
        checkIfPushEnabled();
    }
    if (!_loadingFriends)
        loadFriends();
    if (_matchRequest)
        fillDefaultMessage();
    if (Ref<SysBarButtonItem> play = playButton())
        play->setEnabled(true);
    reloadTableData();
}

void LDTurnBasedInviteViewController::localPlayerAcceptedGameInvite(const SysNotification&) {
    // The game is about to be handed the accepted invitation: this screen goes without a word.
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    // With the delegate taken away, cancel() does its whole clean-up but finds nobody to tell. The
    // delegate is put back afterwards, so a later delegate() still returns it.
    auto saved = _delegate;
    _delegate.reset();
    cancel();
    _delegate = saved;
}

void LDTurnBasedInviteViewController::playersToInvite(const SysNotification& notice) {
    localPlayerAcceptedGameInvite(notice);
}

void LDTurnBasedInviteViewController::showNoPushAlert() {
    // Without push notices an invitee would never hear of the match; the alert offers the settings.
    auto alert = make<SysAlertView>(
        std::nullopt, LDLocalizedString("NO_PUSH_FOR_INVITES_ALERT_MESSAGE"),
        std::static_pointer_cast<SysAlertViewDelegate>(self<LDTurnBasedInviteViewController>()),
        LDLocalizedString("CANCEL_BUTTON"), std::vector<std::string>{LDLocalizedString("SETTINGS_BUTTON")});
    // The tag is how alertViewClickedButtonAtIndex tells this alert from the two that play() can
    // show; it must be set before the alert is shown.
    alert->setTag(pushDisabledAlertTag);
    alert->show();
}

void LDTurnBasedInviteViewController::friendPickerViewControllerDidFinishWithPlayersInviteMessage(
    const Ref<LDFriendPickerViewController>&, const std::vector<Ref<LDPlayer>>& players,
    const std::optional<std::string>& message) {
    layoutSubviewsForInterfaceOrientation(interfaceOrientation());
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->popToViewControllerAnimated(self<SysViewController>(), true);
    // An empty choice leaves slots, messages and the invitation count as they were.
    if (players.empty()) {
        reloadTableData();
        return;
    }
    for (const Ref<LDPlayer>& player : players) {
        player->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::turnBasedReady));
        // A friend uninvited while the screen was covered may still sit in its slot, waiting to be
        // cleared: chosen again, it keeps the slot, and its invitation takes the new message.
        cancelPendingRevert(player);
        if (message && player->playerID())
            _inviteMessageDictionary[*player->playerID()] = *message;
        if (indexOfPlayer(player) >= 0)
            updateCellForPlayer(player);
        else
            placeInFirstEmptySlot(player);
        // Balances the increment made when a friend is uninvited or removed. With 3 invitations
        // left, uninviting gives 4 and choosing the friend again gives 3, even if the friend never
        // left the slot.
        --_numberOfInvitesRemaining;
    }
    updateAddRemovePlayerButtons();
    reloadTableData();
    scrollLastSlotToTop();
    if (_friendPlayers) {
        auto& pickable = *_friendPlayers;
        // Chosen friends leave the pickable list so they are not offered twice;
        // didRemoveSlotPlayer and cancelInviteForPlayerAtIndex hand them back. The match is by
        // object reference, not by player ID.
        pickable.erase(std::remove_if(pickable.begin(), pickable.end(),
                                      [&](const Ref<LDPlayer>& friendPlayer) {
                                          return std::find(players.begin(), players.end(), friendPlayer) !=
                                                 players.end();
                                      }),
                       pickable.end());
    }
}

void LDTurnBasedInviteViewController::play() {
    if (!_matchRequest || _ended)
        return;
    if (Ref<SysBarButtonItem> button = playButton())
        button->setEnabled(false);
    auto request = make<LDCreateTurnBasedMatchDataRequest>();
    // Every slot counts, including the local player and the empty ones, and the total serves as
    // both minimum and maximum. The local player, two friends and one empty slot ask for exactly 4
    // players but send 2 IDs, which leaves one place for auto-match.
    auto count = static_cast<std::uint32_t>(_invitedFriends.size());
    request->criteria.playerGroup = _matchRequest->playerGroup();
    request->criteria.minPlayers = count;
    request->criteria.maxPlayers = count;
    for (const auto& player : _invitedFriends)
        if (!player->isLocalPlayer() && !player->isUnknownPlayer() && player->playerID())
            request->playersToInvite.push_back(*player->playerID());
    request->inviteMessageDictionary = _inviteMessageDictionary;
    _creationError = nullptr;
    Ref<LDTurnBasedInviteViewController> me = self<LDTurnBasedInviteViewController>();
    // Captures the screen strongly, so it is still there to show the alert or call the delegate
    // when the answer arrives. On success Play stays disabled, which prevents a second match from
    // the same screen.
    request->setCompletionBlock([me, request](const Ref<LDResponse>& response) {
        // No response at all is treated as a failure with the unknown error code, so a null
        // response cannot pass for success.
        Ref<SysError> error = response ? response->error : userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
        if (!error) {
            if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = me->delegate())
                owner->turnBasedInviteViewControllerDidCreateSession(me, request->sessionID);
            return;
        }
        const SysValue* status = response ? response->result["status"] : nullptr;
        bool tooMany = status && status->int64Value() == tooManyMatchesStatus;
        // Too many matches is kept out of _creationError, since that alert ends in cancel() and
        // the delegate hears of a cancellation instead of an error.
        if (!tooMany)
            me->_creationError = error;
        auto alert = make<SysAlertView>(
            LDLocalizedString(tooMany ? "TURN_BASED_INVITE_MAX_SESSIONS_TITLE" : "TURN_BASED_CREATE_FAILED_TITLE"),
            LDLocalizedString(tooMany ? "TURN_BASED_INVITE_MAX_SESSIONS_MESSAGE" : "TURN_BASED_CREATE_FAILED_MESSAGE"),
            std::static_pointer_cast<SysAlertViewDelegate>(me), LDLocalizedString("OK_BUTTON"));
        alert->setTag(tooMany ? maxSessionsAlertTag : createFailedAlertTag);
        alert->show();
    });
    request->send();
}

void LDTurnBasedInviteViewController::alertViewClickedButtonAtIndex(const Ref<SysAlertView>& alert, int index) {
    if (!alert)
        return;
    if (alert->tag() == pushDisabledAlertTag) {
        if (index == alert->firstOtherButtonIndex())
            make<LDShowNotificationSettingsRequest>()->send();
        return;
    }
    // Both remaining branches may call the delegate, which can release the screen, so a reference
    // is held until the end.
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    if (alert->tag() == maxSessionsAlertTag) {
        cancel();
    } else if (alert->tag() == createFailedAlertTag) {
        if (Ref<SysBarButtonItem> button = playButton())
            button->setEnabled(true);
        // The delegate learns of the failure only once the alert is answered. Play is enabled
        // again first and _ended is not set, so the player can try again if the screen stays up.
        if (_creationError)
            if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = delegate())
                owner->turnBasedInviteViewControllerDidFailWithError(keep, _creationError);
    }
}

// Can run twice for one ending, first from cancel() or finishWithError() and again when the screen
// disappears, so every step added here must tolerate being repeated.
void LDTurnBasedInviteViewController::cleanupStateForCancelOrError() {
    stopObservingSignInAndForeground();
    _acceptedInviteSubscription.cancel();
    _playersToInviteSubscription.cancel();
    cancelDelayedCalls();
    stopWaitingToShowFriendPicker();
}

void LDTurnBasedInviteViewController::cancel() {
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    // Set before anything else so that play() does nothing from here on. The delegate is called
    // last, when the subscriptions and delayed calls are already gone.
    _ended = true;
    cleanupStateForCancelOrError();
    if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = delegate())
        owner->turnBasedInviteViewControllerWasCancelled(keep);
}

// Follows the same order as cancel(), but hands the delegate the error in place of a cancellation.
void LDTurnBasedInviteViewController::finishWithError(const Ref<SysError>& error) {
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    _ended = true;
    cleanupStateForCancelOrError();
    if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = delegate())
        owner->turnBasedInviteViewControllerDidFailWithError(keep, error);
}

} // namespace ludora
