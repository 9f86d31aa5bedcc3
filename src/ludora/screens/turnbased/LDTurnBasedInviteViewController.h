#pragma once

#include "ludora/host/ui/SysAlertView.h"
#include "ludora/screens/matchmaker/LDSlotScreen.h"
#include "ludora/screens/turnbased/LDTurnBasedInviteViewControllerDelegate.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The order of players on the new-match screen: by sort name, localized and ignoring case.
bool compareTurnBasedPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void* context = nullptr);

/// Where the local player sets up a new turn-based match: one slot per player, the local player first,
/// then invited friends or empty slots that the service fills by auto-match. Slots are added and removed
/// within the request's range, friends are chosen in the friend picker, and Play creates the match. The
/// outcome goes to the delegate. What it shares with the real-time matchmaker (the slots, their table,
/// the friends and ranks, the picker's launch, the title bar) is `LDSlotScreen`'s. Main thread only.
class LDTurnBasedInviteViewController : public LDSlotScreen, public SysAlertViewDelegate {
public:
    /// Alert tags.
    static constexpr int maxSessionsAlertTag = 101;
    static constexpr int createFailedAlertTag = 102;
    static constexpr int pushDisabledAlertTag = 104;

    explicit LDTurnBasedInviteViewController(Ref<LDMatchRequest> request);
    ~LDTurnBasedInviteViewController() override;

    /// The public turn-based matchmaker this screen is shown in.
    Ref<SysNavigationController> matchmakerViewController() const { return navigationController(); }

    Ref<LDTurnBasedInviteViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<LDTurnBasedInviteViewControllerDelegate>& delegate) { _delegate = delegate; }
    bool showCancelButton() const { return _showCancelButton; }
    void setShowCancelButton(bool show) { _showCancelButton = show; }
    void setFooterLabel(Ref<SysLabel> label) { _footerLabel = std::move(label); }
    void setLoadingExistingPlayers(bool loading) { _loadingExistingPlayers = loading; }
    const std::optional<std::string>& inviteMessage() const { return _invitationMessage; }
    void setInviteMessage(std::optional<std::string> message) { _invitationMessage = std::move(message); }
    const std::map<std::string, std::string>& inviteMessageDictionary() const { return _inviteMessageDictionary; }
    const Ref<SysError>& creationError() const { return _creationError; }

    // Screen.
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation) override;

    // Notices.
    void authenticatedStatusChanged() override;
    using LDSlotScreen::playersToInvite;
    void localPlayerAcceptedGameInvite(const SysNotification& notice);
    void playersToInvite(const SysNotification& notice);

    // The picker's choice.
    void
    friendPickerViewControllerDidFinishWithPlayersInviteMessage(const Ref<LDFriendPickerViewController>& picker,
                                                                const std::vector<Ref<LDPlayer>>& players,
                                                                const std::optional<std::string>& message) override;
    /// Push notices are off: the alert offers the settings.
    void showNoPushAlert() override;

    // Creating the match and ending.
    void play() override;
    void alertViewClickedButtonAtIndex(const Ref<SysAlertView>& alert, int index) override;
    void cancelButtonPressed() { cancel(); }
    void cleanupStateForCancelOrError();
    void cancel();
    void finishWithError(const Ref<SysError>& error) override;

    // Slots (the rest are `LDSlotScreen`'s).
    void cancelInviteForPlayerAtIndex(std::uint32_t index) override;

protected:
    bool isValidRequest() const override;
    bool isCoveredForRevert() override;
    std::vector<std::string> rankPlayerIDs() const override;
    /// A chosen friend gives back its invitation and can be picked again.
    void didRemoveSlotPlayer(const Ref<LDPlayer>& player) override;
    bool hasFooterSection() const override { return _addRemovePlayersView || _footerLabel; }
    std::size_t numberOfFooterRows() const override { return 1; }
    Ref<SysView> footerViewForRow(std::size_t row) const override;
    double footerRowHeight(std::size_t row) const override;

private:
    WeakRef<LDTurnBasedInviteViewControllerDelegate> _delegate;
    bool _showCancelButton = false;
    std::map<std::string, std::string> _inviteMessageDictionary;
    Ref<SysError> _creationError;
    SysSubscription _acceptedInviteSubscription;
    SysSubscription _playersToInviteSubscription;
};

} // namespace ludora
