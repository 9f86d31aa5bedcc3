// The account pages in the real browser, against the real daemon and service: a new account made on
// the set-up page over the running game, then a restart that signs in silently; and the edit page
// with a token that has expired, a nickname typed into the screen's prompt and a photo framed in the
// picker, which a second device then sees. Each device runs in a process of its own (this program
// again, with one disabled test). Skipped where no browser is installed.

#include "players/support/LDServiceScene.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysPhotoLibrary.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysImagePickerController.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/host/web/SysWebView.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/requests/LDAccountURLRequest.h"
#include "ludora/screens/LDScreens.h"
#include "ludora/screens/account/LDAccountViewController.h"
#include "ludora/screens/account/LDLoginAlertView.h"
#include "ludora/screens/account/LDPhotoPicker.h"
#include "ludora/screens/account/LDServerWebViewController.h"
#include "ludora/screens/account/LDSignInAlerts.h"
#include "ludora/screens/banners/LDNotificationBannerView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

const char* const newAlias = "Ann \"the\": first";

/// One device: its own folder, the library's screens, a game whose window has a root screen.
class SceneDevice {
public:
    SceneDevice() {
        sceneBecomeGame();
        LDScreens::install();
        game->view()->setBackgroundColor(SysColor::colorWithRGBA(0.15, 0.35, 0.2, 1));
        driver.window()->setRootViewController(game);
        driver.runMainQueue();
    }
    ~SceneDevice() {
        // The pages end before the window does, and with them the browser.
        driver.window()->setRootViewController(nullptr);
        driver.runMainQueue();
    }

