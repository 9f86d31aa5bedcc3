// The sign-in's alerts and what each answer does, the service's own alerts, the count of wrong
// passwords and the service statuses that call for a screen.

#include "ludora/screens/account/LDSignInAlerts.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/players/requests/LDAccountURLRequest.h"
#include "ludora/players/requests/LDUserCancelledAuthenticateRequest.h"
#include "ludora/screens/LDModalRootViewController.h"
#include "ludora/screens/account/LDAccountViewController.h"
#include "ludora/screens/account/LDLoginAlertView.h"
#include "ludora/tables/LDNavigationController.h"

namespace ludora {

namespace {

using Tag = LDSignInAlertTag;

std::string text(std::string_view key) {
    return LDLocalizedString(key);
}

std::optional<std::string> sandboxText() {
    Ref<LDGame> game = LDGame::currentGame();
    if (game && game->isSandboxed())
        return text("XXX_SANDBOX_XXX");
    return std::nullopt;
}

std::optional<std::string> stringFor(const SysDictionary& dictionary, std::string_view key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end())
        return std::nullopt;
    return found->second.string() ? std::optional<std::string>(*found->second.string()) : std::nullopt;
}

std::optional<SysDictionary> dictionaryFor(const SysDictionary& dictionary, std::string_view key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second.dictionary())
        return std::nullopt;
    return *found->second.dictionary();
}

bool isEmpty(const std::optional<std::string>& value) {
    return !value || value->empty();
}

Ref<SysAlertView> plainAlert(const Ref<LDSignInAlerts>& delegate, std::string_view title,
                             std::optional<std::string> message, std::string_view cancel,
                             std::optional<std::string_view> other = std::nullopt) {
    std::vector<std::string> others;
    if (other)
        others.push_back(text(*other));
    return make<SysAlertView>(text(title), std::move(message), delegate, text(cancel), std::move(others));
}

/// "%@?key=%@" with the value escaped, reserved characters included; an absent value is empty.
std::string withQuery(const std::string& page, std::string_view key, const std::optional<std::string>& value) {
    std::string escaped = value ? stringByAddingPercentEscapesIncludingReservedCharacters(*value).value_or("") : "";
    return page + "?" + std::string(key) + "=" + escaped;
}

} // namespace

Ref<LDSignInAlerts> LDSignInAlerts::shared() {
    static auto* alerts = new Ref<LDSignInAlerts>(make<LDSignInAlerts>());
    return *alerts;
}

