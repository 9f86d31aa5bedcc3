// How the real-time matchmaker ends: Play starts the game or first auto-matches the open rows, Cancel
// stops that search or the screen, and every ending tells the other screens of the match, lets go of the
// match and reports to the game. Also the screen's alerts and what their buttons do.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/requests/LDShowNotificationSettingsRequest.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"

namespace ludora {

namespace {

// A null error counts as no cancellation. Callers test for success first and then use this to keep
// a stopped search apart from a failed one.
bool isCancellation(const Ref<SysError>& error) {
    return error && error->code() == static_cast<std::int64_t>(LDErrorCode::Cancelled);
}

// The search logs its outcome on success too, when there is no error to ask for a description, so
// null gets a text of its own.
std::string describe(const Ref<SysError>& error) {
    return error ? error->description() : std::string("(null)");
}

} // namespace

// Null when the screen sits in no navigation controller or in one of another class. tellDelegate
// passes that null on to the game as it is.
Ref<LDMatchmakerViewController> LDMatchmakerViewControllerPrivate::matchmakerViewController() const {
    return std::dynamic_pointer_cast<LDMatchmakerViewController>(navigationController());
}

// The delegate is held weakly. If it is gone, the call is dropped without a sign, so callers that
// need an answer start from a false result and let the call set it.
void LDMatchmakerViewControllerPrivate::tellDelegate(const DelegateCall& call) {
    Ref<LDMatchmakerViewControllerDelegate> delegate = _delegate.lock();
    if (!delegate)
        return;
    // The game may dismiss the screen from inside the callback and drop the last reference to it.
    // This one keeps the object alive until the call returns.
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    call(*delegate, matchmakerViewController());
}

// Refused once the screen has ended, on a screen that does not invite, and while a search already
// runs. Open invitations are settled through the alert before anything starts.
void LDMatchmakerViewControllerPrivate::play() {
    if (_ended || !isInviting() || _velmixMatching)
        return;
    if (showAlertIfPendingInvites())
        return;
    // The 1 stands for the local player, who has a row but is not among the accepted. With four
    // rows and two accepted, 3 < 4 starts a search; with three accepted, 4 < 4 is false and the
    // game starts at once.
    doneInvitingFindMorePlayers(static_cast<std::size_t>(_numberAccepted) + 1 < _invitedFriends.size());
}

// Returns true when the alert was put up, and play() then stops. The alert's Uninvite button calls
// play() again, so this check runs a second time after the withdrawal.
bool LDMatchmakerViewControllerPrivate::showAlertIfPendingInvites() {
    if (!_matchRequest)
        return false;
    // The places handed out, without the local player's own. With maxPlayers 4 and one invitation
    // remaining, 4 - 1 - 1 = 2 are used; if one player has accepted, the two numbers differ and
    // somebody is still outstanding.
    std::int64_t used = static_cast<std::int64_t>(_matchRequest->maxPlayers()) - 1 - _numberOfInvitesRemaining;
    if (used == _numberAccepted)
        return false;
    showAlertForTag(uninvitePlayersAlert);
    return true;
}

// Tells the connected peers first, then takes one of four ways: with a match or hosted by the
// game, and with or without a search. Without a search the ending runs before this method returns;
// with one, the completion handler picks the ending.
void LDMatchmakerViewControllerPrivate::doneInvitingFindMorePlayers(bool findMorePlayers) {
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    const auto rows = static_cast<std::uint32_t>(_invitedFriends.size());
    Ref<LDMatchRequest> search;
    if (findMorePlayers) {
        setupForVelmixMatchmaking();
        if (_matchRequest) {
            // The search works on a copy, so the screen's own request keeps its player range,
            // which showAlertIfPendingInvites reads.
            search = _matchRequest->copy();
            // Minimum and maximum are both the number of rows, so the search asks for exactly the
            // table the user sees: four rows ask for 4 to 4 players, those already present
            // included.
            search->setMinPlayers(rows);
            search->setMaxPlayers(rows);
        }
    }
    if (_match) {
        // Without a session the send answers false and sets no error: only an error counts.
        Ref<SysError> error;
        _match->sendInviteDataError(findMorePlayers ? LDInviteDataMessage::findMorePlayers(rows)
                                                    : LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeDone),
                                    &error);
        if (error) {
            LD_LOG(LDLogBitMatch, "Failed to send done/velmix message to peers, invite matchmaking cancelled");
            finishWithError(error);
            return;
        }
    }
    // The handlers hold the screen weakly, so a running search does not keep a dismissed screen
    // alive.
    WeakRef<LDMatchmakerViewControllerPrivate> weak = keep;
    if (!_hosted) {
        if (!findMorePlayers) {
            LD_LOG(LDLogBitMatch, "Inviter. No Combo");
            finishWithMatch(_match);
            return;
        }
        LDMatchmaker::sharedMatchmaker()->addPlayersToInviteWithMatchMatchRequestCompletionHandler(
            _match, search, [weak](std::int64_t playerCount, const Ref<LDMatch>& match, const Ref<SysError>& error) {
                Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
                if (!me)
                    return;
                // Cleared before any ending runs. Otherwise cleanupStateForCancelOrError would
                // take the search for a running one and cancel it after it had answered.
                me->_velmixMatching = false;
                // An ended screen was cancelled meanwhile: the search's answer has nobody to tell.
                if (me->_ended)
                    return;
                LD_LOG(LDLogBitMatch, "DONE MATCHMAKING, %@ %d", describe(error), playerCount);
                // Success hands over the match that the search returned, not _match. A cancelled
                // search goes to matchmakingDidCancel, so it is not reported to the game as an
                // error.
                if (!error)
                    me->finishWithMatch(match);
                else if (isCancellation(error))
                    me->matchmakingDidCancel();
                else
                    me->finishWithError(error);
            });
        return;
    }
    if (!findMorePlayers) {
        // In a hosted game there is no match to hand over. With the rows full, the IDs of the
        // accepted players are the whole result.
        finishWithPlayers(acceptedPlayerIDs());
        return;
    }
    LDMatchmaker::sharedMatchmaker()->addPlayersForHostedMatchRequestExistingPlayerIDsCompletionHandler(
        search, acceptedPlayerIDs(), [weak](const LDMatchmaker::PlayerIDs& playerIDs, const Ref<SysError>& error) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
            if (!me)
                return;
            me->_velmixMatching = false;
            if (me->_ended)
                return;
            // An answer with neither error nor list counts as success with no players, so the game
            // still gets its callback.
            if (!error)
                me->finishWithPlayers(playerIDs.value_or(std::vector<std::string>{}));
            else if (isCancellation(error))
                me->matchmakingDidCancel();
            else
                me->finishWithError(error);
        });
}

