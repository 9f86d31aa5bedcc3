#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/screens/matchmaker/LDFriendPickerListSection.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewControllerDelegate.h"
#include "ludora/tables/LDTableViewController.h"

#include <cstdint>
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

/// By sort name, localized and ignoring case: the order of the friends on both slot screens.
bool compareSlotPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second);

/// Where the two slot screens part ways within the rules they share.
struct LDSlotRules {
    /// The header height of the game header's and the slots' sections, while the game header exists.
    double sectionHeaderHeight = 10;
    /// An empty slot can always be removed; otherwise the placeholder counts by its own status.
    bool emptySlotAlwaysRemovable = true;
    /// Without a request the slots follow another screen, so adding and removing know no limits.
    bool unlimitedWithoutRequest = false;
    /// Handing changed friends to the picker drops the players to invite even when none were ticked.
    bool friendsChangeDropsPlayersToInvite = false;
    /// The statuses that the reset before the picker leaves on their slots.
    std::vector<std::int32_t> keptOnReset;
};

/// What the real-time matchmaker and the turn-based new-match screen share: a column of player slots
/// under the game header (the local player, chosen or invited friends, and `emptyPlayer` itself for
/// each empty slot), the add and remove buttons beneath it, the title view with the player range, the
/// friends and ranks loads, the push check that gates the friend picker, and the picker's launch.
/// A screen gives its differences as rules at construction and by overriding the few hooks below.
/// Main thread only.
class LDSlotScreen : public LDTableViewController, public LDFriendPickerViewControllerDelegate {
public:
    static constexpr std::size_t headerSection = 0;
    static constexpr std::size_t slotSection = 1;
    static constexpr std::size_t footerSection = 2;
    /// Seconds before a slot whose player left becomes empty, again while the screen is covered.
    static constexpr double revertDelay = 3.0;

    ~LDSlotScreen() override;
    void didConstruct() override;

    const Ref<LDMatchRequest>& matchRequest() const { return _matchRequest; }
    bool loadingFriends() const { return _loadingFriends; }
    bool loadingFriendsFailed() const { return _loadingFriendsFailed; }
    bool didLayout() const { return _didLayout; }
    bool setupNotifications() const { return _setupNotifications; }
    const Ref<LDUITheme>& theme() const { return _theme; }
    const Ref<LDMatchmakerNavView>& navView() const { return _navView; }
    const Ref<SysActivityIndicatorView>& navSpinner() const { return _navSpinner; }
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
    const std::optional<std::vector<std::string>>& playersToInvite() const { return _playersToInvite; }
    std::int32_t numberOfInvitesRemaining() const { return _numberOfInvitesRemaining; }
    void setNumberOfInvitesRemaining(std::int32_t count) { _numberOfInvitesRemaining = count; }
    const Ref<LDFriendPickerViewController>& friendPicker() const { return _friendPicker; }
    const Ref<LDPlayer>& emptyPlayer() const { return _emptyPlayer; }
    /// 0 not asked yet, 1 push notices reach this device, 2 they do not.
    std::int32_t pushStatus() const { return _pushStatus; }
    void setPushStatus(std::int32_t status) { _pushStatus = status; }
    bool waitingToShowFriendPicker() const { return _waitingToShowFriendPicker; }
    bool loadingExistingPlayers() const { return _loadingExistingPlayers; }
    /// Whether the screen has ended; afterwards it starts nothing more.
    bool hasEnded() const { return _ended; }
    /// The Play button: the right bar item.
    virtual Ref<SysBarButtonItem> playButton();
    /// On the tablet the insets that the form sheet's frame leaves; zero elsewhere.
    DwEdgeInsets formSheetInsets();

    // Rotation and the title bar.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;
    virtual void layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation) = 0;
    void updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation);
    void setPlayerRangeText();

    // Lifecycle and notices.
    void didReceiveMemoryWarning() override;
    void viewDidUnload() override;
    void applicationWillEnterForeground();
    virtual void authenticatedStatusChanged() = 0;
    virtual void finishWithError(const Ref<SysError>& error) = 0;
    /// What the Play button does.
    virtual void play() = 0;

    // Friends, ranks and the picker.
    void loadFriends();
    void loadRanks();
    void loadRanksForPlayerIDs(const std::vector<std::string>& playerIDs);
    void checkIfPushEnabled();
    void showFriendPicker();
    /// What shows instead of the picker while push notices are off.
    virtual void showNoPushAlert() = 0;

    // Slots and their table.
    Ref<LDPlayer> invitedPlayerWithID(const std::string& playerID) const;
    /// -1 when no slot holds the player; `emptyPlayer` finds the first empty slot.
    int indexOfPlayer(const Ref<LDPlayer>& player) const;
    void addPlayer();
    void removePlayer();
    /// Nothing without a request; a screen may add to it (and must call this one).
    virtual void updateAddRemovePlayerButtons();
    void updateCellForPlayer(const Ref<LDPlayer>& player);
    void revertToEmptyPlayer(const Ref<LDPlayer>& player) { revertToEmptyPlayerAnimated(player, true); }
    void revertToEmptyPlayerAnimated(const Ref<LDPlayer>& player, bool animated);
    /// Arms `revertToEmptyPlayer` for `player` after the revert delay, unless the screen has ended.
    void scheduleRevertToEmptyPlayer(const Ref<LDPlayer>& player);
    void cancelPendingRevert(const Ref<LDPlayer>& player);
    void resetUninvolvedPlayersWithAnimation(bool animated);
    /// A confirmed uninvite on the row at `index`.
    virtual void cancelInviteForPlayerAtIndex(std::uint32_t index) = 0;
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>& table) override;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& table, std::size_t section) override;
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>& table,
                                                            std::size_t section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(const Ref<SysTableView>& table,
                                                           const SysIndexPath& path) override;
    std::optional<double> marginForTableView(const Ref<SysTableView>& table) override;
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override;

