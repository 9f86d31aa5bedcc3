#pragma once

#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/screens/compose/LDComposeController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDFriendRequestComposeViewController;

/// What a game hears of its friend-request composer. Both operations are optional.
class LDFriendRequestComposeViewControllerDelegate {
public:
    virtual ~LDFriendRequestComposeViewControllerDelegate() = default;
    /// The player sent the request to every recipient, or cancelled while the game does not take
    /// the cancellation below.
    virtual void friendRequestComposeViewControllerDidFinish(const Ref<LDFriendRequestComposeViewController>&) {}
    /// The player cancelled, or the restriction alert closed the composer. Answers whether the game
    /// takes it; a game that does not is told `friendRequestComposeViewControllerDidFinish` instead.
    virtual bool friendRequestComposeViewControllerWasCancelled(const Ref<LDFriendRequestComposeViewController>&) {
        return false;
    }
};

/// The screen through which a game lets the local player send a friend request: a navigation
/// controller around the compose screen. The game may set a message and up to three recipients,
/// and must present it modally. Main thread only.
class LDFriendRequestComposeViewController : public SysNavigationController,
                                             public LDComposeControllerDelegate,
                                             public SysAlertViewDelegate {
public:
    /// The most recipients a game may add in total.
    static constexpr std::uint32_t maxNumberOfRecipients() { return 3; }

    LDFriendRequestComposeViewController();
    void didConstruct() override;

    Ref<LDFriendRequestComposeViewControllerDelegate> composeViewDelegate() const {
        return _composeViewDelegate.lock();
    }
    void setComposeViewDelegate(WeakRef<LDFriendRequestComposeViewControllerDelegate> delegate) {
        _composeViewDelegate = std::move(delegate);
    }
    const Ref<LDComposeController>& composeController() const { return _composeController; }
    void setComposeController(Ref<LDComposeController> controller) { _composeController = std::move(controller); }
    const std::optional<std::string>& message() const { return _message; }
    /// A text equal to the stored one changes nothing; none is stored without touching the screen.
    void setMessage(const std::optional<std::string>& message);
    std::uint32_t recipientCount() const { return _recipientCount; }
    void setRecipientCount(std::uint32_t count) { _recipientCount = count; }
    std::optional<std::int64_t> rid() const;
    void setRid(std::optional<std::int64_t> rid);

    /// Each raises "Ludora Exception" when the recipients added so far and these would be more than
    /// `maxNumberOfRecipients`; nothing is added then.
    void addRecipientsWithPlayerIDs(const std::optional<std::vector<std::string>>& playerIDs);
    void addRecipientsWithEmailAddresses(const std::optional<std::vector<std::string>>& addresses) {
        addRecipientsNonPlayerIDCommon(addresses);
    }
    void addRecipientsWithAliases(const std::optional<std::vector<std::string>>& aliases) {
        addRecipientsNonPlayerIDCommon(aliases);
    }
    void addRecipientsNonPlayerIDCommon(const std::optional<std::vector<std::string>>& addresses);
    void prepareForNewRecipients(std::size_t count);
    void sendFinishedMessageToDelegateCancelled(bool cancelled);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;
    void alertViewWillDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;

    void composeControllerCancelled(const Ref<LDAbstractComposeController>& controller) override;
    void composeControllerSendStarted(const Ref<LDAbstractComposeController>& controller) override;
    void composeControllerAppeared(const Ref<LDAbstractComposeController>&) override {}

private:
    Ref<LDFriendRequestComposeViewController> me() { return self<LDFriendRequestComposeViewController>(); }
    /// Closes the composer, then tells the game; the composer is held until both have run.
    void closeAndTell(bool cancelled);

    WeakRef<LDFriendRequestComposeViewControllerDelegate> _composeViewDelegate;
    Ref<LDComposeController> _composeController;
    std::optional<std::string> _message;
    std::uint32_t _recipientCount = 0;
    bool _appearedOnce = false;
};

} // namespace ludora
