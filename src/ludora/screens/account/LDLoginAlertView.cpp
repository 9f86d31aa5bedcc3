/*
 * Asks for a password and, when no fixed name was given, for an account name too. didConstruct
 * adds one or two text fields and records the password's position in _passwordFieldIndex. The
 * other methods depend on that index, both to find the password and to tell whether a name field
 * exists.
 */
#include "ludora/screens/account/LDLoginAlertView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

namespace {

std::optional<std::string> sandboxText() {
    Ref<LDGame> game = LDGame::currentGame();
    if (game && game->isSandboxed())
        return LDLocalizedString("XXX_SANDBOX_XXX");
    return std::nullopt;
}

// Joins the sandbox notice and the fixed name, one to a line, for the alert's message. With only
// one of them that one stands alone, and with neither the alert has no message.
std::optional<std::string> loginMessage(const std::optional<std::string>& username) {
    std::optional<std::string> sandbox = sandboxText();
    if (!username)
        return sandbox;
    if (sandbox)
        return *sandbox + "\n" + *username;
    return username;
}

void setPlainEntry(const Ref<SysTextField>& field) {
    field->setAutocapitalizationType(SysTextAutocapitalizationType::none);
    field->setAutocorrectionType(SysTextAutocorrectionType::no);
}

} // namespace

// The message is built from the name before the name is moved into _username, since the base class
// is initialized ahead of the members.
LDLoginAlertView::LDLoginAlertView(WeakRef<SysAlertViewDelegate> delegate,
                                   std::optional<std::string> uneditableUsername)
    : SysAlertView(LDLocalizedString("VANTOR_ID_PASSWORD"), loginMessage(uneditableUsername), std::move(delegate),
                   LDLocalizedString("CANCEL_BUTTON"), {LDLocalizedString("OK_BUTTON")})
    , _username(std::move(uneditableUsername)) {}

void LDLoginAlertView::didConstruct() {
    SysAlertView::didConstruct();
    auto me = std::dynamic_pointer_cast<LDLoginAlertView>(self<SysView>());
    // Fields are numbered in the order they are added, so the name must come before the password:
    // name 0 and password 1, or the password alone at 0.
    if (!_username) {
        std::optional<std::string> known;
        if (Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer())
            known = player->accountName();
        Ref<SysTextField> name = addTextFieldWithValueLabel(known, LDLocalizedString("USERNAME_PLACEHOLDER"));
        name->setKeyboardType(SysKeyboardType::emailAddress);
        setPlainEntry(name);
        name->setDelegate(me);
        _passwordFieldIndex = 1;
    }
    Ref<SysTextField> password = addTextFieldWithValueLabel(std::nullopt, LDLocalizedString("PASSWORD_PLACEHOLDER"));
    password->setSecureTextEntry(true);
    setPlainEntry(password);
    password->setReturnKeyType(SysReturnKeyType::done);
    password->setDelegate(me);
    setGroupsTextFields(true);
}

// An index other than 0 means that a name field stands before the password, and then its text
// counts rather than _username.
std::optional<std::string> LDLoginAlertView::username() const {
    if (_passwordFieldIndex != 0) {
        Ref<SysTextField> name = textFieldAtIndex(0);
        return name ? name->text() : std::nullopt;
    }
    return _username;
}

std::optional<std::string> LDLoginAlertView::password() const {
    Ref<SysTextField> field = textFieldAtIndex(_passwordFieldIndex);
    return field ? field->text() : std::nullopt;
}

void LDLoginAlertView::setPassword(std::optional<std::string> password) {
    if (Ref<SysTextField> field = textFieldAtIndex(_passwordFieldIndex))
        field->setText(std::move(password));
}

// OK is pressed by dismissing with its button index, so the alert's delegate sees the same index
// as for a tap.
bool LDLoginAlertView::textFieldShouldReturn(const Ref<SysTextField>& field) {
    Ref<SysTextField> password = textFieldAtIndex(_passwordFieldIndex);
    if (field == password)
        dismissWithClickedButtonIndexAnimated(firstOtherButtonIndex(), true);
    else if (password)
        password->becomeFirstResponder();
    return false;
}

void LDLoginAlertView::_updateFrameForDisplay() {
    SysAlertView::_updateFrameForDisplay();
    // A fixed name counts as known here as well. An empty or absent name leaves the focus alone,
    // so that the name can be typed first.
    std::optional<std::string> name = username();
    if (name && !name->empty())
        if (Ref<SysTextField> password = textFieldAtIndex(_passwordFieldIndex))
            password->becomeFirstResponder();
}

} // namespace ludora