void LDSignInAlerts::install() {
    // Registering makes nothing: the shared alerts come into being with the first question.
    LDSignInQuestions questions;
    questions.ask = [](LDSignInQuestion question) {
        Ref<LDSignInAlerts> alerts = shared();
        switch (question) {
        case LDSignInQuestion::ServiceMessage:
            alerts->showAuthenticateAlert();
            break;
        case LDSignInQuestion::AuthorizeAccountScreen:
            alerts->showAccountViewControllerForModeWithEmail(LDAccountScreenMode::authorize, std::nullopt);
            break;
        case LDSignInQuestion::ChangePasswordScreen:
            alerts->showAccountViewControllerForModeWithEmail(LDAccountScreenMode::changePassword, std::nullopt);
            break;
        default:
            alerts->showAlertForTag(static_cast<std::uint32_t>(question));
            break;
        }
        return true;
    };
    questions.loginFailedForUsername = [](const std::optional<std::string>& username) {
        Ref<LDSignInAlerts> alerts = shared();
        alerts->loginFailedForUsername(username);
        return true;
    };
    questions.handleUnderlyingAuthenticationError = [](const Ref<SysError>& underlying) {
        Ref<LDSignInAlerts> alerts = shared();
        return alerts->handleUnderlyingAuthenticationError(underlying);
    };
    questions.showAlertWithDictionary = [](const SysDictionary& message) {
        Ref<LDSignInAlerts> alerts = shared();
        alerts->showAlertWithDictionary(message);
        return true;
    };
    questions.tell = [](LDSignInEvent event) {
        Ref<LDSignInAlerts> alerts = shared();
        switch (event) {
        case LDSignInEvent::CountReset:
            alerts->resetCount();
            break;
        case LDSignInEvent::LoginAnswered:
            alerts->_loginAlertView = nullptr;
            alerts->resetCount();
            break;
        case LDSignInEvent::Aborted:
            alerts->dismissQuestions();
            break;
        case LDSignInEvent::Abandoned:
            alerts->dismissQuestions();
            // A screen over the game goes at once and leaves the sign-in to the foreground's repeat.
            if (alerts->_rootViewController) {
                alerts->_rootViewController->setStopAuthenticating(true);
                alerts->removeAccountViewController();
            }
            break;
        }
    };
    questions.confirmFriendRequest = [](std::uint64_t confirmation, const std::string& destination) {
        Ref<LDSignInAlerts> alerts = shared();
        alerts->confirmFriendRequest(confirmation, destination);
    };
    questions.alertStoreDemoMode = [] {
        Ref<LDSignInAlerts> alerts = shared();
        alerts->alertStoreDemoMode();
    };
    questions.alertInviteCancelled = [](const std::string& title) {
        // Nobody answers it: it only goes when the player taps OK.
        make<SysAlertView>(title, std::nullopt, WeakRef<SysAlertViewDelegate>(), text("OK_BUTTON"),
                           std::vector<std::string>{})
            ->show();
    };
    LDSignInQuestions::setCurrent(std::move(questions));
}

void LDSignInAlerts::present(const Ref<SysAlertView>& alert, std::uint32_t tag) {
    _currentAlert = alert;
    alert->setTag(int(tag));
    alert->show();
}

void LDSignInAlerts::showAlertForTag(std::uint32_t tag) {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    const bool accountFlow = player->isArenetAuthenticating();
    Ref<SysAlertView> alert;
    switch (Tag(tag)) {
    case Tag::SignInOrCreate:
        resetCount();
        alert = make<SysAlertView>(text("SIGN_IN_TO_ARENET"), sandboxText(), me(), text("CANCEL_BUTTON"),
                                   std::vector<std::string>{text("USE_EXISTING_ACCOUNT"), text("CREATE_NEW_ACCOUNT")});
        break;
    case Tag::LoginWithAccountName:
        _loginAlertView = make<LDLoginAlertView>(me(), std::nullopt);
        alert = _loginAlertView;
        break;
    case Tag::LoginForCurrentAccount:
        // The name stays fixed even when none is known: a password check must not take another account's.
        _loginAlertView = make<LDLoginAlertView>(me(), player->accountName().value_or(""));
        alert = _loginAlertView;
        break;
    case Tag::PasswordIncorrect:
        alert = plainAlert(me(), "PASSWORD_INCORRECT_ALERT_MESSAGE", std::nullopt, "CANCEL_BUTTON", "RETRY_BUTTON");
        break;
    case Tag::PasswordIncorrectInAccountFlow:
        alert = plainAlert(me(), "PASSWORD_INCORRECT_ALERT_MESSAGE", std::nullopt, "OK_BUTTON");
        break;
    case Tag::LoginFailed:
    case Tag::ConnectionFailed:
        if (accountFlow)
            alert = plainAlert(me(), "CONNECTION_FAILED_ALERT_MESSAGE", std::nullopt, "OK_BUTTON");
        else
            alert = plainAlert(me(), "CONNECTION_FAILED_ALERT_MESSAGE", std::nullopt, "CANCEL_BUTTON", "RETRY_BUTTON");
        break;
    case Tag::AccountDisabled:
        alert = plainAlert(me(), "ACCOUNT_DISABLED_ALERT_MESSAGE", std::nullopt, "CANCEL_BUTTON", "RESET_BUTTON");
        break;
    case Tag::ProfileBlacklisted:
        alert = plainAlert(me(), "PROFILE_BLACKLISTED_ALERT_MESSAGE", std::nullopt, "OK_BUTTON");
        break;
    case Tag::TooManyWrongPasswords:
        alert = plainAlert(me(), "INCORRECT_PASSWORD_ALERT_TITLE", text("INCORRECT_PASSWORD_ALERT_MESSAGE"),
                           "CANCEL_BUTTON", "RESET_BUTTON");
        break;
    case Tag::GameUnrecognized:
        alert = plainAlert(me(), "GAME_NOT_RECOGNIZED_ALERT_TITLE", std::nullopt, "OK_BUTTON");
        break;
    case Tag::ServiceDisabled:
        alert = plainAlert(me(), "ARENET_DISABLED", text("ARENET_DISABLED_ALERT_MESSAGE"), "OK_BUTTON");
        break;
    case Tag::ServiceMessage:
        showAuthenticateAlert();
        return;
    case Tag::FriendRequestConfirmation:
        return;
    }
    if (alert)
        present(alert, tag);
}