protected:
    LDSlotScreen(Ref<LDMatchRequest> request, LDSlotRules rules);

    // What each screen decides for itself.
    virtual bool isValidRequest() const = 0;
    /// A revert waits while another screen covers this one.
    virtual bool isCoveredForRevert() = 0;
    /// The identifiers whose ranks `loadRanks` asks for.
    virtual std::vector<std::string> rankPlayerIDs() const = 0;
    /// Whether a friends answer may offer `player` again.
    virtual bool mayOfferFriend(const Ref<LDPlayer>&) const { return true; }
    /// Called by `removePlayer` once the slot of `player` is gone, before the buttons update.
    virtual void didRemoveSlotPlayer(const Ref<LDPlayer>&) {}
    // The footer section below the slots.
    virtual bool hasFooterSection() const { return true; }
    virtual std::size_t numberOfFooterRows() const = 0;
    virtual Ref<SysView> footerViewForRow(std::size_t row) const = 0;
    virtual double footerRowHeight(std::size_t row) const = 0;

    // Steps of the screens' own lifecycle.
    /// The local player, ready, in the first slot; the invitations that the request leaves.
    void startWithLocalPlayer();
    /// Table, bar, title view and spinner, as every slot screen has them.
    void setUpTableBarAndTitle();
    void addPlayButton();
    /// The range text, and empty slots up to the request's minimum, only for a valid request.
    void showRequest();
    void fillEmptySlotsToMinimum();
    /// On the tablet, the form sheet's frame (the first time) and no shadows.
    void applyFormSheet();
    void makeSlotButtons();
    /// The table's loading look and Play off while a handed-in match's players load.
    void showLoadingExistingPlayers();
    /// Signed out: Play off and the local slot waiting; signed in, the default message.
    void applySignInState();
    void fillDefaultMessage();
    void observeSignInAndForeground();
    /// Puts the keyboard away and lays out the first time.
    void prepareToAppear();
    /// Ends the screen for an invalid request or restricted multiplayer play; true when it did.
    bool finishIfUnableToStart();
    /// Opens the picker for the game's players to invite, ticked where they can be.
    void offerPlayersToInvite();
    void preselectPlayersToInvite();
    /// Leaving the display for good, not covered by a push or a presented screen.
    bool isLeavingForGood();
    /// The slot buttons' frames; the width of their row.
    double layoutSlotButtons();
    static bool isTablet();
    /// The slot-button row's height.
    static double slotButtonRowHeight() { return isTablet() ? 54 : 46; }
    bool isEmptySlot(const Ref<LDPlayer>& player) const { return player == _emptyPlayer; }
    /// The player takes the first empty slot, or a new one at the end.
    void placeInFirstEmptySlot(const Ref<LDPlayer>& player);
    /// Scrolls, without animation, so that the last slot row is at the top.
    void scrollLastSlotToTop();
    /// The pickable friends' identifiers (when known), then the local player's.
    std::vector<std::string> friendAndLocalPlayerIDs() const;
    /// Gives the player a place again among the pickable friends; `makeList` when none is known yet.
    void returnToFriendPlayers(const Ref<LDPlayer>& player, bool makeList);
    Ref<SysTableViewCell> visibleSlotCell(std::size_t row) const;
    void renumberVisibleRowsFrom(std::size_t row);
    void cancelDelayedCalls();
    /// Gives back the touches held while the push check was awaited.
    void stopWaitingToShowFriendPicker();
    void stopObservingSignInAndForeground();

    LDSlotRules _rules;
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
    /// The message the picker starts with.
    std::optional<std::string> _invitationMessage;
    /// The target of the delayed calls. It stands in for the screen so that a pending call holds the
    /// screen only weakly: a game that lets the screen go is not kept waiting by a timer.
    Ref<SysObject> _timerTarget;
    SysSubscription _authenticationSubscription;
    SysSubscription _foregroundSubscription;
};

} // namespace ludora