    /// Runs the main queue (and the clock, a little) until `done` or `seconds`.
    bool runUntil(const std::function<bool()>& done, int seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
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
    bool alertUp(int tag) {
        return runUntil([&] { return top() && top()->tag() == tag && top()->isVisible(); });
    }
    bool press(int index) {
        bool pressed = driver.pressAlertButton(index);
        driver.advance(1);
        return pressed;
    }
    /// Replaces the text of the alert's field by typing, as a player does.
    bool typeInto(const Ref<SysTextField>& field, const std::string& text) {
        field->setText("");
        field->becomeFirstResponder();
        return driver.type(text);
    }

    /// The account screen on top of whatever the window shows, or none.
    Ref<LDAccountViewController> accountScreen() const {
        Ref<SysViewController> shown = driver.window()->rootViewController();
        while (shown && shown->presentedViewController())
            shown = shown->presentedViewController();
        if (auto navigation = std::dynamic_pointer_cast<SysNavigationController>(shown))
            shown = navigation->topViewController();
        return std::dynamic_pointer_cast<LDAccountViewController>(shown);
    }
    /// Waits for the screen's page of `path` to stand loaded, with no alert over it; a load after
    /// `after` when one is given.
    bool pageShown(const Ref<LDServerWebViewController>& screen, const std::string& path,
                   const Ref<SysMutableURLRequest>& after = nullptr) {
        return runUntil([&] {
            const Ref<SysWebView>& page = screen->webView();
            const Ref<SysMutableURLRequest>& loaded = screen->previousRequest();
            return page && !page->isLoading() && page->pagePicture() && !page->isHidden() &&
                   SysButtonPanel::shownPanels().empty() && loaded && loaded != after &&
                   loaded->url().find(path) != std::string::npos;
        });
    }
    /// Lets the screencast deliver a frame of what the page shows now, then saves the window.
    void snap(const Ref<LDServerWebViewController>& screen, const std::string& name) {
        Ref<SysImage> before = screen->webView()->pagePicture();
        runUntil([&] { return screen->webView()->pagePicture() != before; }, 3);
        driver.savePNG(fs::path(LUDORA_BUILD_BINARY_DIR) / name);
    }

    /// Saves the game's window with the banner window over it, as a game draws them.
    void saveWithBanners(const std::string& name) {
        driver.render();
        Ref<SysWindow> banners = LDNotificationBannerView::bannerWindow();
        if (!banners || !driver.window()->buffer())
            return;
        banners->render();
        Ref<DwImage> shown = driver.window()->buffer()->makeImage();
        DwRect all{0, 0, double(shown->pixelWidth()), double(shown->pixelHeight())};
        auto context = DwContext::createBitmap(all.size, 1);
        context->drawImage(shown, all);
        if (banners->buffer())
            context->drawImage(banners->buffer()->makeImage(), all);
        std::ofstream(fs::path(LUDORA_BUILD_BINARY_DIR) / name, std::ios::binary) << context->makeImage()->pngData();
    }

    SysUIDriver driver;
    Ref<SysViewController> game = make<SysViewController>();
};

struct Outcome {
    int calls = 0;
    Ref<SysError> error;
};

std::function<void(const Ref<SysError>&)> recordInto(const std::shared_ptr<Outcome>& outcome) {
    return [outcome](const Ref<SysError>& error) {
        ++outcome->calls;
        outcome->error = error;
    };
}

void markRan(const char* step) {
    std::ofstream(std::string(variable("LUDORA_TEST_SHARED")) + "/" + step) << "yes";
}

TEST(LDAccountWebDevice, DISABLED_CreatesAnAccountOnTheSetUpPage) {
    SceneDevice device;
    auto player = LDLocalPlayer::localPlayer();
    auto outcome = std::make_shared<Outcome>();
    player->authenticateWithCompletionHandler(recordInto(outcome));
    ASSERT_TRUE(device.alertUp(int(LDSignInAlertTag::SignInOrCreate))) << "a fresh device asks";
    ASSERT_TRUE(device.press(2)); // create a new account
    Ref<LDAccountViewController> screen;
    ASSERT_TRUE(device.runUntil([&] { return (screen = device.accountScreen()) != nullptr; }));
    EXPECT_NE(device.driver.window()->rootViewController(), device.game) << "the screen stands over the game";
    ASSERT_TRUE(device.pageShown(screen, "/account/setup")) << "the set-up page loads in the browser";
    device.snap(screen, "account-scene-setup.png");

    // The player fills the form in by typing into the page, moving on with Tab, and sends it with
    // Return. A touch on the page's text first gives the page the keys; the first field then takes
    // them once a picture shows it focused.
    const Ref<SysWebView>& page = screen->webView();
    ASSERT_TRUE(device.driver.tapAt(page->convertPointToView({160, 100}, nullptr)));
    Ref<SysImage> unfocused = page->pagePicture();
    page->evaluateScript("document.getElementById('email').focus();");
    ASSERT_TRUE(device.runUntil([&] { return page->pagePicture() != unfocused; }));
    for (const std::string& text : {std::string("ann@example.org"), std::string("Ann"), std::string(scenePassword)}) {
        ASSERT_TRUE(device.driver.type(text));
        ASSERT_TRUE(device.driver.pressKey(SysKeyCode::tab));
    }
    ASSERT_TRUE(device.driver.type(scenePassword));
    device.snap(screen, "account-scene-filled.png");
    ASSERT_TRUE(device.driver.pressKey(SysKeyCode::returnKey));

    ASSERT_TRUE(device.runUntil([&] { return outcome->calls > 0; }, 60)) << "the sign-in ends";
    EXPECT_FALSE(outcome->error) << outcome->error->description();
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_EQ(player->alias().value_or(""), "Ann");
    EXPECT_EQ(device.driver.window()->rootViewController(), device.game) << "the window has its own root back";
    EXPECT_FALSE(device.game->presentedViewController());
    ASSERT_TRUE(device.runUntil([] {
        auto window = LDNotificationBannerView::bannerWindow();
        return window && !window->subviews().empty();
    })) << "the welcome banner comes";
    Ref<SysView> banner = LDNotificationBannerView::bannerWindow()->subviews().front();
    ASSERT_TRUE(device.runUntil([&] { return banner->frame().minY() >= 0; })) << "and slides in";
    device.driver.advance(0.4);
    device.saveWithBanners("account-scene-welcome.png");
    markRan("created");
}

TEST(LDAccountWebDevice, DISABLED_SignsInSilentlyAfterARestart) {
    SceneDevice device;
    auto player = LDLocalPlayer::localPlayer();
    auto outcome = std::make_shared<Outcome>();
    bool asked = false;
    player->authenticateWithCompletionHandler(recordInto(outcome));
    ASSERT_TRUE(device.runUntil([&] {
        asked = asked || !SysButtonPanel::shownPanels().empty() || device.accountScreen();
        return outcome->calls > 0;
    }));
    EXPECT_FALSE(asked) << "nothing asks the player";
    EXPECT_FALSE(outcome->error) << outcome->error->description();
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_EQ(player->alias().value_or(""), "Ann");
    markRan("restarted");
}

/// Red on the left half, green on the right.
Ref<SysImage> halves(int width, int height) {
    auto context = DwContext::createBitmap({double(width), double(height)}, 1);
    context->setFillColor(DwColor::rgba(1, 0, 0));
    context->fillRect({0, 0, width / 2.0, double(height)});
    context->setFillColor(DwColor::rgba(0, 1, 0));
    context->fillRect({width / 2.0, 0, width / 2.0, double(height)});
    return SysImage::imageWithDwImage(context->makeImage(), SysImageOrientation::up);
}

/// The service's token of this device stops counting: the account is disabled for a moment.
void expireTheTokens() {
    std::string data = variable("LUDORA_TEST_SERVICE_DATA");
    for (const char* state : {"disabled", "active"})
        ASSERT_EQ(
            runTool({sceneBinaries + "arenet", "--data", data, "accounts", "set-state", "ann@example.org", state}), 0);
}

TEST(LDAccountWebDevice, DISABLED_EditsTheAccountAfterThePasswordIsAskedAgain) {
    SceneDevice device;
    auto player = LDLocalPlayer::localPlayer();
    auto signedIn = std::make_shared<Outcome>();
    player->authenticateExistingAccountPasswordCompletionHandler("ann@example.org", scenePassword,
                                                                 recordInto(signedIn));
    ASSERT_TRUE(device.runUntil([&] { return signedIn->calls > 0; }));
    ASSERT_FALSE(signedIn->error) << signedIn->error->description();
    expireTheTokens();

    // The game opens the edit page as the library's screens do, over its own screen.
    Ref<LDAccountURLResponse> addresses;
    auto request = make<LDAccountURLRequest>();
    request->setCompletionBlock(
        [&](const Ref<LDResponse>& answer) { addresses = std::dynamic_pointer_cast<LDAccountURLResponse>(answer); });
    request->send();
    ASSERT_TRUE(device.runUntil([&] { return addresses != nullptr; }));
    ASSERT_TRUE(addresses->editURL);
    LDAccountScreenSettings settings;
    settings.mode = LDAccountScreenMode::edit;
    settings.url = addresses->editURL;
    settings.playerID = addresses->playerID;
    settings.authToken = addresses->authToken;
    settings.pushToken = addresses->pushToken;
    auto screen = LDAccountViewController::createWithSettings(settings);
    bool closed = false;
    screen->setCompletionHandler([&] {
        closed = true;
        device.game->dismissViewControllerAnimatedCompletion(false);
    });
    device.game->presentViewControllerAnimatedCompletion(make<SysNavigationController>(screen), false);

    // The stale token: the page asks for the password, and then comes back.
    ASSERT_TRUE(device.alertUp(int(LDSignInAlertTag::LoginForCurrentAccount))) << "the password is asked for";
    auto login = std::dynamic_pointer_cast<LDLoginAlertView>(device.top());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->username(), "ann@example.org");
    Ref<SysMutableURLRequest> refused = screen->previousRequest();
    ASSERT_TRUE(refused);
    login->textFieldAtIndex(login->passwordFieldIndex())->becomeFirstResponder();
    ASSERT_TRUE(device.driver.type(scenePassword));
    ASSERT_TRUE(device.driver.pressKey(SysKeyCode::returnKey));
    ASSERT_TRUE(device.pageShown(screen, "/account/edit", refused)) << "the edit page comes back";
    EXPECT_NE(screen->authToken(), refused->valueForHTTPHeaderField("x-ld-auth-token")) << "with a new token";
    EXPECT_FALSE(closed);
    device.snap(screen, "account-scene-edit.png");