void LDSignInAlerts::showAuthenticateAlert() {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    SysDictionary dictionary = player->authenticateAlertDictionary().value_or(SysDictionary{});
    std::optional<std::string> title = stringFor(dictionary, "title");
    std::optional<std::string> body = stringFor(dictionary, "body");
    if (!title && !body) {
        player->finishAuthenticationWithError(nullptr);
        return;
    }
    std::optional<std::string> cancel, other;
    if (auto button = dictionaryFor(dictionary, "cancel-button"))
        cancel = stringFor(*button, "label");
    if (auto button = dictionaryFor(dictionary, "other-button"))
        other = stringFor(*button, "label");
    std::vector<std::string> others;
    if (other)
        others.push_back(*other);
    auto alert = make<SysAlertView>(title, body, me(), cancel ? *cancel : text("OK_BUTTON"), std::move(others));
    present(alert, std::uint32_t(Tag::ServiceMessage));
}

void LDSignInAlerts::showAlertWithDictionary(const SysDictionary& message) {
    std::optional<std::string> title = stringFor(message, "title");
    std::optional<std::string> body = stringFor(message, "body");
    if (!title && !body) {
        showAlertForTag(Tag::LoginFailed);
        return;
    }
    std::optional<std::string> button = stringFor(message, "button");
    auto alert = make<SysAlertView>(title, body, me(), button ? *button : text("OK_BUTTON"));
    alert->setTag(int(Tag::LoginFailed));
    alert->show();
}

void LDSignInAlerts::loginFailedForUsername(const std::optional<std::string>& username) {
    if (username == _lastUsernameAttempted) {
        ++_failedLogins;
    } else {
        _lastUsernameAttempted = username;
        _failedLogins = 1;
    }
    if (_failedLogins < 3) {
        Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
        if (player->isArenetAuthenticating() && !player->isAuthenticatingCurrentAccount())
            showAlertForTag(Tag::PasswordIncorrectInAccountFlow);
        else
            showAlertForTag(Tag::PasswordIncorrect);
        return;
    }
    resetCount();
    showAlertForTag(Tag::TooManyWrongPasswords);
}

bool LDSignInAlerts::handleUnderlyingAuthenticationError(const Ref<SysError>& underlying) {
    LD_LOG(LDLogBitDefault, "--->%s%@", __func__, underlying ? underlying->description() : std::string("(null)"));
    if (!underlying)
        return false;
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    switch (underlying->code()) {
    case 5029:
        if (player->isArenetAuthenticating())
            return false;
        player->authorizeExistingAccountWithCompletionHandler(player->authenticationCompletionHandler());
        return true;
    case 5046:
        showAlertForTag(Tag::AccountDisabled);
        return true;
    case 5047:
        if (player->isArenetAuthenticating())
            return false;
        player->changePasswordForExistingAccountWithCompletionHandler(player->authenticationCompletionHandler());
        return true;
    case 5048:
        showAlertForTag(Tag::ProfileBlacklisted);
        return true;
    default:
        return false;
    }
}

