#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/screens/matchmaker/LDFriendPickerListSection.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewControllerDelegate.h"
#include "ludora/screens/turnbased/LDTurnBasedInviteViewControllerDelegate.h"
#include "ludora/tables/LDTableViewController.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDFriendPickerViewController;
class LDGameDetailHeaderView;
class LDMatchRequest;
class LDMatchmakerNavView;
class LDPlayer;
class LDUITheme;
class SysActivityIndicatorView;
class SysBarButtonItem;
class SysButton;
class SysLabel;

/// The order of players on the new-match screen: by sort name, localized and ignoring case.
bool compareTurnBasedPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void* context = nullptr);

/// Where the local player sets up a new turn-based match: one slot per player, the local player first,
/// then invited friends or empty slots that the service fills by auto-match. Slots are added and removed
/// within the request's range, friends are chosen in the friend picker, and Play creates the match. The
/// outcome goes to the delegate. Main thread only.
class LDTurnBasedInviteViewController : public LDTableViewController,
                                        public SysAlertViewDelegate,
                                        public LDFriendPickerViewControllerDelegate {
public:
    /// The sections of the table.
    static constexpr std::size_t headerSection = 0;
    static constexpr std::size_t slotSection = 1;
    static constexpr std::size_t footerSection = 2;
    /// Alert tags.
    static constexpr int maxSessionsAlertTag = 101;
    static constexpr int createFailedAlertTag = 102;
    static constexpr int pushDisabledAlertTag = 104;

    explicit LDTurnBasedInviteViewController(Ref<LDMatchRequest> request);
    ~LDTurnBasedInviteViewController() override;
    void didConstruct() override;

    /// The public turn-based matchmaker this screen is shown in.
    Ref<SysNavigationController> matchmakerViewController() const { return navigationController(); }

    Ref<LDTurnBasedInviteViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<LDTurnBasedInviteViewControllerDelegate>& delegate) { _delegate = delegate; }
    bool showCancelButton() const { return _showCancelButton; }
    void setShowCancelButton(bool show) { _showCancelButton = show; }
    const Ref<LDMatchRequest>& matchRequest() const { return _matchRequest; }
    bool loadingFriends() const { return _loadingFriends; }
    bool loadingFriendsFailed() const { return _loadingFriendsFailed; }
    bool didLayout() const { return _didLayout; }
    bool setupNotifications() const { return _setupNotifications; }
    const Ref<LDMatchmakerNavView>& navView() const { return _navView; }
    const Ref<SysActivityIndicatorView>& navSpinner() const { return _navSpinner; }
    const Ref<LDGameDetailHeaderView>& headerView() const { return _headerView; }
    const Ref<SysLabel>& footerLabel() const { return _footerLabel; }
    void setFooterLabel(Ref<SysLabel> label) { _footerLabel = std::move(label); }
    const Ref<SysView>& addRemovePlayersView() const { return _addRemovePlayersView; }
    const Ref<SysButton>& addPlayerButton() const { return _addPlayerButton; }
    const Ref<SysButton>& removePlayerButton() const { return _removePlayerButton; }
    /// The slots, in table order; empty slots are `emptyPlayer` itself.
    const std::vector<Ref<LDPlayer>>& invitedFriends() const { return _invitedFriends; }
    const std::shared_ptr<LDRankTexts>& ranks() const { return _ranks; }
    /// The friends that may still be invited; none before the first friends answer.
    const std::optional<std::vector<Ref<LDPlayer>>>& friendPlayers() const { return _friendPlayers; }
    const std::optional<std::vector<std::string>>& playersToInvite() const { return _playersToInvite; }
    std::int32_t numberOfInvitesRemaining() const { return _numberOfInvitesRemaining; }
    const Ref<LDFriendPickerViewController>& friendPicker() const { return _friendPicker; }
    const Ref<LDPlayer>& emptyPlayer() const { return _emptyPlayer; }
    /// 0 undecided, 1 push notices on, 2 off.
    std::int32_t pushStatus() const { return _pushStatus; }
    bool waitingToShowFriendPicker() const { return _waitingToShowFriendPicker; }
    bool loadingExistingPlayers() const { return _loadingExistingPlayers; }
    void setLoadingExistingPlayers(bool loading) { _loadingExistingPlayers = loading; }
    const std::optional<std::string>& inviteMessage() const { return _inviteMessage; }
    void setInviteMessage(std::optional<std::string> message) { _inviteMessage = std::move(message); }
    const std::map<std::string, std::string>& inviteMessageDictionary() const { return _inviteMessageDictionary; }
    const Ref<SysError>& creationError() const { return _creationError; }
    /// On the tablet the insets that the form sheet's frame leaves; zero elsewhere.
    DwEdgeInsets formSheetInsets();

    // Screen.
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;
    void updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation);
    void layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation);
    void setPlayerRangeText();

    // Notices.
    void applicationWillEnterForeground();
    void authenticatedStatusChanged();
    void localPlayerAcceptedGameInvite(const SysNotification& notice);
    void playersToInvite(const SysNotification& notice);

    // Friends, ranks and the picker.
    void loadFriends();
    void loadRanks();
    void loadRanksForPlayerIDs(const std::vector<std::string>& playerIDs);
    void checkIfPushEnabled();
    void showFriendPicker();
    void
    friendPickerViewControllerDidFinishWithPlayersInviteMessage(const Ref<LDFriendPickerViewController>& picker,
                                                                const std::vector<Ref<LDPlayer>>& players,
                                                                const std::optional<std::string>& message) override;

    // Creating the match and ending.
    void play();
    void alertViewClickedButtonAtIndex(const Ref<SysAlertView>& alert, int index) override;
    void cancelButtonPressed() { cancel(); }
    void cleanupStateForCancelOrError();
    void cancel();
    void finishWithError(const Ref<SysError>& error);
    /// The Play button.
    Ref<SysBarButtonItem> playButton();

    // The slot table.
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>& table) override;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& table, std::size_t section) override;
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>& table,
                                                            std::size_t section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(const Ref<SysTableView>& table,
                                                           const SysIndexPath& path) override;
    std::optional<double> marginForTableView(const Ref<SysTableView>& table) override;
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override;
    Ref<LDPlayer> invitedPlayerWithID(const std::string& playerID) const;
    /// -1 when no slot holds the player.
    int indexOfPlayer(const Ref<LDPlayer>& player) const;
    void addPlayer();
    void removePlayer();
    void updateAddRemovePlayerButtons();
    void cancelInviteForPlayerAtIndex(std::uint32_t index);
    void updateCellForPlayer(const Ref<LDPlayer>& player);
    void revertToEmptyPlayer(const Ref<LDPlayer>& player) { revertToEmptyPlayerAnimated(player, true); }
    void revertToEmptyPlayerAnimated(const Ref<LDPlayer>& player, bool animated);
    void resetUninvolvedPlayersWithAnimation(bool animated);

