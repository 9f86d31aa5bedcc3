#pragma once

// The call from the local player up to the screens that put a sign-in's questions to
// the user (its alerts and account screens), the confirmation of a friend request, and the local
// player's few plain messages. The screens register it; until they do, nothing can be asked or
// shown, and a sign-in that would ask ends as if left unanswered.

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// What a sign-in may ask: the alerts by their tags, and the two account screens.
enum class LDSignInQuestion {
    SignInOrCreate = 101,
    LoginWithAccountName = 102,
    LoginFailed = 105,
    ConnectionFailed = 106,
    LoginForCurrentAccount = 107,
    GameUnrecognized = 112,
    ServiceDisabled = 113,
    ServiceMessage = 114,
    AuthorizeAccountScreen = 1001,
    ChangePasswordScreen = 1002,
};

/// What the sign-in tells the screens without asking anything.
enum class LDSignInEvent {
    /// A new sign-in or password check begins: the count of wrong passwords starts again.
    CountReset,
    /// A sign-in with credentials was answered (signed in, or not connected): the login alert goes
    /// and the count starts again.
    LoginAnswered,
    /// The sign-in is aborted: an alert on screen goes without answering, and the login alert with it.
    Aborted,
    /// The application returned to the foreground while signing in: alerts and screens go without
    /// ending the sign-in.
    Abandoned,
};

struct LDSignInQuestions {
    /// Shows the question and answers whether it is shown. A question that is shown answers later
    /// through the local player's steps of a sign-in (finish, abort, cancel, a new request).
    std::function<bool(LDSignInQuestion question)> ask;
    /// A wrong password for `username`: shows the alert that the count of wrong passwords calls
    /// for, and answers whether it is shown.
    std::function<bool(const std::optional<std::string>& username)> loginFailedForUsername;
    /// Turns the service's status behind a not-authenticated answer into a screen or an alert, and
    /// answers whether it did.
    std::function<bool(const Ref<SysError>& underlying)> handleUnderlyingAuthenticationError;
    /// Shows the service's own message about a failed login, and answers whether it is shown.
    std::function<bool(const SysDictionary& message)> showAlertWithDictionary;
    std::function<void(LDSignInEvent event)> tell;
    /// Asks whether to send the friend request to `destination`; the answer goes to
    /// `LDLocalPlayer::answerFriendRequestConfirmation` with `confirmation`. A newer confirmation
    /// takes the older one's alert away unanswered.
    std::function<void(std::uint64_t confirmation, const std::string& destination)> confirmFriendRequest;
    /// Tells the player that the device is a store's demonstration device, whose account cannot be used.
    std::function<void()> alertStoreDemoMode;
    /// Tells the player that the inviter withdrew the invite that the player accepted: an alert with
    /// `title` alone and an OK button, which answers nothing.
    std::function<void(const std::string& title)> alertInviteCancelled;

    /// The registered call (a copy; any thread).
    static LDSignInQuestions current();
    static void setCurrent(LDSignInQuestions questions);
};

} // namespace ludora
