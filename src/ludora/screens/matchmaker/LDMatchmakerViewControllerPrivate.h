#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/multiplayer/LDMatchDelegate.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerDelegate.h"
#include "ludora/screens/matchmaker/LDSlotScreen.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDInvite;
class LDMatch;
class LDMatchmakerViewController;
class SysAlertView;
class SysAudioPlayer;

/// The order of the friends offered on the real-time matchmaker: by sort name, localized and ignoring case.
bool compareMatchmakerPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void* context = nullptr);

/// The body of the real-time matchmaker screen, the root of the public navigation screen. An inviting
/// screen (made with a match request) fills slots with invited friends or leaves them open for
/// auto-matching; an invited screen (made with an accepted invitation) joins the inviter's match and
/// waits for the inviter to start. In hosted mode the game connects the players itself and reports
/// each connection. Main thread only.
///
/// What it shares with the turn-based new-match screen (the slots, their table, the friends and ranks,
/// the picker's launch, the title bar) is `LDSlotScreen`'s. The screen's own duties lie in a file each:
/// model and lifecycle here, its part of the slots in `LDMatchmakerViewControllerPrivateSlots.cpp`, the title bar,
/// layout and waiting time in `LDMatchmakerViewControllerPrivateLayout.cpp`, the messages between the screens of a
/// match in `LDMatchmakerViewControllerPrivateStatus.cpp`, Play, Cancel, the endings and the alerts in
/// `LDMatchmakerViewControllerPrivateEnding.cpp`, the invitations it sends in
/// `LDMatchmakerViewControllerPrivateInvitations.cpp` and the acceptance of the one it was made with in
/// `LDMatchmakerViewControllerPrivateAcceptance.cpp`.
///
/// The screen is the invite delegate of its match. The match calls it on the peer library's threads;
/// each call is handed to the main queue and dropped there once the screen has ended or let go of
/// that match.
class LDMatchmakerViewControllerPrivate : public LDSlotScreen, public LDMatchDelegate, public SysAlertViewDelegate {
public:
    /// Seconds between activity queries.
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

    /// The navigation screen that holds this one: the public screen handed to the game.
    Ref<SysNavigationController> navigationScreen() const { return navigationController(); }
    /// The public screen, when the game made one; what every delegate call names.
    Ref<LDMatchmakerViewController> matchmakerViewController() const;

    // Model.
    Ref<LDMatchmakerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<LDMatchmakerViewControllerDelegate> delegate) { _delegate = std::move(delegate); }
    const Ref<LDInvite>& acceptedInvite() const { return _acceptedInvite; }
    bool isHosted() const { return _hosted; }
    /// Only an inviting screen follows the game; an invited one keeps what its invitation says.
    void setHosted(bool hosted);
    bool reachable() const { return _reachable; }
    void setReachable(bool reachable) { _reachable = reachable; }
    const Ref<LDMatch>& match() const { return _match; }
    bool sentAccept() const { return _sentAccept; }
    void setSentAccept(bool sent) { _sentAccept = sent; }
    bool velmixMatching() const { return _velmixMatching; }
    void setVelmixMatching(bool matching) { _velmixMatching = matching; }
    const Ref<SysView>& matchingView() const { return _matchingView; }
    const std::vector<Ref<LDPlayer>>& declinedPlayers() const { return _declinedPlayers; }
    std::int32_t numberAccepted() const { return _numberAccepted; }
    void setNumberAccepted(std::int32_t count) { _numberAccepted = count; }
    std::int64_t automatchActivity() const { return _automatchActivity; }
    void setAutomatchActivity(std::int64_t activity) { _automatchActivity = activity; }
    const std::optional<std::string>& defaultInvitationMessage() const { return _invitationMessage; }
    void setDefaultInvitationMessage(std::optional<std::string> message) { _invitationMessage = std::move(message); }
    /// The Play button: the right bar item of an inviting screen.
    Ref<SysBarButtonItem> playButton() override;

    // Construction and lifecycle.
    /// Hands the game's running match to an inviting screen that holds none yet.
    void addPlayersToMatch(const Ref<LDMatch>& match);
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void authenticatedStatusChanged() override;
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
    void inviteeAcceptedNotification(const SysNotification& notice);
    void inviteeDeclinedNotification(const SysNotification& notice);
    /// Withdraws every invitation still unanswered; `complete` ends the invitation as a whole.
    void cancelPendingInvitesAndMarkInviteComplete(bool complete);
    /// Shows that push notices are off instead of the friend picker.
    void showNoPushAlert() override;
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

    // Slots (the rest are `LDSlotScreen`'s).
    std::vector<std::string> acceptedPlayerIDs() const;
    /// Also updates the waiting time.
    void updateAddRemovePlayerButtons() override;
    void cancelInviteForPlayerAtIndex(std::uint32_t index) override;
    /// Some slot is connecting (status 7).
    bool haveConnectingPlayers() const;

    // Title bar, layout and waiting time.
    void layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation) override;
    void showMatchingView();
    void removeMatchingView();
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
    void play() override;
    /// Shows the uninvite alert and answers true while invitations wait for an answer.
    bool showAlertIfPendingInvites();
    void doneInvitingFindMorePlayers(bool findMorePlayers);
    void cancelButtonPressed();
    void cancel();
    void cleanupStateForCancelOrError();
    void finishWithMatch(const Ref<LDMatch>& match);
    void finishWithPlayers(const std::vector<std::string>& playerIDs);
    void finishWithError(const Ref<SysError>& error) override;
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
    bool isValidRequest() const override;
    bool isCoveredForRevert() override;
    std::vector<std::string> rankPlayerIDs() const override;
    bool mayOfferFriend(const Ref<LDPlayer>& player) const override;
    std::size_t numberOfFooterRows() const override { return _addRemovePlayersView ? 2 : 1; }
    Ref<SysView> footerViewForRow(std::size_t row) const override;
    double footerRowHeight(std::size_t row) const override;

private:
    LDMatchmakerViewControllerPrivate(Ref<LDMatchRequest> request, Ref<LDInvite> invite);
    bool isInviting() const { return _matchRequest != nullptr; }
    /// The title bar of a screen that waits: the title under `titleKey`, the number of slots, the spinner.
    void showBusyTitle(const char* titleKey);

    WeakRef<LDMatchmakerViewControllerDelegate> _delegate;
    Ref<LDInvite> _acceptedInvite;
    bool _hosted = false;
    bool _reachable = false;
    Ref<LDMatch> _match;
    bool _sentAccept = false;
    bool _velmixMatching = false;
    Ref<SysView> _matchingView;
    std::vector<Ref<LDPlayer>> _declinedPlayers;
    std::int32_t _numberAccepted = 0;
    std::int64_t _automatchActivity = 0;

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
    /// On an invited screen: `row` is the inviter's and it cancelled or its link went down.
    bool inviterHasLeft(const Ref<LDPlayer>& row) const;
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