    // A photo, framed: the picture moved right under the square, so that the square holds more red.
    std::ofstream(SysPhotoLibrary::folder() / "halves.png", std::ios::binary) << halves(400, 300)->pngData();
    screen->webView()->evaluateScript("document.querySelector('a[href=\"photo:\"]').click();");
    ASSERT_TRUE(device.runUntil([&] { return screen->photoPicker() && device.top(); }));
    ASSERT_TRUE(device.press(0)) << "the first photo is explained";
    ASSERT_TRUE(device.runUntil([&] { return screen->photoPicker() && screen->photoPicker()->imagePicker(); }));
    ASSERT_TRUE(device.runUntil([&] { return device.driver.find("halves.png") != nullptr; }));
    device.driver.advance(1); // the picker has slid in
    device.driver.tap(device.driver.find("halves.png"));
    device.driver.advance(1);
    ASSERT_TRUE(device.driver.find("Choose"));
    DwPoint middle = device.driver.screenCenter(device.driver.window());
    ASSERT_TRUE(device.driver.drag(middle, {middle.x + 60, middle.y}));
    device.driver.advance(0.5);
    Ref<SysMutableURLRequest> beforePhoto = screen->previousRequest();
    device.driver.tap(device.driver.find("Choose"));
    ASSERT_TRUE(device.runUntil([&] { return !screen->photoPicker(); }, 60)) << "the photo is uploaded";
    ASSERT_TRUE(device.pageShown(screen, "/account/edit", beforePhoto)) << "on a handset the page loads again";
    ASSERT_TRUE(device.runUntil([&] { return !screen->presentedViewController(); })) << "the picker has gone";
    device.driver.advance(1);
    EXPECT_FALSE(closed);

