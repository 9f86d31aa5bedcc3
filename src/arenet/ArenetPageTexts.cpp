/*
 * Turns a page text's enum value into the English wording that the account pages show. The wording
 * sits in one constant table, and a single function searches it; nothing here changes at run time,
 * so calls need no lock. A new text needs both an enumerator in the header and a row here. The
 * build does not tie the two together, and a value without a row comes out as an empty string.
 */
#include "ArenetPageTexts.h"

#include <utility>

namespace ludora::arenet {

namespace {

using enum ArenetPageText;

// Rows are found by key, not by position, so their order has no effect; if a key stood twice, the
// first row would win. Limits in the wording, such as 8 characters for a password or 64 for a
// nickname, are plain text that this table does not enforce, so keep them in step with the form
// checks. Neighbouring literals join without a gap, which is why "your " ends in a space before
// "device.".
constexpr std::pair<ArenetPageText, const char*> texts[] = {
    {SetupTitle, "Create your account"},
    {SetupIntro, "One account for all your games: friends, scores and matches."},
    {EmailLabel, "E-mail address"},
    {AliasLabel, "Nickname"},
    {PasswordLabel, "Password"},
    {PasswordAgainLabel, "Password again"},
    {FirstNameLabel, "First name (optional)"},
    {LastNameLabel, "Last name (optional)"},
    {SetupButton, "Create Account"},
    {TermsLink, "Terms of service"},

    {AuthorizeTitle, "Welcome back"},
    {AuthorizeIntro, "Before you play, please confirm that this account is yours and that you accept the terms."},
    {AuthorizeButton, "Confirm"},

    {PasswordTitle, "Change your password"},
    {PasswordIntro, "Choose a new password for your account."},
    {AccountNameLabel, "Account"},
    {OldPasswordLabel, "Current password"},
    {NewPasswordLabel, "New password"},
    {PasswordButton, "Change Password"},

    {EditTitle, "Your account"},
    {EditIntro, "This is how other players see you."},
    {ChangePhotoLink, "Change Photo"},
    {ChangeAliasLink, "Change Nickname"},
    {AliasPromptTitle, "Your new nickname"},
    {CancelButton, "Cancel"},
    {SaveButton, "Save"},

    {ReportTitle, "Report a problem"},
    {ReportIntro, "Tell us what happened with this player. We read every report."},
    {ReportReasonLabel, "What is wrong?"},
    {ReportReasonCheating, "Cheating"},
    {ReportReasonName, "Offensive nickname or photo"},
    {ReportReasonMessages, "Offensive messages"},
    {ReportReasonOther, "Something else"},
    {ReportCommentLabel, "Anything to add? (optional)"},
    {ReportButton, "Send Report"},

    {ImportTitle, "Find your friends"},
    {ImportIntro, "We can look for friends among the e-mail addresses in your contacts."},
    {ImportPrivacy, "Only scrambled fingerprints of the addresses are sent; the addresses themselves never leave your "
                    "device."},
    {ImportRestricted, "Adding friends is turned off on this device."},
    {ImportYesButton, "Find My Friends"},
    {ImportNoButton, "Not Now"},
    {OKButton, "OK"},

    {TermsTitle, "Terms of service"},
    {TermsBody, "Play fair, be kind to other players and keep your password to yourself. We keep your account details "
                "only to run the service, and you can ask us to remove them at any time."},

    {ErrorEmail, "Please enter a valid e-mail address."},
    {ErrorEmailTaken, "This address already has an account."},
    {ErrorAlias, "Please choose a nickname of 1 to 64 characters."},
    {ErrorAliasTaken, "This nickname is taken. Please try another."},
    {ErrorPasswordShort, "Your password needs at least 8 characters."},
    {ErrorPasswordsDiffer, "The two passwords are not the same."},
    {ErrorWrongPassword, "That password is not right."},
    {ErrorTooManyTries, "Too many tries. Please wait a little and try again."},
    {ErrorNameTooLong, "Please keep this under 64 characters."},
    {ErrorReason, "Please choose what is wrong."},
    {ErrorCommentTooLong, "Please keep this under 1000 characters."},
    {ErrorUnknownPlayer, "We could not find this player."},
    {ErrorAccountLocked, "This account cannot be changed now."},

    {OtherOriginTitle, "Not sent"},
    {OtherOriginBody, "This form came from another site, so nothing was changed."},
    {SignInAgain, "Please sign in again."},
    {Done, "Done."},
    {NotFound, "There is no such page."},
};

} // namespace

// The result points to a string literal: it is never null, stays valid for the whole run and is
// not the caller's to free.
const char* ArenetPageTextOf(ArenetPageText text) {
    for (const auto& [key, value] : texts)
        if (key == text)
            return value;
    // Reached only for a value that has no row. An empty string, unlike null, can still be made
    // into a std::string.
    return "";
}

} // namespace ludora::arenet