// The one button has two meanings. While an inviter's search runs it stops just that search; at
// other times it ends the screen.
void LDMatchmakerViewControllerPrivate::cancelButtonPressed() {
    if (_velmixMatching && isInviting())
        cancelVelmixMatchmaking();
    else
        cancel();
}

// The guard for a second ending sits here and not in reportCancellation, because finishWithMatch
// and finishWithPlayers call that method after they have set _ended themselves.
void LDMatchmakerViewControllerPrivate::cancel() {
    if (_ended)
        return;
    reportCancellation();
}

void LDMatchmakerViewControllerPrivate::reportCancellation() {
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    // The cleanup comes before the callback, so by the time the game hears of the cancellation the
    // invitations are withdrawn, the peers are told and the match is released.
    cleanupStateForCancelOrError();
    tellDelegate([](LDMatchmakerViewControllerDelegate& delegate, const Ref<LDMatchmakerViewController>& screen) {
        delegate.matchmakerViewControllerWasCancelled(screen);
    });
}

void LDMatchmakerViewControllerPrivate::endObservingAndDelayedCalls() {
    // Set before the rest of an ending. Late answers from the service and the match test this flag
    // and drop out, and invitations withdrawn afterwards arm no new revert timers.
    _ended = true;
    stopObserving();
    // Delayed calls are registered under _timerTarget and not under the screen, so they have to be
    // cancelled with that same object.
    SysDelayedPerform::cancelPreviousPerformRequestsWithTarget(_timerTarget.get());
}

void LDMatchmakerViewControllerPrivate::detachFromMatch() {
    if (!_match)
        return;
    // Others may still hold the match, such as the game that has just received it. Clearing the
    // delegate first stops it from calling back into this screen.
    _match->setInviteDelegate({});
    _match = nullptr;
}