LDAccountScreenSettings LDSignInAlerts::accountScreenSettingsForMode(LDAccountScreenMode mode,
                                                                     const std::optional<std::string>& email,
                                                                     const LDAccountURLResponse& addresses) {
    LDAccountScreenSettings settings;
    settings.mode = mode;
    settings.pushToken = addresses.pushToken;
    // A page whose address the service did not give gets none: the screen then shows its error.
    switch (mode) {
    case LDAccountScreenMode::authorize:
        settings.url = addresses.authorizeURL;
        settings.playerID = addresses.playerID;
        settings.authToken = addresses.authToken;
        settings.accountName = addresses.accountName;
        break;
    case LDAccountScreenMode::changePassword:
        if (addresses.passwordURL)
            settings.url = withQuery(*addresses.passwordURL, "vantorId", addresses.accountName);
        settings.accountName = addresses.accountName;
        break;
    default:
        settings.url = addresses.setupURL;
        if (addresses.setupURL && email)
            settings.url = withQuery(*addresses.setupURL, "email", email);
        break;
    }
    return settings;
}

void LDSignInAlerts::showAccountViewControllerForModeWithEmail(LDAccountScreenMode mode,
                                                               const std::optional<std::string>& email) {
    auto request = make<LDAccountURLRequest>();
    auto alerts = me();
    request->setCompletionBlock([alerts, mode, email](const Ref<LDResponse>& answer) {
        Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
        if (answer->error && answer->error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet)) {
            // Not connected: the sign-in ends, and requests that wait for it hear the same error.
            player->abortAuthenticationWithError(answer->error);
            return;
        }
        auto addresses = std::dynamic_pointer_cast<LDAccountURLResponse>(answer);
        LDAccountScreenSettings settings =
            addresses ? accountScreenSettingsForMode(mode, email, *addresses) : LDAccountScreenSettings{mode};
        auto screen = LDAccountViewController::createWithSettings(settings);
        screen->setCompletionHandler([alerts] { alerts->removeAccountViewController(); });
        alerts->showViewControllerWrapInNavController(screen, true);
        // Without a window to show it in, the sign-in goes on as after a screen closed at once.
        if (!alerts->rootViewController())
            alerts->accountScreenClosed(false);
    });
    request->send();
}

void LDSignInAlerts::createAccountViewControllerWithEmailCompletionHandler(const std::optional<std::string>& email,
                                                                           ScreenHandler handler) {
    auto request = make<LDAccountURLRequest>();
    request->setCompletionBlock([email, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (answer->error && answer->error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet)) {
            if (handler)
                handler(nullptr, answer->error);
            return;
        }
        auto addresses = std::dynamic_pointer_cast<LDAccountURLResponse>(answer);
        LDAccountScreenSettings settings =
            addresses ? accountScreenSettingsForMode(LDAccountScreenMode::setup, email, *addresses)
                      : LDAccountScreenSettings{};
        Ref<LDAccountViewController> screen = LDAccountViewController::createWithSettings(settings);
        if (handler)
            handler(screen, nullptr);
    });
    request->send();
}

void LDSignInAlerts::accountViewControllerForModeCompletionHandler(LDAccountScreenMode mode, ScreenHandler handler) {
    auto request = make<LDAccountURLRequest>();
    request->setCompletionBlock([mode, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        auto addresses = std::dynamic_pointer_cast<LDAccountURLResponse>(answer);
        if (answer->error || !addresses) {
            handler(nullptr, answer->error ? answer->error : userErrorForCodeUnderlyingError(LDErrorCode::Unknown));
            return;
        }
        handler(LDAccountViewController::createWithSettings(playerScreenSettingsForMode(mode, *addresses)), nullptr);
    });
    request->send();
}

