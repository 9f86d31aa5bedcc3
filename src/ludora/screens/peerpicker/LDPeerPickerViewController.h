#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysTableViewDelegate.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/peer/LDSessionDelegate.h"
#include "ludora/screens/peerpicker/LDPeerPickerState.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewControllerDelegate.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDAlertView;
class LDContentView;
class LDSession;
class SysButton;
class SysTableView;
class SysTimer;

/// The key of the nearby session in the session map.
inline constexpr const char* LDPeerPickerConnectionNearbyKey = "LDPeerPickerConnectionNearbyKey";

/// The body of the peer picker: a state machine whose every state shows one panel in one alert. It sets up a
/// nearby session in peer mode, lists the peers it finds, invites the one the player taps, shows an invitation
/// that arrives, and hands the connected peer and its session to its owner. Main thread only.
class LDPeerPickerViewController : public SysViewController,
                                   public SysAlertViewDelegate,
                                   public LDSessionPrivateDelegate,
                                   public SysTableViewDataSource,
                                   public SysTableViewDelegate {
public:
    LDPeerPickerViewController();
    ~LDPeerPickerViewController() override;
    void didConstruct() override;

    /// Not owned.
    Ref<LDPeerPickerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<LDPeerPickerViewControllerDelegate> delegate) { _delegate = std::move(delegate); }
    std::uint32_t connectionTypesMask() const { return _connectionTypesMask; }
    void setConnectionTypesMask(std::uint32_t mask) { _connectionTypesMask = mask; }
    const std::map<std::string, Ref<LDSession>>& sessionMap() const { return _sessionMap; }
    /// Clears the private delegate of every session of the old map first; the map in use changes nothing.
    void setSessionMap(std::map<std::string, Ref<LDSession>> map);
    const std::string& searchingForServicesString() const { return _searchingForServicesString; }
    /// The text of the searching row; reloads the empty table.
    void setSearchingForServicesString(std::string text);
    /// The session of the current connection type; none before the peer list was set up.
    Ref<LDSession> currentSession() const;
    /// The view is loaded and its alert is on screen.
    bool isVisible() const;

    /// Shows the alert with its first panel, from state 0 and with a new session map; nothing while visible.
    void show();
    /// Takes the alert away (state 8), now or when a running panel animation has ended.
    void dismiss();

    LDPeerPickerState state() const { return LDPeerPickerState(_state); }
    LDPeerPickerState pendingState() const { return LDPeerPickerState(_pendingState); }
    bool isAnimating() const { return _animating; }
    bool alertPresented() const { return _alertPresented; }
    const std::vector<std::string>& peers() const { return _peers; }
    const std::optional<std::string>& pendingPeer() const { return _pendingPeer; }
    const std::vector<int>& menuQueue() const { return _menuQueue; }
    const Ref<SysTimer>& invitationWaitTimer() const { return _invitationWaitTimer; }
    std::int32_t bluetoothStatus() const { return _bluetoothStatus; }
    const Ref<LDContentView>& currentView() const { return _currentView; }
    const Ref<SysTableView>& peerTableView() const { return _peerTableView; }
    /// The alert; none before the view was loaded.
    Ref<LDAlertView> alertView() const;

    // The panels, made when first shown.
    const Ref<LDContentView>& connectTypeView() const { return _connectTypeView; }
    const Ref<LDContentView>& btView() const { return _btView; }
    const Ref<LDContentView>& listView() const { return _listView; }
    const Ref<LDContentView>& statusView() const { return _statusView; }
    const Ref<LDContentView>& inviteView() const { return _inviteView; }
    const Ref<LDContentView>& noPeersView() const { return _noPeersView; }

    /// Moves towards `state`; false when it had to wait (a panel animation, a driver already running, or an
    /// alert not yet on screen), in which case the request is kept and run later.
    bool _updatePicker(std::int32_t state);

    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return false; }
    void loadView() override;

    // The session's calls.
    void sessionPeerDidChangeState(const Ref<LDSession>& session, const std::string& peerID,
                                   LDPeerConnectionState state) override;
    void sessionDidReceiveConnectionRequestFromPeer(const Ref<LDSession>& session, const std::string& peerID) override;
    void sessionConnectionWithPeerFailedWithError(const Ref<LDSession>& session, const std::string& peerID,
                                                  const Ref<SysError>& error) override;
    void sessionPeerDidBecomeBusy(const Ref<LDSession>& session, const std::string& peerID) override;
    void sessionDidFailWithError(const Ref<LDSession>& session, const Ref<SysError>& error) override;

    // The alert's calls.
    void didPresentAlertView(const Ref<SysAlertView>& alert) override;
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int index) override;

    // The peer table.
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) override { return 1; }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& tableView, std::size_t section) override;
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                         const SysIndexPath& indexPath) override;
    std::optional<SysIndexPath> tableViewWillSelectRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                  const SysIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& tableView, const SysIndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                           const SysIndexPath& indexPath) override;

    /// How long an invitation is waited for after both sides invited each other at once.
    static constexpr double invitationWaitSeconds = 5.0;
    /// How long an invited peer has to answer.
    static constexpr double inviteTimeoutSeconds = 120.0;

