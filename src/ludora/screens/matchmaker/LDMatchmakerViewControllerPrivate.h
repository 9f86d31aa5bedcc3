#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/multiplayer/LDMatchDelegate.h"
#include "ludora/screens/matchmaker/LDFriendPickerListSection.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewControllerDelegate.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerDelegate.h"
#include "ludora/tables/LDTableViewController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDFriendPickerViewController;
class LDGameDetailHeaderView;
class LDInvite;
class LDMatch;
class LDMatchRequest;
class LDMatchmakerViewController;
class LDMatchmakerNavView;
class LDPlayer;
class LDUITheme;
class SysActivityIndicatorView;
class SysAlertView;
class SysAudioPlayer;
class SysBarButtonItem;
class SysButton;
class SysLabel;

/// The order of the friends offered on the real-time matchmaker: by sort name, localized and ignoring case.
bool compareMatchmakerPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void* context = nullptr);

/// The body of the real-time matchmaker screen, the root of the public navigation screen. An inviting
/// screen (made with a match request) fills slots with invited friends or leaves them open for
/// auto-matching; an invited screen (made with an accepted invitation) joins the inviter's match and
/// waits for the inviter to start. In hosted mode the game connects the players itself and reports
/// each connection. Main thread only.
///
/// The screen's duties lie in a file each: model and lifecycle here, the slots and their table in
/// `LDMatchmakerViewControllerPrivateSlots.cpp`, the title bar, layout and waiting time in
/// `LDMatchmakerViewControllerPrivateLayout.cpp`, the messages between the screens of a match in
/// `LDMatchmakerViewControllerPrivateStatus.cpp`, Play, Cancel, the endings and the alerts in
/// `LDMatchmakerViewControllerPrivateEnding.cpp`, the invitations it sends in
/// `LDMatchmakerViewControllerPrivateInvitations.cpp` and the acceptance of the one it was made with in
/// `LDMatchmakerViewControllerPrivateAcceptance.cpp`.
///
/// The screen is the invite delegate of its match. The match calls it on the peer library's threads;
/// each call is handed to the main queue and dropped there once the screen has ended or let go of
/// that match.
class LDMatchmakerViewControllerPrivate : public LDTableViewController,
                                          public LDFriendPickerViewControllerDelegate,
                                          public LDMatchDelegate,
                                          public SysAlertViewDelegate {
public:
    static constexpr std::size_t headerSection = 0;
    static constexpr std::size_t slotSection = 1;
    static constexpr std::size_t footerSection = 2;
    /// Seconds before a slot whose player left becomes empty, and between activity queries.
    static constexpr double revertDelay = 3.0;
    static constexpr double activityPollInterval = 30.0;

    /// The screen's alerts, by their tags.
    enum AlertTag : int {
        uninvitePlayersAlert = 101,
        inviteCancelledAlert = 102,
        inviterDisconnectedAlert = 103,
        unexpectedConnectionAlert = 105,
    };

    /// An inviting screen.
    explicit LDMatchmakerViewControllerPrivate(Ref<LDMatchRequest> request);
    /// An invited screen.
    explicit LDMatchmakerViewControllerPrivate(Ref<LDInvite> invite);
    ~LDMatchmakerViewControllerPrivate() override;
    void didConstruct() override;

    /// The navigation screen that holds this one: the public screen handed to the game.
    Ref<SysNavigationController> navigationScreen() const { return navigationController(); }
    /// The public screen, when the game made one; what every delegate call names.
    Ref<LDMatchmakerViewController> matchmakerViewController() const;

    // Model.
    Ref<LDMatchmakerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<LDMatchmakerViewControllerDelegate> delegate) { _delegate = std::move(delegate); }
    const Ref<LDMatchRequest>& matchRequest() const { return _matchRequest; }
    const Ref<LDInvite>& acceptedInvite() const { return _acceptedInvite; }
    bool isHosted() const { return _hosted; }
    /// Only an inviting screen follows the game; an invited one keeps what its invitation says.
    void setHosted(bool hosted);
    bool reachable() const { return _reachable; }
    void setReachable(bool reachable) { _reachable = reachable; }
    const Ref<LDMatch>& match() const { return _match; }
    bool loadingFriends() const { return _loadingFriends; }
    bool loadingFriendsFailed() const { return _loadingFriendsFailed; }
    bool sentAccept() const { return _sentAccept; }
    void setSentAccept(bool sent) { _sentAccept = sent; }
    bool velmixMatching() const { return _velmixMatching; }
    void setVelmixMatching(bool matching) { _velmixMatching = matching; }
    bool didLayout() const { return _didLayout; }
    bool setupNotifications() const { return _setupNotifications; }
    const Ref<LDUITheme>& theme() const { return _theme; }
    const Ref<LDMatchmakerNavView>& navView() const { return _navView; }
    const Ref<SysActivityIndicatorView>& navSpinner() const { return _navSpinner; }
    const Ref<SysView>& matchingView() const { return _matchingView; }
    const Ref<LDGameDetailHeaderView>& headerView() const { return _headerView; }
    const Ref<SysLabel>& footerLabel() const { return _footerLabel; }
    const Ref<SysView>& addRemovePlayersView() const { return _addRemovePlayersView; }
    const Ref<SysButton>& addPlayerButton() const { return _addPlayerButton; }
    const Ref<SysButton>& removePlayerButton() const { return _removePlayerButton; }
    /// The slots in row order; an empty slot is `emptyPlayer` itself.
    const std::vector<Ref<LDPlayer>>& invitedFriends() const { return _invitedFriends; }
    const std::shared_ptr<LDRankTexts>& ranks() const { return _ranks; }
    /// The friends that may still be picked; none before the first friends answer.
    const std::optional<std::vector<Ref<LDPlayer>>>& friendPlayers() const { return _friendPlayers; }
    const std::vector<Ref<LDPlayer>>& declinedPlayers() const { return _declinedPlayers; }
    const std::optional<std::vector<std::string>>& playersToInvite() const { return _playersToInvite; }
    std::int32_t numberOfInvitesRemaining() const { return _numberOfInvitesRemaining; }
    void setNumberOfInvitesRemaining(std::int32_t count) { _numberOfInvitesRemaining = count; }
    std::int32_t numberAccepted() const { return _numberAccepted; }
    void setNumberAccepted(std::int32_t count) { _numberAccepted = count; }
    const Ref<LDFriendPickerViewController>& friendPicker() const { return _friendPicker; }
    const Ref<LDPlayer>& emptyPlayer() const { return _emptyPlayer; }
    /// 0 not asked yet, 1 push notices reach this device, 2 they do not.
    std::int32_t pushStatus() const { return _pushStatus; }
    void setPushStatus(std::int32_t status) { _pushStatus = status; }
    bool waitingToShowFriendPicker() const { return _waitingToShowFriendPicker; }
    bool loadingExistingPlayers() const { return _loadingExistingPlayers; }
    std::int64_t automatchActivity() const { return _automatchActivity; }
    void setAutomatchActivity(std::int64_t activity) { _automatchActivity = activity; }
    const std::optional<std::string>& defaultInvitationMessage() const { return _defaultInvitationMessage; }
    void setDefaultInvitationMessage(std::optional<std::string> message) {
        _defaultInvitationMessage = std::move(message);
    }
    /// The Play button: the right bar item of an inviting screen.
    Ref<SysBarButtonItem> playButton();
    /// Whether the screen has ended; afterwards it starts nothing more.
    bool hasEnded() const { return _ended; }

    // Construction and lifecycle.
    /// Hands the game's running match to an inviting screen that holds none yet.
    void addPlayersToMatch(const Ref<LDMatch>& match);
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void viewDidUnload() override;
    void applicationWillEnterForeground();
    void authenticatedStatusChanged();
    /// Stops observing every notice.
    void stopObserving();

    // Hosted mode.
    void setHostedPlayerConnected(const std::string& playerID, bool connected);
    void acceptHostedInvite();
    void failedToAcceptInviteWithError(const Ref<SysError>& error);

    // Invitations.
    /// Alert tag: push notices are off, so nobody can be invited.
    static constexpr int noPushAlertTag = 104;
    void
    friendPickerViewControllerDidFinishWithPlayersInviteMessage(const Ref<LDFriendPickerViewController>& picker,
                                                                const std::vector<Ref<LDPlayer>>& players,
                                                                const std::optional<std::string>& message) override;
    void invitePlayersWithMessage(const std::vector<Ref<LDPlayer>>& players, const std::optional<std::string>& message);
    void invitePlayersWithMessageConnectionData(const std::vector<Ref<LDPlayer>>& players,
                                                const std::optional<std::string>& message,
                                                const std::optional<SysData>& connectionData);
    void failedToInvitePlayers(const std::vector<Ref<LDPlayer>>& players);
    void checkIfPushEnabled();
    void inviteeAcceptedNotification(const SysNotification& notice);
    void inviteeDeclinedNotification(const SysNotification& notice);
    /// Withdraws every invitation still unanswered; `complete` ends the invitation as a whole.
    void cancelPendingInvitesAndMarkInviteComplete(bool complete);
    /// Shows that push notices are off instead of the friend picker.
    void showNoPushAlert();
    /// Per invitee, the devices that got the invitation and have not answered yet.
    const std::map<std::string, std::vector<SysData>>& pushTokens() const { return _pushTokens; }
    /// None when no invite sound was found.
    const Ref<SysAudioPlayer>& audioPlayer() const { return _audioPlayer; }
    Ref<SysAlertView> noPushAlert() const { return _alert && _alert->tag() == noPushAlertTag ? _alert : nullptr; }

    // Invite acceptance.
    void acceptInvite();
    void inviterCancelledNotification(const SysNotification& notice);
    void localPlayerAcceptedGameInvite(const SysNotification& notice);
    void playersToInviteNotification(const SysNotification& notice);

    // Slots and their table.
    Ref<LDPlayer> invitedPlayerWithID(const std::string& playerID) const;
    /// -1 when no slot holds the player.
    int indexOfPlayer(const Ref<LDPlayer>& player) const;
    std::vector<std::string> acceptedPlayerIDs() const;
    void addPlayer();
    void removePlayer();
    void updateAddRemovePlayerButtons();
    void updateCellForPlayer(const Ref<LDPlayer>& player);
    void revertToEmptyPlayer(const Ref<LDPlayer>& player) { revertToEmptyPlayerAnimated(player, true); }
    void revertToEmptyPlayerAnimated(const Ref<LDPlayer>& player, bool animated);
    /// Arms `revertToEmptyPlayer` for `player` after the revert delay, unless the screen has ended.
    void scheduleRevertToEmptyPlayer(const Ref<LDPlayer>& player);
    void cancelPendingRevert(const Ref<LDPlayer>& player);
    void resetUninvolvedPlayersWithAnimation(bool animated);
    void loadFriends();
    void loadRanks();
    void loadRanksForPlayerIDs(const std::vector<std::string>& playerIDs);
    void showFriendPicker();
    void cancelInviteForPlayerAtIndex(std::uint32_t index);
    /// Some slot is connecting (status 7).
    bool haveConnectingPlayers() const;
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>& table) override;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& table, std::size_t section) override;
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>& table,
                                                            std::size_t section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(const Ref<SysTableView>& table,
                                                           const SysIndexPath& path) override;
    std::optional<double> marginForTableView(const Ref<SysTableView>& table) override;
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override;

    // Title bar, layout and waiting time.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;
    void updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation);
    void layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation);
    void showMatchingView();
    void removeMatchingView();
    /// On the tablet the insets that the form sheet's frame leaves; zero elsewhere.
    DwEdgeInsets formSheetInsets();
    void setPlayerRangeText();
    void setupForVelmixMatchmaking();
    void matchmakingDidCancel();
    void cancelVelmixMatchmaking();
    void queryGroupActivity();
    void updateWaitTime();

    // Peer status exchange.
    /// Keeps the match of the invitation; the caller makes this screen its invite delegate.
    void setMatch(Ref<LDMatch> match) { _match = std::move(match); }
    /// Tells the joined screens which players are involved, in which state.
    void sendStatusUpdate();
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>& match, const SysData& data,
                                       const std::string& playerID) override;
    void matchPlayerDidChangeState(const Ref<LDMatch>& match, const std::string& playerID,
                                   LDMatchPlayerState state) override;
    void matchConnectionWithPlayerFailedWithError(const Ref<LDMatch>& match, const std::string& playerID,
                                                  const Ref<SysError>& error) override;
    void matchDidFailWithError(const Ref<LDMatch>& match, const Ref<SysError>& error) override;
    /// Reads one message of the match on the main thread.
    void receiveInviteDataFromPlayer(const SysData& data, const std::string& playerID);
    /// The body of a player-status message: loads its players, then merges the list into the rows.
    void inviteMessagePlayerStatusFromBytesWithLength(const std::uint8_t* bytes, std::size_t length);
    void updatePlayersUsingStatusInfoAndLoadedPlayers(const SysArray& entries,
                                                      const std::vector<Ref<LDPlayer>>& loadedPlayers);
    void playerConnected(const Ref<LDPlayer>& player);
    void playerDisconnected(const Ref<LDPlayer>& player);

    // Play, cancel and finish.
    void play();
    /// Shows the uninvite alert and answers true while invitations wait for an answer.
    bool showAlertIfPendingInvites();
    void doneInvitingFindMorePlayers(bool findMorePlayers);
    void cancelButtonPressed();
    void cancel();
    void cleanupStateForCancelOrError();
    void finishWithMatch(const Ref<LDMatch>& match);
    void finishWithPlayers(const std::vector<std::string>& playerIDs);
    void finishWithError(const Ref<SysError>& error);
    void showAlertForTag(int tag);
    void cancelAlertWithoutDelegateCallback();
    /// The alert on screen; none when none is.
    const Ref<SysAlertView>& alert() const { return _alert; }
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;
    using DelegateCall = std::function<void(LDMatchmakerViewControllerDelegate& delegate,
                                            const Ref<LDMatchmakerViewController>& screen)>;
    /// Makes a call of the game's delegate, when there is one, with this screen held across it: the game
    /// may let go of the screen in the call, and the caller's steps go on after it.
    void tellDelegate(const DelegateCall& call);

