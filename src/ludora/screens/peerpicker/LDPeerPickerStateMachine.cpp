// The driver that moves the picker from state to state, and the events that ask it to.

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysTimer.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDContentView.h"
#include "ludora/screens/peerpicker/LDPeerPickerActions.h"
#include "ludora/screens/peerpicker/LDPeerPickerTrace.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewController.h"

#include <algorithm>

namespace ludora {

namespace {

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

std::string describe(const std::vector<int>& queue) {
    std::string text = "(";
    for (std::size_t i = 0; i < queue.size(); ++i)
        text += (i ? ", " : "") + std::to_string(queue[i]);
    return text + ")";
}

} // namespace

// Records the request in `_pendingState` and, when nothing stands in the way, shows its panel and
// updates `_state`. True means the driver ran, even if the state was already right; false means
// the request was dropped after a dismissal or put off. The newest request replaces an older one,
// and one held back by an animation or an alert not yet presented is taken up by
// `_changePanelAnimationDidEnd` or `didPresentAlertView`.
bool LDPeerPickerViewController::_updatePicker(std::int32_t requested) {
    std::int32_t remembered = _state;
    // A dismissal, shown or waiting to be, stays the last word until the next showing.
    if ((_pendingState == LDPeerPickerStateDismiss || _state == LDPeerPickerStateDismiss) &&
        requested != LDPeerPickerStateDismiss) {
        trace(__func__, SysFormat("ignoring %@ after a dismissal", LDPeerPickerStateName(requested)));
        return false;
    }
    _pendingState = requested;
    trace(__func__, SysFormat("updating = %d, animating = %d, requires presented: %@, presented = %d", _updating,
                              _animating, yesNo(remembered != 0), _alertPresented));
    // The first panel may go up before the alert is presented, since `_state` is still 0 then;
    // later ones wait for the alert. `_updating` stops a request made from inside the driver from
    // starting a second run.
    if (_updating || _animating || (remembered != 0 && !_alertPresented)) {
        trace(__func__, SysFormat("not eligible for update.  updating = %d, animating = %u, presented = %u", _updating,
                                  unsigned(_animating), unsigned(_alertPresented)));
        return false;
    }
    _updating = true;
    // A session of the wrong mode raises from inside the driver; the picker must still answer the next showing.
    struct Release {
        bool& updating;
        ~Release() { updating = false; }
    } release{_updating};
    Ref<LDPeerPickerViewController> keep = me();
    if (_state != _pendingState) {
        // `target` moves away from `_pendingState` when the wanted state is not possible, while
        // `_pendingState` keeps the original wish. Asked for the peer chooser with no peers, the
        // picker ends in NoPeers with PeerChooser pending; when the animation ends the wish is
        // tried again and finds a peer that has arrived meanwhile.
        std::int32_t target = _pendingState;
        const std::int32_t first = target;
        for (bool again = true; again;) {
            again = false;
            bool animated = _state != LDPeerPickerStateUnknown;
            trace(__func__, SysFormat("global state = %@, global pending state = %@, initialLocalPendingState = %@, "
                                      "current localPending State = %@",
                                      LDPeerPickerStateName(_state), LDPeerPickerStateName(_pendingState),
                                      LDPeerPickerStateName(first), LDPeerPickerStateName(target)));
            // Also ends a retried wish: NoPeers is shown, PeerChooser asked for, there are still
            // no peers, so `target` is NoPeers again and the panel stays.
            if (_state == target)
                break;
            // `_menuQueue` is the way back for Cancel. The two choosers and the NoPeers panel
            // enter it, each at most once; Bluetooth, status and invitation panels do not, so
            // leaving one of those returns to the menu before it.
            auto enterMenu = [this](int state) {
                if (std::find(_menuQueue.begin(), _menuQueue.end(), state) == _menuQueue.end())
                    _menuQueue.push_back(state);
            };
            switch (target) {
            case LDPeerPickerStateConnectionChooser:
                trace(__func__, "show connection chooser");
                _showConnectTypeView(animated);
                enterMenu(LDPeerPickerStateConnectionChooser);
                break;
            case LDPeerPickerStateNoPeers:
                trace(__func__, "show waiting for players");
                _showNoPeersView(animated);
                enterMenu(LDPeerPickerStateNoPeers);
                break;
            case LDPeerPickerStatePeerChooser: {
                trace(__func__, "show peer chooser");
                std::int32_t status = _determineBluetoothStatus();
                // With the radio not ready, the loop goes round again with the Bluetooth question
                // or error as target. NoPanel leads to Unknown, for which no panel is shown.
                if (status != LDBluetoothStatusReady) {
                    target = status == LDBluetoothStatusOff       ? LDPeerPickerStateRequestBluetooth
                             : status == LDBluetoothStatusNoPanel ? LDPeerPickerStateUnknown
                                                                  : LDPeerPickerStateBluetoothError;
                    again = true;
                    break;
                }
                _setupListView();
                if (_peers.empty()) {
                    // The list cannot be a way back while it is empty: (1, 3) becomes (1), and the
                    // next round makes it (1, 2).
                    std::erase(_menuQueue, int(LDPeerPickerStatePeerChooser));
                    target = LDPeerPickerStateNoPeers;
                    again = true;
                    break;
                }
                _showListView(animated);
                // The list takes the place of the NoPeers panel in the way back: (1, 2) becomes
                // (1), then (1, 3), so Cancel goes to the connection chooser and not to an
                // outdated search panel.
                if (_state == LDPeerPickerStateNoPeers && !_menuQueue.empty())
                    _menuQueue.pop_back();
                enterMenu(LDPeerPickerStatePeerChooser);
                break;
            }
            case LDPeerPickerStateRequestBluetooth:
                trace(__func__, "show request BT");
                _showRequestBluetoothView(animated);
                break;
            case LDPeerPickerStateBluetoothError:
                trace(__func__, "show BT error");
                _showBluetoothErrorView(animated);
                break;
            case LDPeerPickerStateLostConnection:
            case LDPeerPickerStateDeclined:
            case LDPeerPickerStateWaiting:
            case LDPeerPickerStateCancelled:
                trace(__func__, target == LDPeerPickerStateLostConnection ? "show connection lost."
                                : target == LDPeerPickerStateDeclined     ? "show declined invite."
                                : target == LDPeerPickerStateWaiting      ? "show waiting for response from invite."
                                                                          : "show cancelled invite.");
                _showStatusViewPeerNameAnimated(target, pendingPeerName(), animated);
                break;
            case LDPeerPickerStateDismiss:
                trace(__func__, "dismiss picker");
                if (Ref<LDAlertView> alert = alertView())
                    alert->dismissWithClickedButtonIndexAnimated(0, false);
                break;
            case LDPeerPickerStateInvited:
                trace(__func__, "show invite view");
                _showInviteViewWithNameAnimated(pendingPeerName(), animated);
                break;
            default:
                LDPeerPickerLog("LDPeerPickerViewController::_updatePicker",
                                SysFormat("unhandled pending state: %@", LDPeerPickerStateName(target)));
                break;
            }
        }
        // Set after the panel code, which relies on `_state` still naming the previous state.
        _state = target;
    }
    _updating = false;
    trace(__func__, SysFormat("finishing. end states: state = %@, pending = %@", LDPeerPickerStateName(_state),
                              LDPeerPickerStateName(_pendingState)));
    return true;
}

// Once cleared, the next connection request is shown and not denied. Where a panel names the peer,
// call this after `_updatePicker`, which reads the name.
void LDPeerPickerViewController::forgetPendingPeer() {
    _pendingPeer.reset();
}

// Clearing the member matters too: `_timedOutWaitingForInvitation` ignores a timer that is not the
// current one.
void LDPeerPickerViewController::stopInvitationWaitTimer() {
    if (_invitationWaitTimer)
        _invitationWaitTimer->invalidate();
    _invitationWaitTimer = nullptr;
}

// Availability is followed for every peer, but connecting and disconnecting matter just for
// `_pendingPeer`, which equals no id while it is empty. `keep` holds the controller because the
// delegate may let go of it during the call.
void LDPeerPickerViewController::sessionPeerDidChangeState(const Ref<LDSession>& session, const std::string& peerID,
                                                           LDPeerConnectionState state) {
    trace(__func__, SysFormat("session: %@ peer: %@ didChangeState: %d", session, peerID, int(state)));
    Ref<LDPeerPickerViewController> keep = me();
    std::optional<std::string> name = session ? session->displayNameForPeer(peerID) : std::nullopt;
    switch (state) {
    case LDPeerStateAvailable:
        trace(__func__, SysFormat("peer available: %@ (%@)", peerID, name));
        // A peer announced again must not get a second row.
        if (!peerID.empty() && std::find(_peers.begin(), _peers.end(), peerID) == _peers.end())
            _peers.push_back(peerID);
        _sortAndUpdateTable();
        if (_state == LDPeerPickerStateNoPeers)
            _updatePicker(LDPeerPickerStatePeerChooser);
        break;
    case LDPeerStateUnavailable:
        trace(__func__, SysFormat("peer unavailable: %@ (%@)", peerID, name));
        if (!peerID.empty())
            std::erase(_peers, peerID);
        // The list panel stays even when its last peer is gone; its first row can then show the
        // searching text.
        _sortAndUpdateTable();
        break;
    case LDPeerStateConnected:
        trace(__func__, SysFormat("peer connected: %@ (%@)", peerID, name));
        if (_pendingPeer == peerID) {
            // Forgotten before the delegate is told, so that a disconnection reported afterwards
            // shows no panel here. `_state` is left alone: the panel remains until the picker is
            // dismissed.
            forgetPendingPeer();
            Ref<LDSession> current = currentSession();
            trace(__func__, SysFormat("session busy state is: %d", current && current->isBusy()));
            if (Ref<LDPeerPickerViewControllerDelegate> d = delegate())
                d->peerPickerViewControllerDidConnectPeerToSession(keep, peerID, current);
        }
        break;
    case LDPeerStateDisconnected:
        trace(__func__, SysFormat("peer disconnected: %@ (%@)", peerID, name));
        if (_pendingPeer == peerID) {
            forgetPendingPeer();
            // An accepted invitation leaves no working button behind: the player is told instead.
            if (_state == LDPeerPickerStateInvited && _invitationAccepted)
                _updatePicker(LDPeerPickerStateLostConnection);
        }
        break;
    case LDPeerStateConnecting:
        trace(__func__, SysFormat("peer connecting: %@ (%@)", peerID, name));
        break;
    default:
        break;
    }
}

// One peer at a time: a request from someone new is shown if nobody is pending and denied
// otherwise. A request from the very peer being invited means both sides invited each other, so
// the waiting ends and the player answers the invitation instead.
void LDPeerPickerViewController::sessionDidReceiveConnectionRequestFromPeer(const Ref<LDSession>& session,
                                                                            const std::string& peerID) {
    trace(__func__, SysFormat("session: %@ didReceiveConnectionRequestFromPeer: %@", session, peerID));
    Ref<LDSession> current = currentSession();
    if (!_pendingPeer) {
        trace(__func__, "no pending peer, show invite view.");
        if (current)
            current->setBusy(true);
        _pendingPeer = peerID;
        _updatePicker(LDPeerPickerStateInvited);
    } else if (*_pendingPeer == peerID) {
        trace(__func__,
              "we got a connection request from a peer we sent an invitation ourselves to. show invite view.");
        stopInvitationWaitTimer();
        _updatePicker(LDPeerPickerStateInvited);
    } else {
        trace(__func__, "we already have a pending peer, denying connection request.");
        if (current)
            current->denyConnectionFromPeer(peerID);
    }
}

// Only a failure of the pending peer counts. What it means depends on `_state`: in Waiting our own
// invitation failed, in Invited the other side's did. For session errors the peer is forgotten
// after the status panel has been requested, because its text may hold the name.
void LDPeerPickerViewController::sessionConnectionWithPeerFailedWithError(const Ref<LDSession>& session,
                                                                          const std::string& peerID,
                                                                          const Ref<SysError>& error) {
    trace(__func__, SysFormat("session: %@ connectionWithPeerFailed: %@ error: %@", session, peerID, error));
    if (!_pendingPeer || *_pendingPeer != peerID)
        return;
    Ref<LDPeerPickerViewController> keep = me();
    bool sessionDomain = error && error->domain() == LDSSessionErrorDomain;
    std::int64_t code = error ? error->code() : 0;
    auto showStatus = [this](std::int32_t state) {
        trace("sessionConnectionWithPeerFailedWithError",
              SysFormat("showing status view with state: %@", LDPeerPickerStateName(state)));
        _updatePicker(state);
        forgetPendingPeer();
    };
    if (_state == LDPeerPickerStateWaiting && sessionDomain) {
        // Not yet a failure. If the other side's invitation has already come in, `_pendingState`
        // is Invited and the panel follows by itself; otherwise the timer bounds the wait for it.
        if (code == LDSessionInProgressError) {
            trace(__func__, "LDSessionInProgressError -- we had an invitation collision and have or will receive an "
                            "invite.");
            if (_pendingState == LDPeerPickerStateInvited)
                return;
            trace(__func__, "setting invitation wait timer in case we don't get an invitation.");
            WeakRef<LDPeerPickerViewController> weak = keep;
            // Copied so that the timer can tell whether the same peer is still pending when it
            // fires.
            std::string peer = *_pendingPeer;
            stopInvitationWaitTimer();
            _invitationWaitTimer = SysTimer::scheduledTimerWithTimeInterval(
                invitationWaitSeconds, [weak, peer](const Ref<SysTimer>& timer) {
                    if (Ref<LDPeerPickerViewController> picker = weak.lock())
                        picker->_timedOutWaitingForInvitation(timer, peer);
                });
            return;
        }
        showStatus(code == LDSessionConnectionRefusedError ? LDPeerPickerStateDeclined
                                                           : LDPeerPickerStateLostConnection);
        return;
    }
    if (_state == LDPeerPickerStateInvited && sessionDomain) {
        if (code == LDSessionInProgressError) {
            trace(__func__, "ignoring LDSessionInProgressError -- assuming we had an invitation collision and we are "
                            "now the receiver of the invitation.");
            // `_pendingPeer` is kept, since Accept and Decline still need it.
            return;
        }
        _updatePicker(code == LDSessionCancelledError ? LDPeerPickerStateCancelled : LDPeerPickerStateLostConnection);
        forgetPendingPeer();
        return;
    }
    // After Accept the panel's buttons are off: another failure must not leave it without a working one.
    bool stranded = _state == LDPeerPickerStateInvited && _invitationAccepted;
    // Reached in other states and for errors of another domain. Waiting keeps its panel, whose
    // Cancel still works.
    forgetPendingPeer();
    if (stranded)
        _updatePicker(LDPeerPickerStateLostConnection);
}

// Sorting again moves the peer below the free ones and redraws its row as not available.
void LDPeerPickerViewController::sessionPeerDidBecomeBusy(const Ref<LDSession>& session, const std::string& peerID) {
    trace(__func__, SysFormat("session: %@ peerDidBecomeBusy: %@ (%@)", session, peerID,
                              session ? session->displayNameForPeer(peerID) : std::nullopt));
    _sortAndUpdateTable();
}

void LDPeerPickerViewController::sessionDidFailWithError(const Ref<LDSession>& session, const Ref<SysError>& error) {
    LDPeerPickerLog("LDPeerPickerViewController::sessionDidFailWithError",
                    SysFormat("session: %@ didFailWithError: %@", session, error));
}

// Ends the wait begun in `sessionConnectionWithPeerFailedWithError`. A replaced timer is ignored,
// and so is a peer no longer pending, as after Cancel, which forgets the peer but leaves the timer
// running.
void LDPeerPickerViewController::_timedOutWaitingForInvitation(const Ref<SysTimer>& timer, const std::string& peer) {
    trace(__func__, "");
    if (timer != _invitationWaitTimer)
        return;
    if (_pendingPeer == peer) {
        LDPeerPickerLog("LDPeerPickerViewController::_timedOutWaitingForInvitation",
                        "timed out waiting for invitation, showing lost connection view.");
        _updatePicker(LDPeerPickerStateLostConnection);
        forgetPendingPeer();
    }
    _invitationWaitTimer = nullptr;
}

// Runs for the cancel button of every panel but the invitation. An outstanding invitation is
// withdrawn first; then the current state comes off the queue if it is on top, and what is left on
// top is shown. With (1, 3) in state 3 the queue becomes (1) and the connection chooser returns;
// from Waiting nothing comes off and the list returns. With an empty queue the picker itself is
// cancelled.
void LDPeerPickerViewController::_cancelButtonPressed() {
    Ref<LDPeerPickerViewController> keep = me();
    if (_state == LDPeerPickerStateWaiting && _pendingPeer) {
        if (Ref<LDSession> session = currentSession())
            session->cancelConnectToPeer(*_pendingPeer);
        forgetPendingPeer();
    }
    trace(__func__, "show previous menu (back)");
    trace(__func__, SysFormat("menu queue before possible removal: %@", describe(_menuQueue)));
    if (!_menuQueue.empty() && _menuQueue.back() == _state) {
        trace(__func__, SysFormat("removing menu state: %@", LDPeerPickerStateName(_menuQueue.back())));
        _menuQueue.pop_back();
    }
    trace(__func__, SysFormat("menu queue after possible removal: %@", describe(_menuQueue)));
    if (!_menuQueue.empty()) {
        trace(__func__, SysFormat("updating to previous menu: %@", LDPeerPickerStateName(_menuQueue.back())));
        _updatePicker(_menuQueue.back());
    } else {
        trace(__func__, "no more menus in the queue. sending to delegate didCancel");
        if (Ref<LDPeerPickerViewControllerDelegate> d = delegate())
            d->peerPickerViewControllerDidCancel(keep);
    }
}

// The state stays Invited: the panel remains with both buttons off until the session reports the
// peer connected, disconnected or failed. `_invitationAccepted` tells the callbacks for the last
// two that no working button is left. If the peer is already forgotten, the lost connection is
// shown.
void LDPeerPickerViewController::_acceptInvitation() {
    if (!_pendingPeer) {
        _updatePicker(LDPeerPickerStateLostConnection);
        return;
    }
    if (Ref<LDSession> session = currentSession()) {
        Ref<SysError> error;
        session->acceptConnectionFromPeer(*_pendingPeer, &error);
    }
    _invitationAccepted = true;
    if (_inviteView) {
        _inviteView->cancelButton()->setEnabled(false);
        _inviteView->otherButton()->setEnabled(false);
    }
}

// Goes to the peer chooser whatever was shown before the invitation; the driver turns that into
// NoPeers or a Bluetooth panel where needed.
void LDPeerPickerViewController::_declineInvitation() {
    if (_pendingPeer) {
        if (Ref<LDSession> session = currentSession())
            session->denyConnectionFromPeer(*_pendingPeer);
        forgetPendingPeer();
    }
    _updatePicker(LDPeerPickerStatePeerChooser);
}

void LDPeerPickerViewController::_onlineButtonPressed() {
    if (Ref<LDPeerPickerViewControllerDelegate> d = delegate())
        d->peerPickerViewControllerDidSelectConnectionType(me(), LDPeerPickerConnectionTypeOnline);
}

void LDPeerPickerViewController::_nearbyButtonPressed() {
    Ref<LDPeerPickerViewController> keep = me();
    Ref<LDPeerPickerViewControllerDelegate> owner = delegate();
    if (owner)
        owner->peerPickerViewControllerDidSelectConnectionType(keep, LDPeerPickerConnectionTypeNearby);
    // An owner that let the picker go from within its call ends it here.
    owner.reset();
    // `owner` was a strong reference, so it had to be given up before `delegate()` is asked again;
    // otherwise the check would find a delegate that only this method keeps alive.
    if (delegate())
        _updatePicker(LDPeerPickerStatePeerChooser);
}

// `_animating` has to be cleared before the update, or the driver would refuse again. Ending the
// observation and the ignoring of touches matches what `_showViewAnimated` began. With nothing new
// pending, the update changes nothing.
void LDPeerPickerViewController::_changePanelAnimationDidEnd() {
    _animating = false;
    _animationEnd.cancel();
    SysApplication::endIgnoringInteractionEvents();
    trace(__func__, SysFormat("updating picker after animation: current state = %@, pending state = %@",
                              LDPeerPickerStateName(_state), LDPeerPickerStateName(_pendingState)));
    _updatePicker(_pendingState);
}

// Opens the driver for states after the first and runs what was asked for meanwhile. The session's
// availability is set last, from the state the update has settled on.
void LDPeerPickerViewController::didPresentAlertView(const Ref<SysAlertView>&) {
    trace(__func__, "");
    Ref<LDPeerPickerViewController> keep = me();
    _alertPresented = true;
    _updatePicker(_pendingState);
    _setSessionAvailabilityForState(_state);
}

void LDPeerPickerViewController::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int) {
    trace(__func__, "");
    // Shown again before the old dismissal was told: that showing goes on.
    if (alert && alert->isVisible())
        return;
    Ref<LDPeerPickerViewController> keep = me();
    _alertPresented = false;
    // A busy session is left as it is: the picker marks it busy once a peer is invited or sends an
    // invitation.
    if (Ref<LDSession> session = currentSession())
        if (session->isAvailable() && !session->isBusy())
            session->setAvailable(false);
    // Told last, because the owner may release the picker here.
    if (Ref<LDPeerPickerViewControllerDelegate> d = delegate())
        d->peerPickerViewControllerAlertDidLeave(keep);
}

} // namespace ludora