    // The nickname, typed into the screen's prompt with a quote and a colon in it.
    screen->webView()->evaluateScript("document.getElementById('change-alias').click();");
    ASSERT_TRUE(device.alertUp(int(LDServerWebAlertTag::prompt)));
    Ref<SysAlertView> prompt = device.top();
    ASSERT_TRUE(prompt->textFieldAtIndex(0));
    EXPECT_EQ(prompt->textFieldAtIndex(0)->text().value_or(""), "Ann");
    ASSERT_TRUE(device.typeInto(prompt->textFieldAtIndex(0), newAlias));
    device.driver.advance(0.5); // faded in
    device.driver.savePNG(fs::path(LUDORA_BUILD_BINARY_DIR) / "account-scene-prompt.png");
    ASSERT_TRUE(device.press(1));
    ASSERT_TRUE(device.runUntil([&] { return closed; }, 60)) << "the stored change closes the screen";
    EXPECT_EQ(player->alias().value_or(""), newAlias);
    markRan("edited");
}

TEST(LDAccountWebDevice, DISABLED_ASecondDeviceShowsTheNewNicknameAndPhoto) {
    SceneDevice device;
    auto player = LDLocalPlayer::localPlayer();
    auto signedIn = std::make_shared<Outcome>();
    player->authenticateExistingAccountPasswordCompletionHandler("ann@example.org", scenePassword,
                                                                 recordInto(signedIn));
    ASSERT_TRUE(device.runUntil([&] { return signedIn->calls > 0; }));
    ASSERT_FALSE(signedIn->error) << signedIn->error->description();
    EXPECT_EQ(player->alias().value_or(""), newAlias);
    ASSERT_TRUE(player->hasPhoto());
    Ref<SysImage> photo;
    bool loaded = false;
    player->loadPhotoForSizeWithCompletionHandler(LDPhotoSizeNormal,
                                                  [&](const Ref<SysImage>& image, const Ref<SysError>&) {
                                                      photo = image;
                                                      loaded = true;
                                                  });
    ASSERT_TRUE(device.runUntil([&] { return loaded; }));
    ASSERT_TRUE(photo);
    Ref<DwImage> pixels = photo->dwImage();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->pixelWidth(), pixels->pixelHeight()) << "the framed square";
    // The square held more of the red half than of the green one.
    DwColor left = pixels->pixelAt(pixels->pixelWidth() / 10, pixels->pixelHeight() / 2);
    DwColor twoThirds = pixels->pixelAt(pixels->pixelWidth() * 6 / 10, pixels->pixelHeight() / 2);
    EXPECT_GT(left.red, 0.8);
    EXPECT_GT(twoThirds.red, 0.8) << "the square was moved towards the red half";
    DwColor right = pixels->pixelAt(pixels->pixelWidth() * 9 / 10, pixels->pixelHeight() / 2);
    EXPECT_GT(right.green, 0.8);
    markRan("seen");
}

class LDAccountWebScene : public ::testing::Test, protected SceneFolder {
protected:
    void SetUp() override {
        if (!SysWebBrowser::executable())
            GTEST_SKIP() << "no browser installed (the chromium package)";
        ASSERT_EQ(loadGame(R"({"bundle-id": "org.example.tiles", "name": "Tiles"})"), 0);
    }
    /// The environment of a device of its own, named `name`.
    std::vector<std::string> device(const std::string& name) {
        if (!service)
            startService();
        return environment(name, {"LUDORA_TEST_SERVICE_DATA=" + data});
    }
    bool ran(const char* step) const { return left(step); }
};

TEST_F(LDAccountWebScene, ANewAccountMadeOverTheGameSignsInSilentlyAfterARestart) {
    auto phone = device("phone");
    runDeviceTest("LDAccountWebDevice.DISABLED_CreatesAnAccountOnTheSetUpPage", phone);
    ASSERT_TRUE(ran("created")) << "the device's test ran to its end";
    stopDaemon(phone);
    runDeviceTest("LDAccountWebDevice.DISABLED_SignsInSilentlyAfterARestart", phone);
    EXPECT_TRUE(ran("restarted"));
}

TEST_F(LDAccountWebScene, TheEditPageAsksForThePasswordAndASecondDeviceSeesTheChanges) {
    ASSERT_EQ(addAccount("ann@example.org", "Ann"), 0);
    runDeviceTest("LDAccountWebDevice.DISABLED_EditsTheAccountAfterThePasswordIsAskedAgain", device("phone"));
    ASSERT_TRUE(ran("edited")) << "the device's test ran to its end";
    runDeviceTest("LDAccountWebDevice.DISABLED_ASecondDeviceShowsTheNewNicknameAndPhoto", device("tablet"));
    EXPECT_TRUE(ran("seen"));
}

} // namespace