protected:
    /// Marks the screen as ended: no delayed call or answer arms anything after this.
    void markEnded() { _ended = true; }

private:
    LDMatchmakerViewControllerPrivate();
    bool isEmptySlot(const Ref<LDPlayer>& player) const { return player == _emptyPlayer; }
    bool isInviting() const { return _matchRequest != nullptr; }
    bool isValidRequest() const;
    void fillDefaultMessage();
    void fillEmptySlotsToMinimum();
    void makeSlotButtons();
    void preselectPlayersToInvite();
    Ref<SysTableViewCell> visibleSlotCell(std::size_t row) const;
    void renumberVisibleRowsFrom(std::size_t row);

    WeakRef<LDMatchmakerViewControllerDelegate> _delegate;
    Ref<LDMatchRequest> _matchRequest;
    Ref<LDInvite> _acceptedInvite;
    bool _hosted = false;
    bool _reachable = false;
    Ref<LDMatch> _match;
    bool _loadingFriends = false;
    bool _loadingFriendsFailed = false;
    bool _sentAccept = false;
    bool _velmixMatching = false;
    bool _didLayout = false;
    bool _setupNotifications = false;
    bool _observingSignIn = false;
    bool _ended = false;
    Ref<LDUITheme> _theme;
    Ref<LDMatchmakerNavView> _navView;
    Ref<SysActivityIndicatorView> _navSpinner;
    Ref<SysView> _matchingView;
    Ref<LDGameDetailHeaderView> _headerView;
    Ref<SysLabel> _footerLabel;
    Ref<SysView> _addRemovePlayersView;
    Ref<SysButton> _addPlayerButton;
    Ref<SysButton> _removePlayerButton;
    std::vector<Ref<LDPlayer>> _invitedFriends;
    std::shared_ptr<LDRankTexts> _ranks;
    std::optional<std::vector<Ref<LDPlayer>>> _friendPlayers;
    std::vector<Ref<LDPlayer>> _declinedPlayers;
    std::optional<std::vector<std::string>> _playersToInvite;
    std::int32_t _numberOfInvitesRemaining = 0;
    std::int32_t _numberAccepted = 0;
    Ref<LDFriendPickerViewController> _friendPicker;
    DwEdgeInsets _formSheetInsets;
    Ref<LDPlayer> _emptyPlayer;
    std::int32_t _pushStatus = 0;
    bool _waitingToShowFriendPicker = false;
    bool _loadingExistingPlayers = false;
    std::int64_t _automatchActivity = 0;
    std::optional<std::string> _defaultInvitationMessage;
    /// The target of the screen's delayed calls. It stands in for the screen so that a pending call
    /// holds the screen only weakly: a game that lets the screen go is not kept waiting by a timer.
    Ref<SysObject> _timerTarget;
    SysSubscription _authenticationSubscription;
    SysSubscription _foregroundSubscription;

    // Status exchange and endings.
    Ref<SysAlertView> _alert;
    /// Stops observing and cancels the delayed calls: what every ending does first.
    void endObservingAndDelayedCalls();
    /// Drops the match's invite delegate and the match.
    void detachFromMatch();
    /// The cancellation without its guard: also the ending of a match or players that nobody takes.
    void reportCancellation();
    void removeAlertAnimated(bool animated);
    Ref<LDPlayer> inviterRow() const;
    bool isFromInviter(const std::string& playerID) const;
    void updatePlayButtonForConnections();

    // Invitations and their acceptance.
    void observeInvitationNotices();
    void observeInviterCancelled();
    void playInviteSound();
    std::map<std::string, std::vector<SysData>> _pushTokens;
    Ref<SysAudioPlayer> _audioPlayer;
    SysSubscription _localAcceptedSubscription;
    SysSubscription _playersToInviteSubscription;
    SysSubscription _inviteeAcceptedSubscription;
    SysSubscription _inviteeDeclinedSubscription;
    SysSubscription _inviterCancelledSubscription;
};

} // namespace ludora