private:
    bool isEmptySlot(const Ref<LDPlayer>& player) const { return player == _emptyPlayer; }
    void fillDefaultMessage();
    void makeFooter();
    void cancelPendingRevert(const Ref<LDPlayer>& player);
    void preselectPlayersToInvite();
    /// The slot rows on screen, by row.
    Ref<SysTableViewCell> visibleSlotCell(std::size_t row) const;

    WeakRef<LDTurnBasedInviteViewControllerDelegate> _delegate;
    bool _showCancelButton = false;
    Ref<LDMatchRequest> _matchRequest;
    bool _loadingFriends = false;
    bool _loadingFriendsFailed = false;
    bool _didLayout = false;
    bool _setupNotifications = false;
    bool _observingSignIn = false;
    bool _ended = false;
    Ref<LDUITheme> _theme;
    Ref<LDMatchmakerNavView> _navView;
    Ref<SysActivityIndicatorView> _navSpinner;
    Ref<LDGameDetailHeaderView> _headerView;
    Ref<SysLabel> _footerLabel;
    Ref<SysView> _addRemovePlayersView;
    Ref<SysButton> _addPlayerButton;
    Ref<SysButton> _removePlayerButton;
    std::vector<Ref<LDPlayer>> _invitedFriends;
    std::shared_ptr<LDRankTexts> _ranks;
    std::optional<std::vector<Ref<LDPlayer>>> _friendPlayers;
    std::optional<std::vector<std::string>> _playersToInvite;
    std::int32_t _numberOfInvitesRemaining = 0;
    Ref<LDFriendPickerViewController> _friendPicker;
    DwEdgeInsets _formSheetInsets;
    Ref<LDPlayer> _emptyPlayer;
    std::int32_t _pushStatus = 0;
    bool _waitingToShowFriendPicker = false;
    bool _loadingExistingPlayers = false;
    std::optional<std::string> _inviteMessage;
    std::map<std::string, std::string> _inviteMessageDictionary;
    Ref<SysError> _creationError;
    /// The target of the delayed reverts: they hold it, not the screen.
    Ref<SysObject> _timerTarget = make<SysObject>();
    SysSubscription _authenticationSubscription;
    SysSubscription _foregroundSubscription;
    SysSubscription _acceptedInviteSubscription;
    SysSubscription _playersToInviteSubscription;
};

} // namespace ludora