// Shared by cancellation and failure, and the order matters: mark the screen as ended, remove the
// alert, stop the search, withdraw the invitations, tell the peers, and release the match last. It
// may run after an ending has already begun; what was done before is then found done.
void LDMatchmakerViewControllerPrivate::cleanupStateForCancelOrError() {
    endObservingAndDelayedCalls();
    cancelAlertWithoutDelegateCallback();
    if (_velmixMatching && isInviting()) {
        cancelVelmixMatchmaking();
        // The search's answer finds the screen ended; nothing is left for the destruction to cancel.
        _velmixMatching = false;
    }
    if (isInviting())
        cancelPendingInvitesAndMarkInviteComplete(true);
    if (_match) {
        Ref<SysError> ignored;
        // Has to precede detachFromMatch, which clears _match. A failed send changes nothing,
        // since the screen ends either way.
        _match->sendInviteDataError(LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeCancelled), &ignored);
        detachFromMatch();
    }
}

// The first ending wins: an error that arrives after another ending is dropped, so the game does
// not hear of two.
void LDMatchmakerViewControllerPrivate::finishWithError(const Ref<SysError>& error) {
    if (_ended)
        return;
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    cleanupStateForCancelOrError();
    tellDelegate([&](LDMatchmakerViewControllerDelegate& delegate, const Ref<LDMatchmakerViewController>& screen) {
        delegate.matchmakerViewControllerDidFailWithError(screen, error);
    });
}

void LDMatchmakerViewControllerPrivate::finishWithMatch(const Ref<LDMatch>& match) {
    if (_ended)
        return;
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    // The match is not detached yet. If the game does not take it, reportCancellation still needs
    // _match to tell the peers.
    endObservingAndDelayedCalls();
    if (isInviting())
        cancelPendingInvitesAndMarkInviteComplete(true);

    // Target, action and title are all removed, so the button can no longer start anything while
    // the game takes over.
    if (Ref<SysBarButtonItem> playItem = playButton()) {
        playItem->setTargetAction(nullptr);
        playItem->setAction({});
        playItem->setTitle(std::string());
    }
    showBusyTitle("STARTING_GAME");
    if (!_matchingView) {
        showMatchingView();
        resetUninvolvedPlayersWithAnimation(false);
        reloadTableData();
    }

    // Stays false in two cases: the delegate is gone and tellDelegate calls nobody, or the
    // delegate itself reports that it did not handle the match.
    bool answered = false;
    tellDelegate([&](LDMatchmakerViewControllerDelegate& delegate, const Ref<LDMatchmakerViewController>& screen) {
        answered = delegate.matchmakerViewControllerDidFindMatch(screen, match);
    });
    if (!answered) {
        // The match goes to nobody: the other screens hear that this one was cancelled, and so does the game.
        SysLog::write("<Warning>: matchmakerViewController:didFindMatch: delegate method not implemented");
        // The cleanup runs again here, but the invitations withdrawn above no longer stand as
        // invited, so no second request goes out for them.
        reportCancellation();
        return;
    }
    // The game owns the match from now on.
    if (match && match != _match && match->inviteDelegate().get() == static_cast<LDMatchDelegate*>(this))
        match->setInviteDelegate({});
    // Drops the screen's own reference without a cancelled message, so the peers stay connected
    // for the game.
    detachFromMatch();
}

// The hosted counterpart of finishWithMatch: the game gets player IDs and makes the connections
// itself. If nobody takes them, the ending turns into a cancellation.
void LDMatchmakerViewControllerPrivate::finishWithPlayers(const std::vector<std::string>& playerIDs) {
    if (_ended)
        return;
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    endObservingAndDelayedCalls();
    if (isInviting())
        cancelPendingInvitesAndMarkInviteComplete(true);
    bool answered = false;
    tellDelegate([&](LDMatchmakerViewControllerDelegate& delegate, const Ref<LDMatchmakerViewController>& screen) {
        answered = delegate.matchmakerViewControllerDidFindPlayers(screen, playerIDs);
    });
    if (!answered) {
        SysLog::write("<Warning>: matchmakerViewController:didFindPlayers: delegate method not implemented");
        reportCancellation();
    }
}

