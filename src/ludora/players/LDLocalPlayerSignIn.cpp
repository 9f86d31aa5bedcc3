// The local player's sign-in: the silent sign-in that a game starts, its
// answers, finishing and aborting, the repeat on returning to the foreground,
// the variants of the service's own account flows, and sign-out.

#include "ludora/core/LDDevice.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDMultiplayerLink.h"
#include "ludora/players/LDNotificationBanners.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/players/requests/LDAuthenticatePlayerRequest.h"
#include "ludora/players/requests/LDSignOutPlayerRequest.h"
#include "ludora/players/requests/LDUserCancelledAuthenticateRequest.h"

#include <utility>

namespace ludora {

namespace {

using Question = LDSignInQuestion;

void callOnMain(const LDPlayer::ErrorHandler& handler, const Ref<SysError>& error) {
    if (handler)
        SysQueue::main()->async([handler, error] { handler(error); });
}

bool isNotConnected(const Ref<SysError>& error) {
    return error && error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet);
}

bool isLibraryError(const Ref<SysError>& error, LDErrorCode code) {
    return error && error->is(LDErrorDomain, static_cast<std::int64_t>(code));
}

void tellScreens(LDSignInEvent event) {
    if (auto tell = LDSignInQuestions::current().tell)
        tell(event);
}

bool screensHandleUnderlyingError(const Ref<SysError>& error) {
    auto handle = LDSignInQuestions::current().handleUnderlyingAuthenticationError;
    return handle && error && handle(error->underlyingError());
}

} // namespace

void LDLocalPlayer::authenticateWithCompletionHandler(ErrorHandler handler) {
    if (!LDDevice::currentDevice()->isArenetSupported()) {
        callOnMain(handler, userErrorForCodeUnderlyingError(LDErrorCode::NotSupported));
        return;
    }
    if (_authenticated && !_enteringForeground) {
        callOnMain(handler, nullptr);
        return;
    }
    if (_authenticating) {
        callOnMain(handler, userErrorForCodeUnderlyingError(LDErrorCode::AuthenticationInProgress));
        return;
    }
    _didAuthenticate = true;
    _shouldShowWelcomeBanner = true;
    _arenetAuthenticating = false;
    _authenticatingCurrentAccount = false;
    tellScreens(LDSignInEvent::CountReset);
    startSilentSignIn(std::move(handler));
}

void LDLocalPlayer::startSilentSignIn(ErrorHandler handler) {
    _authenticating = true;
    _authenticationCompletionHandler = std::move(handler);
    auto request = make<LDAuthenticatePlayerRequest>();
    _authenticateRequest = request;
    WeakRef<LDAuthenticatePlayerRequest> weakRequest = request;
    auto me = self<LDLocalPlayer>();
    request->setCompletionBlock([me, weakRequest](const Ref<LDResponse>& answer) {
        if (auto sent = weakRequest.lock())
            me->silentSignInAnswered(sent, answer->error);
    });
    request->send();
}

void LDLocalPlayer::silentSignInAnswered(const Ref<LDAuthenticatePlayerRequest>& request, const Ref<SysError>& error) {
    _authenticateError = error;
    if (!error) {
        _authenticateAlertDictionary = request->alertDictionary;
        if (_authenticateAlertDictionary)
            askUser(Question::ServiceMessage, nullptr, true);
        else
            finishSignIn(nullptr);
    } else if (isNotConnected(error)) {
        finishSignIn(error);
    } else if (isLibraryError(error, LDErrorCode::GameUnrecognized)) {
        askUser(Question::GameUnrecognized, error, true);
    } else if (isLibraryError(error, LDErrorCode::NotAuthenticated) ||
               isLibraryError(error, LDErrorCode::InvalidCredentials)) {
        if (request->loginDisabled)
            endSignIn(userErrorForCodeUnderlyingError(LDErrorCode::Cancelled), true, true);
        else if (screensHandleUnderlyingError(error))
            ; // a screen or an alert of the service's status now asks
        else if (_enteringForeground && _authenticateWasCancelled)
            endSignIn(_authenticateError, true, true);
        else
            askUser(Question::SignInOrCreate, error, true);
    } else if (!_enteringForeground && !_authenticated) {
        askUser(Question::ConnectionFailed, error, true);
    } else {
        endSignIn(error, true, true);
    }
    if (_authenticateRequest == request)
        _authenticateRequest = nullptr;
}

