// The account screen: the page's final command in each mode, and leaving without success.

#include "ludora/screens/account/LDAccountViewController.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDAuthenticateResponse.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/requests/LDAccountCreatedRequest.h"
#include "ludora/players/requests/LDAccountEditedRequest.h"
#include "ludora/players/requests/LDUserCancelledAuthenticateRequest.h"

namespace ludora {

Ref<LDAccountViewController> LDAccountViewController::createWithSettings(const LDAccountScreenSettings& settings) {
    auto screen = make<LDAccountViewController>();
    screen->setMode(settings.mode);
    screen->setUrl(settings.url);
    if (settings.playerID)
        screen->setPlayerID(settings.playerID);
    screen->setAuthToken(settings.authToken);
    screen->setAccountName(settings.accountName);
    screen->setPushToken(settings.pushToken);
    return screen;
}

void LDAccountViewController::setMode(LDAccountScreenMode mode) {
    _mode = mode;
    setDismissOnAuthenticate(mode != LDAccountScreenMode::edit);
}

void LDAccountViewController::viewWillAppear(bool animated) {
    LDServerWebViewController::viewWillAppear(animated);
    navigationItem()->setTitle(LDLocalizedString("ACCOUNT_TITLE"));
    navigationItem()->setLeftBarButtonItem(makeCancelItem());
    loadURL(_url);
}

bool LDAccountViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    return SysScreen::isPad() || orientation == SysInterfaceOrientation::portrait;
}

void LDAccountViewController::processLudoraURLComponents(const std::vector<std::string>& components) {
    setStatus(-1);
    LDServerWebViewController::processLudoraURLComponents(components);
    if (status() != 0)
        return;
    bool finished = true, changed = false;
    auto take = [&changed](std::optional<std::string>& field, const std::string& value) {
        if (field != value)
            changed = true;
        field = value;
    };
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const std::string& key = components[i];
        if (key == "status") {
            ++i;
            continue;
        }
        bool known = key == "player-id" || key == "auth-token" || key == "vantor-id" || key == "alias" ||
                     key == "firstName" || key == "lastName" || key == "finished";
        if (!known)
            continue;
        std::optional<std::string> value = decodeDashEncodedString(components[++i]);
        if (!value)
            continue;
        if (key == "player-id")
            setPlayerID(*value);
        else if (key == "auth-token")
            setAuthToken(*value);
        else if (key == "vantor-id")
            take(_accountName, *value);
        else if (key == "alias")
            take(_alias, *value);
        else if (key == "firstName")
            take(_firstName, *value);
        else if (key == "lastName")
            take(_lastName, *value);
        else
            finished = *value != "no";
    }
    if (playerID() && authToken() && inSignIn())
        sendAccountCreated(finished);
    else if (changed && _mode == LDAccountScreenMode::edit)
        sendAccountEdited();
    else
        finish();
}

void LDAccountViewController::sendAccountCreated(bool finished) {
    auto request = make<LDAccountCreatedRequest>();
    request->playerID = playerID();
    request->authToken = authToken();
    request->accountName = _accountName;
    request->alias = _alias;
    request->authenticateFinished = finished;
    Ref<LDAccountViewController> screen = me();
    request->setCompletionBlock([screen, finished](const Ref<LDResponse>& answer) {
        Ref<SysError> error = answer ? answer->error : nullptr;
        if (error)
            LD_LOG(LDLogBitError, "account screen: the new account was not taken: %@", error->description());
        if (!finished)
            return;
        if (answer && !error) {
            if (auto record = answer->result.object<LDPlayerInternal>()) {
                Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
                player->setInternalWithFriends(record, record->friends);
                player->setAuthenticated(true);
                player->postChangeNotification();
            }
        }
        screen->finish();
    });
    request->send();
}

void LDAccountViewController::sendAccountEdited() {
    auto request = make<LDAccountEditedRequest>();
    request->alias = _alias;
    request->accountName = _accountName;
    request->firstName = _firstName;
    request->lastName = _lastName;
    Ref<LDAccountViewController> screen = me();
    request->setCompletionBlock([screen](const Ref<LDResponse>&) { screen->finish(); });
    request->send();
}

void LDAccountViewController::finish() {
    // Cancel stands in the bar, outside the view that stops taking touches: a second press during
    // the sign-out must not start another.
    if (_signingOut)
        return;
    if (status() == 0 || _mode == LDAccountScreenMode::edit) {
        LDServerWebViewController::finish();
        return;
    }
    _signingOut = true;
    view()->setUserInteractionEnabled(false);
    Ref<LDAccountViewController> screen = me();
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    if (_mode == LDAccountScreenMode::authorize && player->isQuelboAccount()) {
        auto request = make<LDUserCancelledAuthenticateRequest>();
        request->loginDisabled = true;
        request->setCompletionBlock([screen](const Ref<LDResponse>&) {
            LDLocalPlayer::localPlayer()->signOutWithCompletionHandler([screen](const Ref<SysError>&) {
                // Signing out resets the record, and with it the flag.
                LDLocalPlayer::localPlayer()->setQuelboAccount(true);
                screen->finishAfterSignOut();
            });
        });
        request->send();
        return;
    }
    player->signOutWithCompletionHandler([screen](const Ref<SysError>&) { screen->finishAfterSignOut(); });
}

void LDAccountViewController::finishAfterSignOut() {
    LDServerWebViewController::finish();
    view()->setUserInteractionEnabled(true);
}

} // namespace ludora
