#pragma once

#include "ludora/screens/account/LDServerWebViewController.h"
#include "ludora/screens/account/LDSignInAlerts.h"

#include <optional>
#include <string>

namespace ludora {

/// The screen on which the player creates an account, signs in to one the service asked about,
/// changes the password or edits the account's details. The page's final "ludora" command tells
/// arenad about the account (created, which signs the local player in; or edited); leaving the
/// page without success in the sign-in's modes signs the local player out.
class LDAccountViewController : public LDServerWebViewController {
public:
    LDAccountViewController() = default;
    /// A screen for the sign-in's settings: mode, page, account, token and push token.
    static Ref<LDAccountViewController> createWithSettings(const LDAccountScreenSettings& settings);

    const std::optional<std::string>& url() const { return _url; }
    void setUrl(std::optional<std::string> url) { _url = std::move(url); }
    const std::optional<std::string>& accountName() const { return _accountName; }
    void setAccountName(std::optional<std::string> name) { _accountName = std::move(name); }
    const std::optional<std::string>& alias() const { return _alias; }
    void setAlias(std::optional<std::string> alias) { _alias = std::move(alias); }
    const std::optional<std::string>& firstName() const { return _firstName; }
    void setFirstName(std::optional<std::string> name) { _firstName = std::move(name); }
    const std::optional<std::string>& lastName() const { return _lastName; }
    void setLastName(std::optional<std::string> name) { _lastName = std::move(name); }
    LDAccountScreenMode mode() const { return _mode; }
    /// Also marks every mode but editing as one that ends with the sign-in.
    void setMode(LDAccountScreenMode mode);

    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;
    /// Signs the local player out first when it leaves a sign-in without success. Once that has
    /// begun, further calls do nothing.
    void finish() override;
    void processLudoraURLComponents(const std::vector<std::string>& components) override;

    bool isSigningOut() const { return _signingOut; }

private:
    Ref<LDAccountViewController> me() { return self<LDAccountViewController>(); }
    bool inSignIn() const { return _mode != LDAccountScreenMode::edit; }
    void sendAccountCreated(bool finished);
    void sendAccountEdited();
    void finishAfterSignOut();

    std::optional<std::string> _url;
    std::optional<std::string> _accountName;
    std::optional<std::string> _alias;
    LDAccountScreenMode _mode = LDAccountScreenMode::setup;
    std::optional<std::string> _firstName;
    std::optional<std::string> _lastName;
    bool _signingOut = false;
};

} // namespace ludora
