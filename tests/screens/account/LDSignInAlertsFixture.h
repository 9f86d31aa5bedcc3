#pragma once

// The sign-in's alerts over a headless handset, a local player whose daemon answers as the test
// says, and the alerts registered as the player's way of asking.

#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/screens/account/LDLoginAlertView.h"
#include "ludora/screens/account/LDSignInAlerts.h"

namespace ludora {

class LDSignInAlertsFixture : public LDLocalPlayerFixture {
protected:
    void SetUp() override {
        LDLocalPlayerFixture::SetUp();
        driver = std::make_unique<SysUIDriver>();
        LDSignInAlerts::install();
        LDGame::currentGame()->setSandboxed(false);
    }
    void TearDown() override {
        // Whatever a test left asking ends here, so that the next one starts signed out.
        auto player = LDLocalPlayer::localPlayer();
        if (player->isSigningIn() || player->hasWebAuthenticationHandler())
            player->cancelAuthentication();
        driver->runMainQueue();
        SysButtonPanel::removeAllPanelsWithoutNotice();
        LDSignInQuestions::setCurrent({});
        player->reset();
        player->setInternalWithFriends(LDPlayerInternal::internalRepresentation(), std::nullopt);
        driver.reset();
        LDLocalPlayerFixture::TearDown();
    }

    /// The alert on top, or none.
    Ref<SysAlertView> topAlert() const {
        auto shown = SysButtonPanel::shownPanels();
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<SysAlertView>(shown.back());
    }
    /// Runs the main queue until the alert on top has `tag`.
    bool alertUp(LDSignInAlertTag tag) {
        return LDRunMainUntil([&] {
            driver->runMainQueue();
            auto alert = topAlert();
            return alert && alert->tag() == int(tag);
        });
    }
    int shownAlerts() const { return int(SysButtonPanel::shownPanels().size()); }
    /// Presses a button of the alert on top by index and lets the answer run.
    void press(int index) {
        ASSERT_TRUE(driver->pressAlertButton(index));
        driver->advance(1);
        driver->runMainQueue();
    }
    /// Types the name and password into the login alert on top and presses OK.
    void logIn(const std::string& name, const std::string& password) {
        auto login = std::dynamic_pointer_cast<LDLoginAlertView>(topAlert());
        ASSERT_TRUE(login);
        if (login->passwordFieldIndex() == 1)
            login->textFieldAtIndex(0)->setText(name);
        login->setPassword(password);
        press(1);
    }
    static Ref<SysError> serviceStatus(std::int64_t code) {
        return userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated,
                                               serverErrorForCodeWithUserInfo(code, std::nullopt));
    }

    std::unique_ptr<SysUIDriver> driver;
};

} // namespace ludora
