// The account pages: set-up, authorising, the password and editing.

#include "ArenetPageCall.h"
#include "ArenetService.h"

namespace ludora::arenet {

namespace {

using Html = ArenetPageText;
namespace H = ArenetPageHtml;

// Both password limits count bytes, not characters, since they are compared with
// std::string::size().
constexpr std::size_t shortestPassword = 8;
constexpr std::size_t longestPassword = 1024;
// The same bound of 64 bytes is enforced again in ArenetAccounts::create and setAlias, which
// throw. If this one alone were raised, a longer alias would pass the form and then fail on
// storing.
constexpr std::size_t longestName = 64;

// Walks the text one sequence at a time: the lead byte gives the length, the following bytes give
// six bits each, and the finished code point is checked for range. Empty text is valid.
bool isUTF8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits choose the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no case, gets 0 and is refused.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // Strips the length marker from the lead byte. For C3 A9 the mask is 0x7f >> 2 = 0x1f,
        // which leaves 3; the loop then makes 3 << 6 | 0x29 = 0xE9.
        std::uint32_t point = length == 1 ? c : c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3f);
        }
        static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses a code point written longer than needed, beyond Unicode's end, or in the
        // surrogate range. C0 AF, for example, decodes to 0x2F, which is below the 0x80 that two
        // bytes must reach.
        if (point < least[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// A name that other players read: valid UTF-8, no control characters.
bool isShownName(std::string_view text) {
    // Once the text is known to be UTF-8, single bytes can be tested: every byte of a longer
    // sequence is 0x80 or above, so none is mistaken for an ASCII control. Empty text passes, so
    // callers that need a name must test for it.
    if (!isUTF8(text))
        return false;
    for (unsigned char c : text)
        if (c < ' ' || c == 0x7f)
            return false;
    return true;
}

// Checks only the form of the alias. Whether another account has it needs the database, so the
// callers look that up afterwards.
std::optional<Html> aliasProblem(const std::string& alias) {
    if (alias.empty() || alias.size() > longestName || !isShownName(alias))
        return Html::ErrorAlias;
    return std::nullopt;
}

// First and last names are optional, so empty passes here. The one error stands for bad UTF-8 and
// control characters as well as for excess length.
std::optional<Html> nameProblem(const std::string& name) {
    if (name.size() > longestName || !isShownName(name))
        return Html::ErrorNameTooLong;
    return std::nullopt;
}

// Length is checked before equality, so a short password that also differs from its repeat reports
// only the length. Callers use the returned value to pick the field that shows the message; a
// password over the upper limit gets the same error as a short one.
std::optional<Html> newPasswordProblem(const std::string& password, const std::string& again) {
    if (password.size() < shortestPassword || password.size() > longestPassword)
        return Html::ErrorPasswordShort;
    if (password != again)
        return Html::ErrorPasswordsDiffer;
    return std::nullopt;
}

// A blank field becomes no value, so sending the form with an emptied name clears the stored one.
std::optional<std::string> optionalName(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    return name;
}

// A refused form is drawn through here too, so it also goes out with status 200; the errors are
// only in the body.
ArenetPageReply page(Html title, const std::string& body) {
    return {200, H::document(title, body)};
}

ArenetPageReply commands(std::vector<ArenetPageCommand> list) {
    return {200, H::commandPage(Html::Done, list)};
}

// The command that hands a signed-in account to the screen, which then tells arenad about it.
ArenetPageCommand signedIn(const ArenetAccount& account, const std::string& token) {
    // With an empty token the auth-token value is left out instead of being sent blank.
    ArenetPageCommand command("ludora");
    command.status(0).value("player-id", account.playerID);
    if (!token.empty())
        command.value("auth-token", token);
    command.userValue("vantor-id", account.name).userValue("alias", account.alias);
    return command;
}

// Set-up --------------------------------------------------------------------------------------------------------

struct SetupForm {
    // Keep this order: setupPosted fills the four strings by position. The passwords are not kept
    // here, so a form shown again has to have them typed anew.
    std::string email, alias, first, last;
    std::optional<Html> emailError, aliasError, passwordError, againError, firstError, lastError;
};

// Draws both the first, empty form and a refused one; the only difference is what the form holds.
ArenetPageReply setupForm(const ArenetPageCall& call, const SetupForm& form) {
    std::string body = H::paragraph(Html::SetupIntro);
    std::string fields =
        H::field({"email", Html::EmailLabel, "email", form.email, form.emailError, "email"}) +
        H::field({"alias", Html::AliasLabel, "text", form.alias, form.aliasError, "nickname"}) +
        H::field({"password", Html::PasswordLabel, "password", "", form.passwordError, "new-password"}) +
        H::field({"password-again", Html::PasswordAgainLabel, "password", "", form.againError, "new-password"}) +
        H::field({"first-name", Html::FirstNameLabel, "text", form.first, form.firstError, "given-name"}) +
        H::field({"last-name", Html::LastNameLabel, "text", form.last, form.lastError, "family-name"}) +
        H::button(Html::SetupButton);
    body += H::form(fields);
    body += "<div class=\"links\">" + H::externalLink(ArenetTermsURL(call), Html::TermsLink) + "</div>";
    return page(Html::SetupTitle, body);
}

// Checks run from cheap to costly: the form of each field, then the lookups under the lock, then
// the slow hash without it. All field errors are collected before answering, so the player sees
// them together.
ArenetPageReply setupPosted(ArenetPageCall& call) {
    SetupForm form{call.posted("email"), call.posted("alias"), call.posted("first-name"), call.posted("last-name")};
    std::string password = call.posted("password");
    // isEmailAddress looks at structure and ASCII controls only and lets any byte from 0x80 up
    // pass, so the encoding is checked separately.
    if (!ArenetAccounts::isEmailAddress(form.email) || !isUTF8(form.email))
        form.emailError = Html::ErrorEmail;
    form.aliasError = aliasProblem(form.alias);
    // The conditional yields the chosen field itself, so the error lands beside the repeat when
    // the two differ and beside the password otherwise.
    if (auto problem = newPasswordProblem(password, call.posted("password-again")))
        (*problem == Html::ErrorPasswordsDiffer ? form.againError : form.passwordError) = problem;
    form.firstError = nameProblem(form.first);
    form.lastError = nameProblem(form.last);
    ArenetDatabase& database = call.service.database();
    // Called with the database's lock held.
    auto noteTaken = [&] {
        // Looks up only what has no error yet, so an earlier message is not replaced. An address
        // counts as taken when it is an account's name or any account's verified address.
        if (!form.emailError &&
            (ArenetAccounts::byName(database, form.email) || ArenetAccounts::byVerifiedEmail(database, form.email)))
            form.emailError = Html::ErrorEmailTaken;
        if (!form.aliasError && ArenetAccounts::byAlias(database, form.alias))
            form.aliasError = Html::ErrorAliasTaken;
    };
    auto wrong = [&] {
        return form.emailError || form.aliasError || form.passwordError || form.againError || form.firstError ||
               form.lastError;
    };
    {
        // The block ends the lock before the password is hashed below.
        std::lock_guard guard(database.lock());
        noteTaken();
    }
    if (wrong())
        return setupForm(call, form);
    // Slow on purpose, so not under the database's lock; the names are checked again when the account is made.
    std::string hash = ArenetAccounts::hashPassword(password, call.service.options().passwordCost);
    // This second lock lasts to the end of the function, so the account, its names and its first
    // token are made without another request coming between.
    std::lock_guard guard(database.lock());
    std::optional<ArenetAccount> account;
    try {
        account = ArenetAccounts::create(database, form.email, hash, form.alias);
    } catch (const std::invalid_argument&) {
        // Taken in the meantime by another set-up.
        noteTaken();
        // The form must come back with at least one error. If the lookups find nothing to explain
        // the refusal, the address gets the message.
        if (!wrong())
            form.emailError = Html::ErrorEmailTaken;
        return setupForm(call, form);
    }
    // create stores no names, so they need their own update. The account value read before it does
    // not carry them, which is harmless as signedIn sends neither.
    if (!form.first.empty() || !form.last.empty())
        ArenetAccounts::setNames(database, account->id, optionalName(form.first), optionalName(form.last));
    std::string token = ArenetAccounts::issueToken(database, account->id, call.now);
    return commands({signedIn(*account, token)});
}

// Authorising ---------------------------------------------------------------------------------------------------

ArenetPageReply authorizeForm(const ArenetPageCall& call) {
    // The account is dereferenced unchecked, so this page may be reached only with one set in the
    // call. Of the answer, ArenetAuthorizePage reads only "agree", the button's value; the account
    // shown is never taken from the posted fields.
    const ArenetAccount& account = *call.account;
    std::string body = H::paragraph(Html::AuthorizeIntro);
    std::string fields = H::field({"vantor-id", Html::AccountNameLabel, "text", account.name, {}, "off", true}) +
                         H::field({"alias", Html::AliasLabel, "text", account.alias, {}, "off", true}) +
                         H::button(Html::AuthorizeButton, "agree", "yes");
    body += H::form(fields);
    body += "<div class=\"links\">" + H::externalLink(ArenetTermsURL(call), Html::TermsLink) + "</div>";
    return page(Html::AuthorizeTitle, body);
}

// Password ------------------------------------------------------------------------------------------------------

struct PasswordForm {
    // passwordForm and passwordPosted set this first member by position. As in set-up, the typed
    // passwords are not kept for redrawing.
    std::string accountName;
    std::optional<Html> nameError, oldError, newError, againError;
};

ArenetPageReply passwordForm(const PasswordForm& form) {
    std::string fields =
        H::field({"vantor-id", Html::AccountNameLabel, "email", form.accountName, form.nameError, "username"}) +
        H::field({"old-password", Html::OldPasswordLabel, "password", "", form.oldError, "current-password"}) +
        H::field({"password", Html::NewPasswordLabel, "password", "", form.newError, "new-password"}) +
        H::field({"password-again", Html::PasswordAgainLabel, "password", "", form.againError, "new-password"}) +
        H::button(Html::PasswordButton);
    return page(Html::PasswordTitle, H::paragraph(Html::PasswordIntro) + H::form(fields));
}

// Needs no signed-in account: the posted name and old password prove who is asking. This lets a
// player in whose account is waiting for a new password.
ArenetPageReply passwordPosted(ArenetPageCall& call) {
    ArenetService& service = call.service;
    ArenetDatabase& database = service.database();
    PasswordForm form{call.posted("vantor-id")};
    std::string old = call.posted("old-password");
    std::string password = call.posted("password");
    if (auto problem = newPasswordProblem(password, call.posted("password-again")))
        (*problem == Html::ErrorPasswordsDiffer ? form.againError : form.newError) = problem;
    // 254 is the longest address isEmailAddress accepts, so a longer name cannot belong to an
    // account made by create. Other malformed names simply find no account below.
    if (form.accountName.empty() || form.accountName.size() > 254)
        form.nameError = Html::ErrorEmail;
    // These pages never set a password above this limit, so a longer one is refused without the
    // cost of hashing it.
    if (old.empty() || old.size() > longestPassword)
        form.oldError = Html::ErrorWrongPassword;
    if (form.nameError || form.oldError || form.newError || form.againError)
        return passwordForm(form);
    // The old password is checked as a sign-in checks it: slowed down after misses, the same cost when the
    // name is unknown.
    if (service.throttle().waitFor(form.accountName, call.now) > 0) {
        form.oldError = Html::ErrorTooManyTries;
        return passwordForm(form);
    }
    std::optional<ArenetAccount> account;
    std::optional<std::string> hash;
    {
        // Only the reads are under the lock. The hash is copied out so that the slow check below
        // does not hold up other requests.
        std::lock_guard guard(database.lock());
        account = ArenetAccounts::byName(database, form.accountName);
        if (!account)
            account = ArenetAccounts::byVerifiedEmail(database, form.accountName);
        if (account)
            hash = ArenetAccounts::passwordHash(database, account->id);
    }
    // Made once, on the first request that gets this far, and kept until the process ends. It uses
    // the configured cost, so checking against it takes about as long as checking a real hash.
    static const std::string* decoy =
        new std::string(ArenetAccounts::hashPassword("decoy", service.options().passwordCost));
    if (!ArenetAccounts::verifyPassword(old, hash ? *hash : *decoy) || !hash) {
        service.throttle().failed(form.accountName, call.now);
        form.oldError = Html::ErrorWrongPassword;
        return passwordForm(form);
    }
    service.throttle().succeeded(form.accountName);
    // The state is looked at only after the password has proved right, so a wrong password never
    // reveals that an account is locked.
    if (account->state == ArenetAccountState::Disabled || account->state == ArenetAccountState::Blocked) {
        form.nameError = Html::ErrorAccountLocked;
        return passwordForm(form);
    }
    std::string newHash = ArenetAccounts::hashPassword(password, service.options().passwordCost);
    std::lock_guard guard(database.lock());
    // Hash, state and tokens change in one transaction. issueToken has to come after revokeAll,
    // which would otherwise delete the new token too.
    std::string token = database.transaction([&] {
        ArenetAccounts::setPasswordHash(database, account->id, newHash);
        // Whoever held a token with the old password holds none now; this device gets the only new one.
        ArenetAccounts::revokeAll(database, account->id);
        // The new password meets this state's demand, so the account becomes active. Other states
        // stay: an account in Authorize still has to go through that page.
        if (account->state == ArenetAccountState::ChangePassword) {
            ArenetAccounts::setState(database, account->id, ArenetAccountState::Active);
            account->state = ArenetAccountState::Active;
        }
        return ArenetAccounts::issueToken(database, account->id, call.now);
    });
    return commands({signedIn(*account, token)});
}

// Editing -------------------------------------------------------------------------------------------------------

struct EditForm {
    // Keep this order: editPosted and ArenetEditPage both fill the three strings by position.
    std::string alias, first, last;
    std::optional<Html> aliasError, firstError, lastError;
};

ArenetPageReply editForm(const ArenetPageCall& call, const EditForm& form) {
    std::string fields =
        H::field({"vantor-id", Html::AccountNameLabel, "email", call.account->name, {}, "off", true}) +
        H::field({"alias", Html::AliasLabel, "text", form.alias, form.aliasError, "nickname"}) +
        H::field({"first-name", Html::FirstNameLabel, "text", form.first, form.firstError, "given-name"}) +
        H::field({"last-name", Html::LastNameLabel, "text", form.last, form.lastError, "family-name"}) +
        H::button(Html::SaveButton);
    // The nickname can also be typed into the screen's own prompt: its answer fills the field and
    // sends the form, so it is checked and stored like one typed here.
    ArenetPageCommand prompt("prompt");
    // The two callback names must match the functions in the script below, and ldNewAlias finds
    // its field by the id "alias".
    prompt.value("title", ArenetPageTextOf(Html::AliasPromptTitle))
        .userValue("initialValue", form.alias)
        .value("okButton", ArenetPageTextOf(Html::SaveButton))
        .value("cancelButton", ArenetPageTextOf(Html::CancelButton))
        .value("autoCorrect", "off")
        .value("okCallback", "ldNewAlias")
        .value("cancelCallback", "ldKeepAlias");
    // The prompt's text goes into an href attribute, so it is escaped there; it contains the
    // player's alias. Cancelling calls ldKeepAlias, which leaves the form as it was.
    std::string body = H::paragraph(Html::EditIntro) + "<a class=\"button quiet\" href=\"photo:\">" +
                       H::text(Html::ChangePhotoLink) + "</a><a class=\"button quiet\" id=\"change-alias\" href=\"" +
                       H::escape(prompt.text()) + "\">" + H::text(Html::ChangeAliasLink) + "</a>" + H::form(fields) +
                       "<script>function ldNewAlias(alias){if(typeof alias!=='string')return;"
                       "var field=document.getElementById('alias');field.value=alias;field.form.submit();}"
                       "function ldKeepAlias(){}</script>";
    return page(Html::EditTitle, body);
}

ArenetPageReply editPosted(ArenetPageCall& call) {
    EditForm form{call.posted("alias"), call.posted("first-name"), call.posted("last-name")};
    form.aliasError = aliasProblem(form.alias);
    form.firstError = nameProblem(form.first);
    form.lastError = nameProblem(form.last);
    ArenetDatabase& database = call.service.database();
    // Held from the lookup through the update, so no other request can take the alias in between
    // and make setAlias throw.
    std::lock_guard guard(database.lock());
    // Finding the player's own account is no conflict: saving with the alias unchanged must work.
    if (!form.aliasError)
        if (auto holder = ArenetAccounts::byAlias(database, form.alias); holder && holder->id != call.account->id)
            form.aliasError = Html::ErrorAliasTaken;
    if (form.aliasError || form.firstError || form.lastError)
        return editForm(call, form);
    // Alias and names are stored together or not at all. Blank names are stored as null here but
    // sent to the screen as empty strings.
    database.transaction([&] {
        ArenetAccounts::setAlias(database, call.account->id, form.alias);
        ArenetAccounts::setNames(database, call.account->id, optionalName(form.first), optionalName(form.last));
    });
    // Stored: the screen passes the details on to the device, which keeps them for signing in offline.
    return commands({ArenetPageCommand("ludora")
                         .status(0)
                         .userValue("alias", form.alias)
                         .userValue("firstName", form.first)
                         .userValue("lastName", form.last)});
}

} // namespace

ArenetPageReply ArenetSetupPage(ArenetPageCall& call) {
    if (call.isPost())
        return setupPosted(call);
    // A player identifier that the device still names belongs to nobody here: the page makes a new account.
    SetupForm form;
    form.email = call.queried("email");
    return setupForm(call, form);
}

ArenetPageReply ArenetAuthorizePage(ArenetPageCall& call) {
    // A plain visit, or a post without the agreement, changes nothing and shows the form.
    if (!call.isPost() || call.posted("agree") != "yes")
        return authorizeForm(call);
    ArenetDatabase& database = call.service.database();
    {
        std::lock_guard guard(database.lock());
        // Only an account that waits for authorising is changed. Posting twice, or posting from
        // another state, leaves the state alone and still gets the success command.
        if (call.account->state == ArenetAccountState::Authorize) {
            ArenetAccounts::setState(database, call.account->id, ArenetAccountState::Active);
            call.account->state = ArenetAccountState::Active;
        }
    }
    // The screen keeps the identifier and token it was given.
    ArenetPageCommand command("ludora");
    command.status(0).userValue("vantor-id", call.account->name).userValue("alias", call.account->alias);
    return commands({command});
}

ArenetPageReply ArenetPasswordPage(ArenetPageCall& call) {
    if (call.isPost())
        return passwordPosted(call);
    // The link's query key is vantorId, while the form posts the same value as vantor-id.
    return passwordForm({call.queried("vantorId")});
}

ArenetPageReply ArenetEditPage(ArenetPageCall& call) {
    if (call.isPost())
        return editPosted(call);
    // A first visit starts from the stored details, with missing names shown as blank fields.
    const ArenetAccount& account = *call.account;
    return editForm(call, {account.alias, account.firstName.value_or(""), account.lastName.value_or("")});
}

ArenetPageReply ArenetTermsPage(ArenetPageCall&) {
    return page(Html::TermsTitle, H::paragraph(Html::TermsBody));
}

} // namespace ludora::arenet
