#pragma once

// The call from the local player up to the screens that put a sign-in's questions to
// the user: its alerts and account screens. The screens register it; until they do,
// nothing can be asked, and a sign-in that would ask ends as if left unanswered.

#include <functional>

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

struct LDSignInQuestions {
    /// Shows the question and answers whether it is shown. A question that is shown answers later
    /// through the local player's steps of a sign-in (finish, abort, cancel, a new request).
    std::function<bool(LDSignInQuestion question)> ask;

    /// The registered call (a copy; any thread).
    static LDSignInQuestions current();
    static void setCurrent(LDSignInQuestions questions);
};

} // namespace ludora