LDAccountScreenSettings LDSignInAlerts::playerScreenSettingsForMode(LDAccountScreenMode mode,
                                                                    const LDAccountURLResponse& addresses) {
    LDAccountScreenSettings settings;
    settings.mode = mode;
    switch (mode) {
    case LDAccountScreenMode::setup:
        settings.url = addresses.setupURL;
        break;
    case LDAccountScreenMode::authorize:
        settings.url = addresses.authorizeURL;
        break;
    case LDAccountScreenMode::changePassword:
        settings.url = addresses.passwordURL;
        break;
    default:
        settings.url = addresses.editURL;
        break;
    }
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    settings.playerID = player->playerID() ? player->playerID() : addresses.playerID;
    settings.accountName = player->accountName() ? player->accountName() : addresses.accountName;
    settings.authToken = addresses.authToken;
    settings.pushToken = addresses.pushToken;
    return settings;
}

void LDSignInAlerts::showViewControllerWrapInNavController(const Ref<SysViewController>& screen, bool wrap) {
    if (!screen)
        return;
    Ref<SysViewController> shown = screen;
    if (wrap) {
        auto navigation = make<LDNavigationController>(screen);
        if (SysScreen::isPad()) {
            navigation->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
            navigation->setFormSheetSize(LDUITheme::sharedTheme()->formSheetSize());
            navigation->setModalPresentationDisallowsMixedOrientations(true);
        }
        shown = navigation;
    }
    std::vector<Ref<SysWindow>> windows = SysWindow::windows();
    if (windows.empty()) {
        LD_LOG(LDLogBitError, "sign-in: the game has no window to show a screen in");
        return;
    }
    const Ref<SysWindow>& window = windows.front();
    auto root = make<LDModalRootViewController>();
    _rootViewController = root;
    _rootWindow = window;
    root->setOldDelegate(window->delegate());
    root->setOldRootViewController(window->rootViewController());
    window->setDelegate(root);
    window->setRootViewController(root);
    root->presentViewControllerAnimatedCompletion(shown, true);
}

void LDSignInAlerts::removeViewControllerWithCompletionHandler(std::function<void()> handler) {
    // A removal belongs to one showing: a later one must not put back what was saved long ago.
    Ref<LDModalRootViewController> root = std::exchange(_rootViewController, nullptr);
    if (!root)
        return;
    WeakRef<SysWindow> weakWindow = std::exchange(_rootWindow, {});
    root->dismissViewControllerAnimatedCompletion(!root->stopAuthenticating(),
                                                  [root, weakWindow, handler = std::move(handler)] {
                                                      if (Ref<SysWindow> window = weakWindow.lock()) {
                                                          window->setDelegate(root->oldDelegate());
                                                          window->setRootViewController(root->oldRootViewController());
                                                      }
                                                      if (handler)
                                                          handler();
                                                  });
}

void LDSignInAlerts::removeAccountViewController() {
    Ref<LDModalRootViewController> root = _rootViewController;
    if (!root)
        return;
    auto alerts = me();
    removeViewControllerWithCompletionHandler(
        [alerts, root] { alerts->accountScreenClosed(root->stopAuthenticating()); });
}

void LDSignInAlerts::accountScreenClosed(bool stopAuthenticating) {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    // The game's handler is optional: only a sign-in that is no longer running stops here.
    if (!player->authenticationCompletionHandler() && !player->isSigningIn())
        return;
    // Back in the foreground the sign-in starts again by itself.
    if (stopAuthenticating)
        return;
    if (!player->isArenetAuthenticating() && !player->isAuthenticated() && !player->isQuelboAccount()) {
        showAlertForTag(Tag::SignInOrCreate);
        return;
    }
    if (player->isAuthenticated())
        player->finishAuthenticationWithError(nullptr);
    else
        player->abortAuthenticationWithError(userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated));
}

void LDSignInAlerts::resetCount() {
    _lastUsernameAttempted.reset();
    _failedLogins = 0;
}