void LDLocalPlayer::authenticateRequestCompletedWithError(const Ref<LDAuthenticatePlayerRequest>& request,
                                                          const Ref<SysError>& error) {
    _authenticateError = error;
    if (!error) {
        tellScreens(LDSignInEvent::LoginAnswered);
        _authenticateAlertDictionary = request ? request->alertDictionary : std::nullopt;
        if (_authenticateAlertDictionary && !_arenetAuthenticating)
            askUser(Question::ServiceMessage, nullptr, false);
        else
            finishAuthenticationWithError(nullptr);
    } else if (isNotConnected(error)) {
        tellScreens(LDSignInEvent::LoginAnswered);
        finishAuthenticationWithError(error);
    } else if (isLibraryError(error, LDErrorCode::GameUnrecognized)) {
        askUser(Question::GameUnrecognized, error, false);
    } else if (isLibraryError(error, LDErrorCode::NotAuthenticated)) {
        if (screensHandleUnderlyingError(error))
            return;
        if (request && request->alertDictionary) {
            auto show = LDSignInQuestions::current().showAlertWithDictionary;
            if (!show || !show(*request->alertDictionary))
                askUser(Question::LoginFailed, error, false);
        } else if (_arenetAuthenticating) {
            finishAuthenticationWithError(error);
        } else {
            askUser(Question::LoginFailed, error, false);
        }
    } else if (isLibraryError(error, LDErrorCode::InvalidCredentials)) {
        auto failed = LDSignInQuestions::current().loginFailedForUsername;
        if (!failed || !failed(request ? request->username : std::nullopt))
            askUser(Question::LoginFailed, error, false);
    } else {
        askUser(Question::LoginFailed, error, false);
    }
}

void LDLocalPlayer::askUser(LDSignInQuestion question, const Ref<SysError>& error, bool silentSignIn) {
    if (auto ask = LDSignInQuestions::current().ask; ask && ask(question))
        return;
    // Nothing can ask: the question ends the sign-in as leaving it unanswered would, so that no
    // sign-in hangs.
    LD_LOG(LDLogBitDefault, "sign-in: no way to ask the user (alert %d), ending the sign-in",
           static_cast<int>(question));
    if (question == Question::ServiceMessage)
        endSignIn(error, false, silentSignIn);
    else if (question == Question::ServiceDisabled)
        endSignIn(userErrorForCodeUnderlyingError(LDErrorCode::Cancelled), true, silentSignIn);
    else
        endSignIn(error, true, silentSignIn);
}

void LDLocalPlayer::endSignIn(const Ref<SysError>& error, bool abort, bool silentSignIn) {
    if (abort)
        tellScreens(LDSignInEvent::Aborted);
    if (abort && !_authenticated)
        setAuthenticated(false);
    // The silent sign-in is the game's: it never ends through a password check's web handler.
    if (silentSignIn)
        finishSignIn(error);
    else
        finishAuthenticationWithError(error);
}

void LDLocalPlayer::finishAuthenticationWithError(const Ref<SysError>& error) {
    if (_webAuthenticationCompletionHandler) {
        // A password check for a web screen: only its own handler learns the outcome.
        _authenticatingCurrentAccount = false;
        callOnMain(std::exchange(_webAuthenticationCompletionHandler, nullptr), error);
        return;
    }
    finishSignIn(error);
}

void LDLocalPlayer::finishSignIn(const Ref<SysError>& error) {
    _authenticating = false;
    _enteringForeground = false;
    if (!error && _authenticated)
        _authenticateWasCancelled = false;
    if (_authenticated)
        showWelcomeBanner();
    const bool accountFlow = _arenetAuthenticating;
    auto lookForInvite = [accountFlow] {
        if (accountFlow)
            return;
        if (auto look = LDMultiplayerLink::current().lookForInvite)
            look();
    };
    if (_authenticationCompletionHandler) {
        ErrorHandler handler = _authenticationCompletionHandler;
        SysQueue::main()->async([handler, error, lookForInvite] {
            handler(error);
            lookForInvite();
        });
        if (accountFlow || !SysDeviceFacts::current().isLinkedOnOrAfter(9))
            _authenticationCompletionHandler = nullptr;
    } else {
        lookForInvite();
    }
}