private:
    Ref<LDPeerPickerViewController> me() {
        return std::static_pointer_cast<LDPeerPickerViewController>(self<SysObject>());
    }
    void trace(const char* function, std::string_view text) const;

    // Life cycle and session (LDPeerPickerViewController.cpp).
    void loadInitialView();
    bool _shouldShowConnectTypeView();
    void _setupListView();
    void _setSessionAvailabilityForState(std::int32_t state);
    std::int32_t _determineBluetoothStatus();
    std::optional<std::string> pendingPeerName() const;

    // Panels (LDPeerPickerPanels.cpp).
    void _createConnectTypeViewIfNeeded();
    void _createBTViewIfNeeded();
    void _createListViewIfNeeded();
    void _createInviteViewIfNeeded();
    void _createStatusViewIfNeeded();
    void _createNoPeersViewIfNeeded();
    void _showConnectTypeView(bool animated);
    void _showRequestBluetoothView(bool animated);
    void _showBluetoothErrorView(bool animated);
    void _showListView(bool animated);
    void _showInviteViewWithNameAnimated(const std::optional<std::string>& name, bool animated);
    void _showStatusViewPeerNameAnimated(std::int32_t state, const std::optional<std::string>& name, bool animated);
    void _showNoPeersView(bool animated);
    void _showViewAnimated(const Ref<LDContentView>& view, bool animated);
    void _changePanelAnimationDidEnd();
    void attachAction(const Ref<SysButton>& button, const SysAction<Ref<SysButton>>& action);

    // Peer list (LDPeerPickerPeerList.cpp).
    void _sortAndUpdateTable();

    // Events (LDPeerPickerStateMachine.cpp).
    void _timedOutWaitingForInvitation(const Ref<SysTimer>& timer, const std::string& peer);
    void _cancelButtonPressed();
    void _acceptInvitation();
    void _declineInvitation();
    void _onlineButtonPressed();
    void _nearbyButtonPressed();
    void forgetPendingPeer();
    void stopInvitationWaitTimer();

    WeakRef<LDPeerPickerViewControllerDelegate> _delegate;
    std::map<std::string, Ref<LDSession>> _sessionMap;
    Ref<LDContentView> _btView, _listView, _statusView, _inviteView;
    Ref<LDContentView> _currentView;
    Ref<LDContentView> _connectTypeView, _noPeersView;
    Ref<SysTableView> _peerTableView;
    std::uint32_t _connectionTypesMask = 0;
    std::optional<std::string> _currentConnectionTypeKey;
    std::vector<int> _menuQueue;
    bool _animating = false;
    bool _alertPresented = false;
    std::int32_t _state = LDPeerPickerStateUnknown;
    std::int32_t _pendingState = LDPeerPickerStateUnknown;
    bool _updating = false;
    Ref<SysTimer> _invitationWaitTimer;
    std::int32_t _bluetoothStatus = 0;
    std::string _searchingForServicesString;
    std::vector<std::string> _peers;
    std::optional<std::string> _pendingPeer;
    /// Set by Accept until the invitation panel is shown again: the panel's buttons are off meanwhile.
    bool _invitationAccepted = false;
    /// While an animated panel change runs.
    SysSubscription _animationEnd;
};

/// The order of two peers in the list: -1, 0 or 1.
int _localizedCaseInsensitivePeerCompare(const std::string& a, const std::string& b, const Ref<LDSession>& session);

} // namespace ludora