void LDSignInAlerts::dismissQuestions() {
    if (Ref<SysAlertView> alert = _currentAlert.lock()) {
        alert->setDelegate({});
        alert->dismissWithClickedButtonIndexAnimated(alert->cancelButtonIndex(), false);
    }
    _currentAlert.reset();
    _loginAlertView = nullptr;
}

void LDSignInAlerts::goBack() {
    _loginAlertView = nullptr;
    showAlertForTag(Tag::SignInOrCreate);
}

void LDSignInAlerts::abort() {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    if (Ref<SysError> error = player->authenticateError())
        player->abortAuthenticationWithError(error);
    else
        player->cancelAuthentication();
}

void LDSignInAlerts::showLoginAlertAgain() {
    // Shown again, it is the alert on screen once more, so an abort or the foreground takes it away.
    present(_loginAlertView, std::uint32_t(_loginAlertView->tag()));
}

void LDSignInAlerts::openPasswordResetPage() {
    std::optional<std::string> page = LDPreferences::sharedPreferences()->passwordResetURL();
    if (!page || !SysApplication::openURL(*page))
        LD_LOG(LDLogBitDefault, "sign-in: no password-reset page could be opened");
}

void LDSignInAlerts::answerLogin(const Ref<SysAlertView>& alert, bool cancelled) {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    if (cancelled) {
        _loginAlertView = nullptr;
        if (player->isArenetAuthenticating() || player->hasWebAuthenticationHandler())
            player->cancelAuthentication();
        else
            showAlertForTag(Tag::SignInOrCreate);
        return;
    }
    auto login = std::dynamic_pointer_cast<LDLoginAlertView>(alert);
    std::optional<std::string> username = login ? login->username() : std::nullopt;
    std::optional<std::string> password = login ? login->password() : std::nullopt;
    if (isEmpty(username) || isEmpty(password)) {
        showAlertForTag(Tag::PasswordIncorrect);
        return;
    }
    player->authenticateWithUsernamePassword(*username, *password);
}

void LDSignInAlerts::answerServiceAlert(const Ref<SysAlertView>& alert, int buttonIndex) {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    SysDictionary dictionary = player->authenticateAlertDictionary().value_or(SysDictionary{});
    bool cancelled = buttonIndex == alert->cancelButtonIndex();
    SysDictionary button =
        dictionaryFor(dictionary, cancelled ? "cancel-button" : "other-button").value_or(SysDictionary{});
    std::int64_t action = 0;
    if (auto found = button.find("action"); found != button.end())
        action = found->second.int64Value();
    if (action == 2) {
        auto request = make<LDUserCancelledAuthenticateRequest>();
        request->loginDisabled = true;
        request->setCompletionBlock([player](const Ref<LDResponse>&) {
            player->signOutWithCompletionHandler([player](const Ref<SysError>&) { player->cancelAuthentication(); });
        });
        request->send();
        return;
    }
    if (action != 1) {
        player->finishAuthenticationWithError(nullptr);
        return;
    }
    // The account's edit screen, at the button's own page when it names one; once it has closed the
    // sign-in finishes. Without a screen it finishes at once rather than wait for nothing.
    std::optional<std::string> page;
    if (auto found = button.find("url"); found != button.end())
        if (const std::string* url = found->second.string())
            page = *url;
    auto alerts = me();
    accountViewControllerForModeCompletionHandler(
        LDAccountScreenMode::edit, [alerts, page](const Ref<LDAccountViewController>& screen, const Ref<SysError>&) {
            Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
            if (!screen) {
                player->finishAuthenticationWithError(nullptr);
                return;
            }
            if (page)
                screen->setUrl(page);
            screen->setCompletionHandler([alerts] {
                alerts->removeViewControllerWithCompletionHandler(
                    [] { LDLocalPlayer::localPlayer()->finishAuthenticationWithError(nullptr); });
            });
            alerts->showViewControllerWrapInNavController(screen, true);
            if (!alerts->rootViewController())
                player->finishAuthenticationWithError(nullptr);
        });
}

