// The login alert against the real daemon and service: a wrong password first, Return to move
// and to submit, Cancel, and a return to the foreground while an alert is up. The device runs in a
// process of its own (this program again, with one disabled test).

#include "players/support/LDServiceScene.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/account/LDLoginAlertView.h"
#include "ludora/screens/account/LDSignInAlerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

class SceneDevice {
public:
    SceneDevice() {
        sceneBecomeGame();
        LDSignInAlerts::install();
    }

    /// Runs the main queue (and the clock, a little) until `done` or 30 s.
    bool runUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            SysMainQueue::runUntil(done, std::chrono::milliseconds(50));
            driver.advance(0.05);
        }
        return true;
    }
    Ref<SysAlertView> top() const {
        auto shown = SysButtonPanel::shownPanels();
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<SysAlertView>(shown.back());
    }
    bool alertUp(LDSignInAlertTag tag) {
        return runUntil([&] { return top() && top()->tag() == int(tag); });
    }
    int shown() const { return int(SysButtonPanel::shownPanels().size()); }
    bool press(int index) {
        bool pressed = driver.pressAlertButton(index);
        driver.advance(1);
        return pressed;
    }

    SysUIDriver driver;
};

struct Outcome {
    int calls = 0;
    Ref<SysError> error;
};

TEST(LDSignInAlertsDevice, DISABLED_SignsInThroughTheLoginAlertAndCancels) {
    SceneDevice device;
    auto player = LDLocalPlayer::localPlayer();
    auto outcome = std::make_shared<Outcome>();
    auto hear = [outcome](const Ref<SysError>& error) {
        ++outcome->calls;
        outcome->error = error;
    };
    player->authenticateWithCompletionHandler(hear);
    ASSERT_TRUE(device.alertUp(LDSignInAlertTag::SignInOrCreate)) << "a fresh device asks";
    ASSERT_TRUE(device.press(1)); // use an existing account
    ASSERT_TRUE(device.alertUp(LDSignInAlertTag::LoginWithAccountName));
    auto login = std::dynamic_pointer_cast<LDLoginAlertView>(device.top());
    ASSERT_TRUE(login);
    ASSERT_EQ(device.driver.window()->firstResponder(), login->textFieldAtIndex(0)) << "no name known yet";
    ASSERT_TRUE(device.driver.type("ann@example.org"));
    ASSERT_TRUE(device.driver.pressKey(SysKeyCode::returnKey));
    ASSERT_EQ(device.driver.window()->firstResponder(), login->textFieldAtIndex(1)) << "Return moves on";
    ASSERT_TRUE(device.driver.type("not the password"));
    ASSERT_TRUE(device.driver.pressKey(SysKeyCode::returnKey));
    ASSERT_TRUE(device.alertUp(LDSignInAlertTag::PasswordIncorrect));
    ASSERT_TRUE(device.press(1)); // Retry
    ASSERT_TRUE(device.alertUp(LDSignInAlertTag::LoginWithAccountName));
    ASSERT_EQ(device.top(), login);
    EXPECT_EQ(login->username(), "ann@example.org");
    EXPECT_EQ(login->password().value_or(""), "");
    login->textFieldAtIndex(1)->becomeFirstResponder();
    ASSERT_TRUE(device.driver.type(scenePassword));
    ASSERT_TRUE(device.driver.pressKey(SysKeyCode::returnKey));
    ASSERT_TRUE(device.runUntil([&] { return outcome->calls == 1; }));
    EXPECT_FALSE(outcome->error) << outcome->error->description();
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_EQ(device.shown(), 0);

    // Signed out, the next sign-in asks again; back from the background, one fresh alert asks.
    bool signedOut = false;
    player->signOutWithCompletionHandler([&](const Ref<SysError>&) { signedOut = true; });
    ASSERT_TRUE(device.runUntil([&] { return signedOut; }));
    outcome->calls = 0;
    player->authenticateWithCompletionHandler(hear);
    ASSERT_TRUE(device.alertUp(LDSignInAlertTag::SignInOrCreate));
    auto before = device.top();
    SysNotificationCenter::defaultCenter().post(SysApplicationWillEnterForegroundNotification);
    ASSERT_TRUE(device.runUntil([&] { return !before->isVisible(); }));
    ASSERT_TRUE(device.alertUp(LDSignInAlertTag::SignInOrCreate));
    EXPECT_NE(device.top(), before);
    EXPECT_EQ(device.shown(), 1) << "exactly one alert after the return";
    ASSERT_TRUE(device.press(0)); // Cancel
    ASSERT_TRUE(device.runUntil([&] {
        if (device.top() && device.top()->tag() == int(LDSignInAlertTag::ServiceDisabled))
            device.press(0); // arenad may turn the prompts off at once
        return outcome->calls > 0;
    }));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->code(), static_cast<std::int64_t>(LDErrorCode::Cancelled));
    std::ofstream(std::string(variable("LUDORA_TEST_SHARED")) + "/ran") << "yes";
}

TEST(LDSignInAlertsScene, TheLoginAlertSignsInAfterAWrongPasswordAndCancelGivesError2) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadGame(R"({"bundle-id": "org.example.tiles", "name": "Tiles"})"), 0);
    ASSERT_EQ(scene.addAccount("ann@example.org", "Ann"), 0);
    scene.startService();
    auto environment = scene.environment("device", "ann@example.org", {});
    runDeviceTest("LDSignInAlertsDevice.DISABLED_SignsInThroughTheLoginAlertAndCancels", environment);
    EXPECT_TRUE(scene.left("ran")) << "the device's test ran to its end";
}

} // namespace
