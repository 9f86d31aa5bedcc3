#pragma once

#include "ludora/host/base/SysURL.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/screens/compose/LDAbstractComposeController.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ludora {

class LDPlayer;
class SysError;

/// Posted when a friend request reached every recipient; no object.
inline constexpr const char* LDSentFriendRequestNotificationName = "LDSentFriendRequestNotificationName";
/// In that notice: the players (`LDPlayer`) to whom this screen has sent a request.
inline constexpr const char* LDSentFriendRequestPlayerListKey = "LDSentFriendRequestPlayerListKey";

/// The friend-request compose screen: recipients (players, nicknames, e-mail addresses, contacts)
/// and a message, sent as one request. On its first appearance it loads the friend finder's texts,
/// the import page's address and the player's names, and fades the fields in once all have
/// answered. Recipients that the service refuses stay in the field with an alert; when all were
/// reached the owner hears `composeControllerSendStarted` and closes the screen. Main thread only.
class LDComposeController : public LDAbstractComposeController, public SysAlertViewDelegate {
public:
    LDComposeController();
    void didConstruct() override;

    const std::optional<SysURL>& serverAddFriendsURL() const { return _serverAddFriendsURL; }
    void setServerAddFriendsURL(std::optional<SysURL> url) { _serverAddFriendsURL = std::move(url); }
    bool messageWasSetExternally() const { return _messageWasSetExternally; }
    void setMessageWasSetExternally(bool set) { _messageWasSetExternally = set; }
    /// The players to whom this screen sent a request, over all its sends; none before the first answer.
    const std::optional<std::vector<Ref<LDPlayer>>>& playerFriendRequestsSent() const {
        return _playerFriendRequestsSent;
    }
    const std::optional<std::string>& defaultMessage() const { return _defaultMessage; }
    /// The creator's message: it marks the message as set and shows in the message view.
    void setDefaultMessage(const std::optional<std::string>& message);
    /// The message from the local player's first and last name, when either is known.
    void setDefaultMessageWithRealName();
    /// Each player becomes a player recipient.
    void addPlayerRecipients(const std::vector<Ref<LDPlayer>>& players);
    bool alreadySetUp() const { return _alreadySetUp; }
    bool dismissed() const { return _dismissed; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void serverAddFriendsButtonWasTouched();
    void cancelButtonClicked() override;
    /// Sends the request to everybody in the To field.
    void send();
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;
    /// The success end.
    void dismiss();
    void showAlertForFailures(const std::vector<Ref<LDComposeRecipient>>& failures, bool allFailed);
    void showAlertForError(const Ref<SysError>& error);
    void updateTitle() override;
    void updateNavigationButtons() override;
    void updateEnablednessOfSendButton() override;

    /// The alert on screen that this screen showed last, if any.
    Ref<SysAlertView> shownAlert() const { return _shownAlert.lock(); }

private:
    Ref<LDComposeController> me() { return self<LDComposeController>(); }
    void startSetUpLoads();
    void loadAnswered();
    void sendAnswered(const SysValue& results, const Ref<SysError>& error);
    void endSend();
    void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& others,
                   int tag);
    void showAccountPage();

    bool _alreadySetUp = false;
    std::int32_t _successCount = 0;
    std::int32_t _failCount = 0;
    bool _dismissed = false;
    bool _alertShown = false;
    std::optional<SysURL> _serverAddFriendsURL;
    bool _messageWasSetExternally = false;
    std::optional<std::vector<Ref<LDPlayer>>> _playerFriendRequestsSent;
    std::optional<std::string> _defaultMessage;
    int _pendingLoads = 0;
    WeakRef<SysAlertView> _shownAlert;
    /// What went out in the send under way, kind by kind, with the recipients that made it.
    std::vector<Ref<LDComposeRecipient>> _sentEmails, _sentAliases, _sentPlayers;
    std::vector<std::string> _sentAliasTexts;
};

} // namespace ludora