void LDSignInAlerts::confirmFriendRequest(std::uint64_t confirmation, const std::string& destination) {
    // The earlier alert would name another recipient: it goes without sending anything.
    if (Ref<SysAlertView> earlier = std::exchange(_friendRequestAlert, nullptr)) {
        earlier->setDelegate({});
        earlier->dismissWithClickedButtonIndexAnimated(earlier->cancelButtonIndex(), false);
    }
    _friendRequestConfirmation = confirmation;
    _friendRequestAlert = make<SysAlertView>(
        text("FRIEND_REQUEST_ALERT_TITLE"), SysFormat(text("FRIEND_REQUEST_ALERT_MESSAGE_FORMAT"), destination), me(),
        text("DONT_SEND"), std::vector<std::string>{text("BUTTON_TO_SEND_FRIEND_REQUEST")});
    _friendRequestAlert->setTag(int(Tag::FriendRequestConfirmation));
    _friendRequestAlert->show();
}

void LDSignInAlerts::alertStoreDemoMode() {
    // Untagged: its answer only takes it off the screen.
    present(make<SysAlertView>(text("ARENET_DEMO_MODE"), text("ARENET_ACCOUNT_LOCKED"), me(), text("OK_BUTTON"),
                               std::vector<std::string>{}),
            0);
}

void LDSignInAlerts::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) {
    if (alert->tag() == int(Tag::FriendRequestConfirmation)) {
        if (alert == _friendRequestAlert) {
            _friendRequestAlert = nullptr;
            LDLocalPlayer::localPlayer()->answerFriendRequestConfirmation(_friendRequestConfirmation,
                                                                          buttonIndex != alert->cancelButtonIndex());
        }
        return;
    }
    _currentAlert.reset();
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    const bool cancelled = buttonIndex == alert->cancelButtonIndex();
    const bool accountFlow = player->isArenetAuthenticating() || player->hasWebAuthenticationHandler();
    switch (Tag(alert->tag())) {
    case Tag::SignInOrCreate:
        if (buttonIndex == 2)
            showAccountViewControllerForModeWithEmail(LDAccountScreenMode::setup, std::nullopt);
        else if (buttonIndex == 1)
            showAlertForTag(Tag::LoginWithAccountName);
        else
            player->userCancelledAuthentication();
        break;
    case Tag::LoginWithAccountName:
    case Tag::LoginForCurrentAccount:
        answerLogin(alert, cancelled);
        break;
    case Tag::PasswordIncorrect:
        if (!cancelled && _loginAlertView) {
            _loginAlertView->setPassword(std::nullopt);
            showLoginAlertAgain();
        } else if (!accountFlow) {
            goBack();
        } else {
            player->cancelAuthentication();
        }
        break;
    case Tag::LoginFailed:
        if (!cancelled && _loginAlertView)
            showLoginAlertAgain();
        else if (!accountFlow)
            goBack();
        else
            abort();
        break;
    case Tag::ConnectionFailed:
        if (cancelled)
            abort();
        else
            player->retrySignIn();
        break;
    case Tag::PasswordIncorrectInAccountFlow:
    case Tag::AccountDisabled:
    case Tag::ProfileBlacklisted:
    case Tag::TooManyWrongPasswords:
        // A password check for a web screen is an account flow too: it never falls back to a login
        // with an editable name.
        _loginAlertView = nullptr;
        if (!accountFlow)
            showAlertForTag(Tag::SignInOrCreate);
        else
            abort();
        if (!cancelled)
            openPasswordResetPage();
        break;
    case Tag::GameUnrecognized:
        player->abortAuthenticationWithError(userErrorForCodeUnderlyingError(LDErrorCode::GameUnrecognized));
        break;
    case Tag::ServiceDisabled:
        player->cancelAuthentication();
        break;
    case Tag::ServiceMessage:
        answerServiceAlert(alert, buttonIndex);
        break;
    case Tag::FriendRequestConfirmation:
        break;
    }
}

} // namespace ludora