void LDLocalPlayer::abortAuthenticationWithError(const Ref<SysError>& error) {
    endSignIn(error, true, false);
}

void LDLocalPlayer::cancelAuthentication() {
    abortAuthenticationWithError(userErrorForCodeUnderlyingError(LDErrorCode::Cancelled));
}

void LDLocalPlayer::userCancelledAuthentication() {
    auto request = make<LDUserCancelledAuthenticateRequest>();
    auto me = self<LDLocalPlayer>();
    WeakRef<LDUserCancelledAuthenticateRequest> weakRequest = request;
    request->setCompletionBlock([me, weakRequest](const Ref<LDResponse>&) {
        me->_authenticateWasCancelled = true;
        auto sent = weakRequest.lock();
        if (sent && sent->loginDisabled)
            me->askUser(Question::ServiceDisabled, nullptr, false);
        else
            me->cancelAuthentication();
    });
    request->send();
}

void LDLocalPlayer::abandonRunningSignIn() {
    if (!_authenticating)
        return;
    tellScreens(LDSignInEvent::Abandoned);
    if (auto request = std::move(_authenticateRequest)) {
        _authenticateRequest = nullptr;
        request->setCompletionBlock(nullptr);
        request->cancel();
    }
}

void LDLocalPlayer::applicationWillEnterForeground() {
    // The service's own flows, and a password check waiting for the user, are not interrupted.
    if (!_didAuthenticate || _arenetAuthenticating || _webAuthenticationCompletionHandler)
        return;
    abandonRunningSignIn();
    auto me = self<LDLocalPlayer>();
    SysQueue::main()->after(1.0, [me] {
        // A sign-in may have begun during the wait (the game's own, or an earlier repeat): it is
        // abandoned too, so that only one runs.
        me->abandonRunningSignIn();
        me->_authenticating = false;
        me->_enteringForeground = true;
        me->authenticateWithCompletionHandler(me->_authenticationCompletionHandler);
    });
}

void LDLocalPlayer::showWelcomeBanner() {
    if (!_shouldShowWelcomeBanner)
        return;
    std::string title = SysFormat(LDLocalizedString("WELCOME_BACK_PLAYER_NAME_MESSAGE_FORMAT"), alias());
    Ref<LDGame> game = LDGame::currentGame();
    std::optional<std::string> message;
    if (game && game->isSandboxed())
        message = LDLocalizedString("XXX_SANDBOX_XXX");
    LDNotificationBanners::showBanner(std::move(title), std::move(message));
}

void LDLocalPlayer::authenticateWithoutLoginWithCompletionHandler(ErrorHandler handler) {
    _authenticating = true;
    _arenetAuthenticating = true;
    auto request = make<LDAuthenticatePlayerRequest>();
    _authenticateRequest = request;
    auto me = self<LDLocalPlayer>();
    WeakRef<LDAuthenticatePlayerRequest> weakRequest = request;
    request->setCompletionBlock([me, weakRequest, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        me->_authenticating = false;
        if (handler)
            handler(answer->error);
        if (me->_authenticateRequest == weakRequest.lock())
            me->_authenticateRequest = nullptr;
    });
    request->send();
}

void LDLocalPlayer::authenticateExistingAccountPasswordCompletionHandler(const std::string& accountName,
                                                                         const std::string& password,
                                                                         ErrorHandler handler) {
    _authenticating = true;
    _arenetAuthenticating = true;
    _authenticationCompletionHandler = std::move(handler);
    sendCredentials(accountName, password, false);
}