void LDMatchmakerViewControllerPrivate::showAlertForTag(int tag) {
    // Removing the old alert first keeps at most one on screen. This happens on an ended screen
    // too, which then shows no new one.
    cancelAlertWithoutDelegateCallback();
    if (_ended)
        return;
    // The name falls back to an empty text when there is no accepted invitation, no known inviter
    // or no display name, so the alert can still be formatted.
    auto inviterName = [this] {
        Ref<LDPlayer> inviter = _acceptedInvite ? _acceptedInvite->invitingPlayer() : nullptr;
        return inviter ? inviter->displayName().value_or(std::string()) : std::string();
    };
    std::optional<std::string> title, message;
    std::string cancelTitle = LDLocalizedString("OK_BUTTON");
    std::vector<std::string> others;
    switch (tag) {
    case uninvitePlayersAlert:
        title = LDLocalizedString("UNINVITE_PLAYERS_ALERT_HEADER");
        message = LDLocalizedString("UNINVITE_PLAYERS_ALERT_MESSAGE");
        cancelTitle = LDLocalizedString("WAIT_ALERT_BUTTON");
        others = {LDLocalizedString("UNINVITE_BUTTON_TITLE")};
        break;
    case inviteCancelledAlert:
        title = SysFormat(LDLocalizedString("GAME_INVITE_CANCELLED_ALERT_HEADER_ALIAS_FORMAT"), inviterName());
        break;
    case inviterDisconnectedAlert:
        title = LDLocalizedString("GAME_CANCELLED_ALERT_HEADER");
        message = SysFormat(LDLocalizedString("PLAYER_DISCONNECTED_FORMAT"), inviterName());
        break;
    case noPushAlertTag:
        title = LDLocalizedString("NO_PUSH_FOR_INVITES_ALERT_MESSAGE");
        cancelTitle = LDLocalizedString("CANCEL_BUTTON");
        others = {LDLocalizedString("SETTINGS_BUTTON")};
        break;
    case unexpectedConnectionAlert:
        title = LDLocalizedString("UNEXPECTED_CONNECTION_ALERT_HEADER");
        message = LDLocalizedString("UNEXPECTED_CONNECTION_ALERT_MESSAGE");
        break;
    // An unknown tag shows nothing, but the alert that was up before has already been removed.
    default:
        return;
    }
    _alert = make<SysAlertView>(std::move(title), std::move(message),
                                WeakRef<SysAlertViewDelegate>(self<LDMatchmakerViewControllerPrivate>()), cancelTitle,
                                std::move(others));
    // alertViewDidDismissWithButtonIndex chooses what to do by this tag alone, so it has to be set
    // before the alert is shown.
    _alert->setTag(tag);
    _alert->show();
}

void LDMatchmakerViewControllerPrivate::cancelAlertWithoutDelegateCallback() {
    removeAlertAnimated(true);
}

void LDMatchmakerViewControllerPrivate::removeAlertAnimated(bool animated) {
    if (!_alert)
        return;
    Ref<SysAlertView> shown = std::move(_alert);
    _alert = nullptr;
    // Dismissing uses the cancel button's index, which for a cancelled invitation or a lost
    // inviter would end the screen through cancel(). Without a delegate the removal stays silent.
    shown->setDelegate({});
    if (shown->isVisible())
        shown->dismissWithClickedButtonIndexAnimated(shown->cancelButtonIndex(), animated);
}

void LDMatchmakerViewControllerPrivate::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert,
                                                                           int buttonIndex) {
    if (!alert)
        return;
    // Forgets just the alert that was dismissed; if another has taken its place meanwhile, that
    // one stays on record.
    if (alert == _alert)
        _alert = nullptr;
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    const bool cancelButton = buttonIndex == alert->cancelButtonIndex();
    switch (alert->tag()) {
    case uninvitePlayersAlert:
        if (cancelButton)
            break;
        // False keeps the invite itself going for those who accepted. The withdrawal also gives
        // the places back: with maxPlayers 4, one accepted and one open, remaining goes from 1 to
        // 2, used falls to 1, and play() gets past its check.
        cancelPendingInvitesAndMarkInviteComplete(false);
        resetUninvolvedPlayersWithAnimation(true);
        play();
        break;
    // Both alerts have a single button and leave nothing to choose: the match is gone, so
    // dismissing them ends the screen.
    case inviteCancelledAlert:
    case inviterDisconnectedAlert:
        cancel();
        break;
    case noPushAlertTag:
        if (!cancelButton)
            make<LDShowNotificationSettingsRequest>()->send();
        break;
    case unexpectedConnectionAlert:
        // The match is let go first, so that its peers get no cancelled message from the cleanup.
        detachFromMatch();
        finishWithError(userErrorForCodeUnderlyingError(LDErrorCode::UnexpectedConnection));
        break;
    default:
        break;
    }
}

} // namespace ludora
