#pragma once

// Every text that the account pages show, in one table, so that the wording
// stays plain and alike across them.

namespace ludora::arenet {

enum class ArenetPageText {
    // set-up
    SetupTitle,
    SetupIntro,
    EmailLabel,
    AliasLabel,
    PasswordLabel,
    PasswordAgainLabel,
    FirstNameLabel,
    LastNameLabel,
    SetupButton,
    TermsLink,
    // authorise
    AuthorizeTitle,
    AuthorizeIntro,
    AuthorizeButton,
    // password
    PasswordTitle,
    PasswordIntro,
    AccountNameLabel,
    OldPasswordLabel,
    NewPasswordLabel,
    PasswordButton,
    // edit
    EditTitle,
    EditIntro,
    ChangePhotoLink,
    ChangeAliasLink,
    AliasPromptTitle,
    CancelButton,
    SaveButton,
    // report
    ReportTitle,
    ReportIntro,
    ReportReasonLabel,
    ReportReasonCheating,
    ReportReasonName,
    ReportReasonMessages,
    ReportReasonOther,
    ReportCommentLabel,
    ReportButton,
    // import friends
    ImportTitle,
    ImportIntro,
    ImportPrivacy,
    ImportRestricted,
    ImportYesButton,
    ImportNoButton,
    OKButton,
    // terms
    TermsTitle,
    TermsBody,
    // form errors
    ErrorEmail,
    ErrorEmailTaken,
    ErrorAlias,
    ErrorAliasTaken,
    ErrorPasswordShort,
    ErrorPasswordsDiffer,
    ErrorWrongPassword,
    ErrorTooManyTries,
    ErrorNameTooLong,
    ErrorReason,
    ErrorCommentTooLong,
    ErrorUnknownPlayer,
    ErrorAccountLocked,
    // whole pages
    OtherOriginTitle,
    OtherOriginBody,
    SignInAgain,
    Done,
    NotFound,
};

/// The page text, in English.
const char* ArenetPageTextOf(ArenetPageText text);

} // namespace ludora::arenet