void LDLocalPlayer::authenticateExistingAccountWithCompletionHandler(ErrorHandler handler) {
    _authenticating = true;
    _arenetAuthenticating = true;
    _authenticatingCurrentAccount = false;
    _authenticationCompletionHandler = std::move(handler);
    askUser(Question::LoginWithAccountName, userErrorForCodeUnderlyingError(LDErrorCode::Cancelled), false);
}

void LDLocalPlayer::authenticateCurrentAccountForWebViewWithCompletionHandler(ErrorHandler handler) {
    // The game's sign-in state is left as it is: only the web handler hears how the check ends.
    _authenticatingCurrentAccount = true;
    _webAuthenticationCompletionHandler = std::move(handler);
    tellScreens(LDSignInEvent::CountReset);
    askUser(Question::LoginForCurrentAccount, userErrorForCodeUnderlyingError(LDErrorCode::Cancelled), false);
}

void LDLocalPlayer::authenticateCurrentAccountWithCompletionHandler(ErrorHandler handler) {
    _authenticating = true;
    _arenetAuthenticating = true;
    _authenticatingCurrentAccount = true;
    _authenticationCompletionHandler = std::move(handler);
    tellScreens(LDSignInEvent::CountReset);
    askUser(Question::LoginForCurrentAccount, userErrorForCodeUnderlyingError(LDErrorCode::Cancelled), false);
}

void LDLocalPlayer::authorizeExistingAccountWithCompletionHandler(ErrorHandler handler) {
    _authenticating = true;
    _authenticationCompletionHandler = std::move(handler);
    askUser(Question::AuthorizeAccountScreen, userErrorForCodeUnderlyingError(LDErrorCode::Cancelled), false);
}

void LDLocalPlayer::changePasswordForExistingAccountWithCompletionHandler(ErrorHandler handler) {
    _authenticating = true;
    _authenticationCompletionHandler = std::move(handler);
    askUser(Question::ChangePasswordScreen, userErrorForCodeUnderlyingError(LDErrorCode::Cancelled), false);
}

void LDLocalPlayer::authenticateWithUsernamePassword(const std::string& username, const std::string& password) {
    // A password check for a web screen only validates: it must not switch accounts.
    sendCredentials(username, password, bool(_webAuthenticationCompletionHandler));
}

void LDLocalPlayer::sendCredentials(const std::string& username, const std::string& password,
                                    bool validatePasswordOnly) {
    auto request = make<LDAuthenticatePlayerRequest>();
    request->username = username;
    request->password = password;
    request->validatePasswordOnly = validatePasswordOnly;
    _authenticateRequest = request;
    auto me = self<LDLocalPlayer>();
    WeakRef<LDAuthenticatePlayerRequest> weakRequest = request;
    request->setCompletionBlock([me, weakRequest](const Ref<LDResponse>& answer) {
        auto sent = weakRequest.lock();
        me->authenticateRequestCompletedWithError(sent, answer->error);
        if (me->_authenticateRequest == sent)
            me->_authenticateRequest = nullptr;
    });
    request->send();
}

void LDLocalPlayer::retrySignIn() {
    _authenticating = false;
    authenticateWithCompletionHandler(_authenticationCompletionHandler);
}

void LDLocalPlayer::resetSignInForTesting() {
    if (auto request = std::exchange(_authenticateRequest, nullptr)) {
        request->setCompletionBlock(nullptr);
        request->cancel();
    }
    _authenticating = false;
    _shouldShowWelcomeBanner = false;
    _didAuthenticate = false;
    _arenetAuthenticating = false;
    _authenticateWasCancelled = false;
    _enteringForeground = false;
    _authenticatingCurrentAccount = false;
    _authenticationCompletionHandler = nullptr;
    _webAuthenticationCompletionHandler = nullptr;
    _authenticateAlertDictionary.reset();
    _authenticateError = nullptr;
    _acceptedInvite = nullptr;
    _friendRequests.reset();
    _pendingFriendRequest = nullptr;
}

void LDLocalPlayer::signOutWithCompletionHandler(ErrorHandler handler) {
    auto request = make<LDSignOutPlayerRequest>();
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (handler)
            handler(answer->error);
    });
    request->send();
}

} // namespace ludora
