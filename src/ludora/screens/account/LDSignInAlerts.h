#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysValue.h"
#include "ludora/host/ui/SysAlertView.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ludora {

class LDAccountURLResponse;
class LDAccountViewController;
class LDLocalPlayer;
class LDLoginAlertView;
class LDModalRootViewController;
class SysViewController;
class SysWindow;

/// The tags of the sign-in's alerts.
enum class LDSignInAlertTag : std::uint32_t {
    SignInOrCreate = 101,
    LoginWithAccountName = 102,
    PasswordIncorrect = 103,
    PasswordIncorrectInAccountFlow = 104,
    LoginFailed = 105,
    ConnectionFailed = 106,
    LoginForCurrentAccount = 107,
    AccountDisabled = 108,
    ProfileBlacklisted = 109,
    TooManyWrongPasswords = 110,
    GameUnrecognized = 112,
    ServiceDisabled = 113,
    FriendRequestConfirmation = 111,
    ServiceMessage = 114,
};

/// The account screens' modes.
enum class LDAccountScreenMode : std::int32_t { setup = 0, authorize = 1, changePassword = 2, edit = 3 };

/// What an account screen is given: its page and the account it is for.
struct LDAccountScreenSettings {
    LDAccountScreenMode mode = LDAccountScreenMode::setup;
    /// None when the service gave no address for the page.
    std::optional<std::string> url;
    std::optional<std::string> playerID, authToken, accountName;
    std::optional<SysData> pushToken;
};

/// The local player's questions to the user during a sign-in: the alerts by tag, the service's
/// own alerts, the count of wrong passwords and the statuses that call for a screen. One object
/// per process; `install` registers it as the local player's way of asking.
class LDSignInAlerts : public SysObject, public SysAlertViewDelegate {
public:
    static Ref<LDSignInAlerts> shared();
    /// Makes the local player ask through the shared object. Idempotent.
    static void install();

    /// Shows the alert of a tag; 111 and unknown tags show nothing.
    void showAlertForTag(std::uint32_t tag);
    void showAlertForTag(LDSignInAlertTag tag) { showAlertForTag(static_cast<std::uint32_t>(tag)); }
    /// The sign-in answer's alert dictionary, as alert 114; without title and body the sign-in
    /// finishes as signed in.
    void showAuthenticateAlert();
    /// A service message about a failed login: one button, tag 105, not tracked as the current alert.
    void showAlertWithDictionary(const SysDictionary& message);
    void loginFailedForUsername(const std::optional<std::string>& username);
    /// Answers whether the service's status `underlying` was turned into a screen or an alert.
    bool handleUnderlyingAuthenticationError(const Ref<SysError>& underlying);
    /// Shows `screen` over the game, in a navigation controller of its own when `wrap` (a form sheet
    /// on the tablet), through a stand-in root controller of the application's first window.
    void showViewControllerWrapInNavController(const Ref<SysViewController>& screen, bool wrap);
    /// Takes the screen away and gives the window back its root controller and delegate, then runs
    /// `handler`. Once per showing: without a screen shown nothing happens and `handler` never runs.
    void removeViewControllerWithCompletionHandler(std::function<void()> handler);
    const Ref<LDModalRootViewController>& rootViewController() const { return _rootViewController; }

    /// Gets the page addresses and shows the account screen of a mode.
    void showAccountViewControllerForModeWithEmail(LDAccountScreenMode mode, const std::optional<std::string>& email);
    /// What follows an account screen's close.
    void removeAccountViewController();

    /// The handler of a screen made for a caller: the screen, or none and the error.
    using ScreenHandler = std::function<void(const Ref<LDAccountViewController>& screen, const Ref<SysError>& error)>;
    /// Gets the page addresses and makes a set-up screen (with `email` in its page's address when
    /// given) for `handler`, which may be none; without a network it gets no screen but that error.
    /// Nothing is shown.
    void createAccountViewControllerWithEmailCompletionHandler(const std::optional<std::string>& email,
                                                               ScreenHandler handler);
    /// Gets the page addresses and makes a screen of `mode` for the local player (the edit page for
    /// the edit mode); any error reaches `handler` with no screen. Nothing is shown.
    void accountViewControllerForModeCompletionHandler(LDAccountScreenMode mode, ScreenHandler handler);

    /// The confirmation alert of a single friend request (tag 111); a newer one takes the older
    /// away without an answer.
    void confirmFriendRequest(std::uint64_t confirmation, const std::string& destination);
    /// The one-button alert of a store's demonstration device.
    void alertStoreDemoMode();

    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;

    /// The page and account of a screen opened from the sign-in, from the addresses' answer.
    static LDAccountScreenSettings accountScreenSettingsForMode(LDAccountScreenMode mode,
                                                                const std::optional<std::string>& email,
                                                                const LDAccountURLResponse& addresses);
    /// The page and account of a screen made for a caller of `accountViewControllerForModeCompletionHandler`:
    /// the local player's identifier and account name, else the answer's.
    static LDAccountScreenSettings playerScreenSettingsForMode(LDAccountScreenMode mode,
                                                               const LDAccountURLResponse& addresses);

    Ref<SysAlertView> currentAlert() const { return _currentAlert.lock(); }
    const Ref<LDLoginAlertView>& loginAlertView() const { return _loginAlertView; }
    const std::optional<std::string>& lastUsernameAttempted() const { return _lastUsernameAttempted; }
    std::uint32_t failedLogins() const { return _failedLogins; }

private:
    Ref<LDSignInAlerts> me() { return self<LDSignInAlerts>(); }
    void present(const Ref<SysAlertView>& alert, std::uint32_t tag);
    void showLoginAlertAgain();
    void resetCount();
    /// Takes the alert on screen away without an answer, and forgets the login alert.
    void dismissQuestions();
    void goBack();
    void abort();
    void answerLogin(const Ref<SysAlertView>& alert, bool cancelled);
    void answerServiceAlert(const Ref<SysAlertView>& alert, int buttonIndex);
    void openPasswordResetPage();
    /// How the sign-in goes on once an account screen has closed.
    void accountScreenClosed(bool stopAuthenticating);

    WeakRef<SysAlertView> _currentAlert;
    Ref<LDModalRootViewController> _rootViewController;
    WeakRef<SysWindow> _rootWindow;
    Ref<LDLoginAlertView> _loginAlertView;
    std::optional<std::string> _lastUsernameAttempted;
    std::uint32_t _failedLogins = 0;
    Ref<SysAlertView> _friendRequestAlert;
    std::uint64_t _friendRequestConfirmation = 0;
};

} // namespace ludora
