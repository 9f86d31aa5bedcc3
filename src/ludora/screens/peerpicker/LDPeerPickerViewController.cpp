/*
 * Runs the picker's life cycle and owns its sessions. show() resets what an earlier showing left
 * and picks the first panel through loadInitialView, and _updatePicker carries out each change of
 * state. _setupListView finds or makes the nearby session, then _setSessionAvailabilityForState
 * makes it available and fills the peer list from it. Most methods reach the session through
 * currentSession(), which joins the connection type key and the session map, so both must be set
 * before a session is found.
 */
#include "ludora/screens/peerpicker/LDPeerPickerViewController.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTimer.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDContentView.h"
#include "ludora/screens/peerpicker/LDPeerPickerActions.h"
#include "ludora/screens/peerpicker/LDPeerPickerTrace.h"

namespace ludora {

LDPeerPickerViewController::LDPeerPickerViewController() = default;

void LDPeerPickerViewController::didConstruct() {
    SysViewController::didConstruct();
    // The handlers hold the picker weakly, so they don't keep it alive. lock() gives a strong
    // reference that lasts until the called method has returned.
    WeakRef<LDPeerPickerViewController> weak = me();
    auto on = [this, weak](const SysAction<Ref<SysButton>>& action, void (LDPeerPickerViewController::*run)()) {
        handleAction(action, std::function<void(Ref<SysButton>)>([weak, run](Ref<SysButton>) {
                         if (Ref<LDPeerPickerViewController> picker = weak.lock())
                             ((*picker).*run)();
                     }));
    };
    on(LDPeerPickerCancelButtonPressed, &LDPeerPickerViewController::_cancelButtonPressed);
    on(LDPeerPickerAcceptInvitation, &LDPeerPickerViewController::_acceptInvitation);
    on(LDPeerPickerDeclineInvitation, &LDPeerPickerViewController::_declineInvitation);
    on(LDPeerPickerOnlineButtonPressed, &LDPeerPickerViewController::_onlineButtonPressed);
    on(LDPeerPickerNearbyButtonPressed, &LDPeerPickerViewController::_nearbyButtonPressed);
    // What turning the radio on should do is open: the button does nothing.
    handleAction(LDPeerPickerTurnBluetoothOn, std::function<void(Ref<SysButton>)>([](Ref<SysButton>) {}));
    // No table exists yet, so this only stores the text.
    setSearchingForServicesString(
        LDGetLocalizedStringFromTableInBundle("Looking for peers\u2026", "LDPeerPicker", LDLudoraBundle()));
}

LDPeerPickerViewController::~LDPeerPickerViewController() {
    // Gone while shown: the alert goes too, and touches are the game's again.
    if (Ref<LDSession> session = currentSession())
        session->setPrivateDelegate({});
    // Done only while a panel change is running, so that touches are not released without need.
    if (_animating)
        SysApplication::endIgnoringInteractionEvents();
    if (Ref<LDAlertView> alert = alertView())
        if (alert->isVisible())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
    // Reaches the sessions stored under other keys than the current one.
    for (auto& [key, session] : _sessionMap)
        if (session)
            session->setPrivateDelegate({});
    if (_invitationWaitTimer)
        _invitationWaitTimer->invalidate();
}

void LDPeerPickerViewController::trace(const char* function, std::string_view text) const {
    // Callers format their text before this test, so that work is done even with tracing off.
    if (gLDPeerPickerControllerTrace)
        LDPeerPickerLog(std::string("LDPeerPickerViewController::") + function, text);
}

Ref<LDAlertView> LDPeerPickerViewController::alertView() const {
    // The loaded test comes first, so a mere query such as isVisible() does not ask for a view
    // that isn't there yet.
    return isViewLoaded()
               ? std::dynamic_pointer_cast<LDAlertView>(const_cast<LDPeerPickerViewController*>(this)->view())
               : nullptr;
}

void LDPeerPickerViewController::setSessionMap(std::map<std::string, Ref<LDSession>> map) {
    // The map in use handed back: its sessions go on reporting to the picker.
    if (map == _sessionMap)
        return;
    // A session found in both maps loses its delegate too; _setSessionAvailabilityForState sets it
    // again.
    for (auto& [key, session] : _sessionMap)
        if (session)
            session->setPrivateDelegate({});
    _sessionMap = std::move(map);
}

void LDPeerPickerViewController::setSearchingForServicesString(std::string text) {
    if (text != _searchingForServicesString)
        _searchingForServicesString = std::move(text);
    // The text shows only while there are no peers, so a filled table needs no reload.
    if (_peers.empty() && _peerTableView)
        _peerTableView->reloadData();
}

Ref<LDSession> LDPeerPickerViewController::currentSession() const {
    if (!_currentConnectionTypeKey)
        return nullptr;
    // A set key can still find nothing: show() empties the map but leaves the key.
    auto found = _sessionMap.find(*_currentConnectionTypeKey);
    return found == _sessionMap.end() ? nullptr : found->second;
}

bool LDPeerPickerViewController::isVisible() const {
    Ref<LDAlertView> alert = alertView();
    return alert && alert->isVisible();
}

void LDPeerPickerViewController::show() {
    if (isVisible())
        return;
    _state = LDPeerPickerStateUnknown;
    _pendingState = LDPeerPickerStateUnknown;
    // Nothing of an earlier showing may outlive it: a peer still pending there would make this one deny
    // every invitation.
    _pendingPeer.reset();
    _invitationAccepted = false;
    stopInvitationWaitTimer();
    // With the map empty, the next _setupListView asks the delegate for a session again.
    setSessionMap({});
    // Before the view is loaded this returns at once, and loadView makes the call itself when
    // view() is first asked for. On later showings this call picks the panel.
    loadInitialView();
    Ref<LDAlertView> alert = std::dynamic_pointer_cast<LDAlertView>(view());
    if (alert)
        alert->show();
}

void LDPeerPickerViewController::dismiss() {
    // Cleared before the state changes, so the session no longer reports to a picker that is going
    // away.
    if (Ref<LDSession> session = currentSession())
        session->setPrivateDelegate({});
    _updatePicker(LDPeerPickerStateDismiss);
}

void LDPeerPickerViewController::loadView() {
    auto alert = make<LDAlertView>();
    alert->setDelegate(std::static_pointer_cast<SysAlertViewDelegate>(me()));
    // A new alert holds no panel yet.
    _currentView = nullptr;
    // Must come before loadInitialView, which does nothing without a loaded view.
    setView(alert);
    loadInitialView();
}

void LDPeerPickerViewController::loadInitialView() {
    if (!isViewLoaded())
        return;
    _menuQueue.clear();
    _updatePicker(_shouldShowConnectTypeView() ? LDPeerPickerStateConnectionChooser : LDPeerPickerStatePeerChooser);
}

bool LDPeerPickerViewController::_shouldShowConnectTypeView() {
    // An unset mask is written back as nearby, so connectionTypesMask() reports it from then on.
    // Nearby alone goes straight to the peer list, online alone throws, and both together show the
    // chooser.
    if (_connectionTypesMask == 0)
        _connectionTypesMask = LDPeerPickerConnectionTypeNearby;
    if (_connectionTypesMask == LDPeerPickerConnectionTypeOnline)
        throw SysException(LDInvalidArgumentException,
                           "A LDPeerPickerController must support LDPeerPickerConnectionTypeNearby at a minimum.");
    return _connectionTypesMask != LDPeerPickerConnectionTypeNearby;
}

void LDPeerPickerViewController::_setupListView() {
    // Set before the lookup, because currentSession() goes by this key. A session already in the
    // map is used again without asking the delegate.
    _currentConnectionTypeKey = LDPeerPickerConnectionNearbyKey;
    if (!currentSession()) {
        Ref<LDSession> session;
        if (Ref<LDPeerPickerViewControllerDelegate> d = delegate()) {
            session = d->peerPickerViewControllerSessionForConnectionType(me(), LDPeerPickerConnectionTypeNearby);
            if (session)
                trace(__func__, SysFormat("Got a session from delegate: %@", session));
        }
        if (!session) {
            session = make<LDSession>(std::nullopt, std::nullopt, LDSessionModePeer);
            trace(__func__, "didn't have a valid session so created a default session.");
        }
        // Checked before the session is stored, so one with another mode never enters the map
        // here.
        if (session->sessionMode() != LDSessionModePeer)
            throw SysException(
                LDInvalidArgumentException,
                SysFormat("A vaild LDSession object with a LDSessionModePeer mode must be supplied, or to create a "
                          "default LDSession object return 'nil' in the implementation of "
                          "peerPickerController:sessionForConnectionType:. Supplied object was: %@ with session "
                          "mode: %d",
                          session, session->sessionMode()));
        session->setWifiEnabled(false);
        _sessionMap[LDPeerPickerConnectionNearbyKey] = session;
        trace(__func__, SysFormat("session being used: %@", session));
    }
    // The list panel comes first, since the next call updates the table.
    _createListViewIfNeeded();
    _setSessionAvailabilityForState(LDPeerPickerStatePeerChooser);
}

void LDPeerPickerViewController::_setSessionAvailabilityForState(std::int32_t state) {
    trace(__func__, SysFormat("setting for '%@' state", LDPeerPickerStateName(state)));
    Ref<LDSession> session = currentSession();
    if (!session) {
        trace(__func__, "didn't have a session");
        return;
    }
    switch (state) {
    case LDPeerPickerStateConnectionChooser:
        session->setAvailable(false);
        break;
    case LDPeerPickerStateNoPeers:
    // Both states search. The picker becomes the delegate before the session is made available, so
    // that it hears of peers found from then on. Peers the session already knows are then read in,
    // because the list has just been cleared.
    case LDPeerPickerStatePeerChooser:
        _peers.clear();
        session->setPrivateDelegate(std::static_pointer_cast<LDSessionPrivateDelegate>(me()));
        session->setAvailable(true);
        for (const std::string& peer : session->peersWithConnectionState(LDPeerStateAvailable))
            _peers.push_back(peer);
        _sortAndUpdateTable();
        session->setBusy(false);
        break;
    // Other states leave the session and the peer list as they are.
    default:
        break;
    }
}

std::int32_t LDPeerPickerViewController::_determineBluetoothStatus() {
    // Kept as well as returned, so bluetoothStatus() gives the last reading without a new query.
    _bluetoothStatus = LDBluetoothSupport::bluetoothStatus();
    return _bluetoothStatus;
}

std::optional<std::string> LDPeerPickerViewController::pendingPeerName() const {
    Ref<LDSession> session = currentSession();
    // The name comes from the session, so a pending peer without a current session has none.
    if (!_pendingPeer || !session)
        return std::nullopt;
    return session->displayNameForPeer(*_pendingPeer);
}

} // namespace ludora
