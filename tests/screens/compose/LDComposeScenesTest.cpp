// The friend-request composer against the real daemon and service: a request that fails because
// the service has gone and then because the device's daemon has gone, and one that reaches a friend.

#include "players/support/LDServiceScene.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

const char* const password = "a long password for tests";

bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        SysMainQueue::runUntil(done, std::chrono::milliseconds(50));
    }
    return true;
}

#define RUN_UNTIL(condition) ASSERT_TRUE(runUntil([&] { return bool(condition); })) << "not within 30 s: " #condition

Ref<SysError> signIn() {
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    auto main = SysBundle::mainBundle();
    main->setInfoDictionaryValue(SysBundleIdentifierKey, "org.example.fourinarow");
    main->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    Ref<SysError> outcome;
    bool done = false;
    LDLocalPlayer::localPlayer()->authenticateExistingAccountPasswordCompletionHandler(
        variable("LUDORA_TEST_ACCOUNT"), password, [&](const Ref<SysError>& error) {
            outcome = error;
            done = true;
        });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return outcome;
}

/// The device's daemon: the arenad process whose home is this device's folder.
pid_t deviceDaemon() {
    const std::string home = std::string("LUDORA_HOME=") + variable("LUDORA_TEST_DEVICE");
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code ignored;
        if (fs::read_symlink(entry.path() / "exe", ignored).filename() != "arenad")
            continue;
        std::ifstream in(entry.path() / "environ");
        std::string environment(std::istreambuf_iterator<char>(in), {});
        for (std::size_t at = 0; at < environment.size();) {
            std::size_t end = environment.find('\0', at);
            if (environment.compare(at, end - at, home) == 0)
                return std::stoi(name);
            at = end == std::string::npos ? environment.size() : end + 1;
        }
    }
    return 0;
}

struct Game : LDFriendRequestComposeViewControllerDelegate {
    int finished = 0;
    int cancelled = 0;
    void friendRequestComposeViewControllerDidFinish(const Ref<LDFriendRequestComposeViewController>&) override {
        ++finished;
    }
    bool friendRequestComposeViewControllerWasCancelled(const Ref<LDFriendRequestComposeViewController>&) override {
        ++cancelled;
        return true;
    }
};

/// A composer presented over a game's screen, and what the game and the notice center heard.
struct Composing {
    Composing() {
        composer->setComposeViewDelegate(game);
        composer->setMessage("Fancy a game?");
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(composer, false, nullptr);
        notice = SysNotificationCenter::defaultCenter().addObserver(LDSentFriendRequestNotificationName, nullptr,
                                                                    [this](const SysNotification&) { ++notices; });
    }
    Ref<LDComposeController> screen() const { return composer->composeController(); }
    Ref<LDComposeRecipientView> field() const { return screen()->recipientSelectionView()->toField(); }
    bool ready() {
        driver.advance(0.5);
        return !screen()->composeFieldsHidden();
    }
    /// Types a name; Return makes it a recipient, else it is still being typed.
    void type(const std::string& text, bool finish) {
        screen()->makeRecipientEntryViewActive();
        for (char c : text)
            driver.type(std::string(1, c));
        if (finish)
            driver.pressKey(SysKeyCode::returnKey);
        driver.advance(1);
    }
    std::vector<std::string> addresses() const {
        std::vector<std::string> result;
        for (const auto& recipient : field()->recipients())
            result.push_back(recipient->address());
        return result;
    }
    Ref<SysAlertView> alert() const {
        auto shown = SysButtonPanel::shownPanels();
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<SysAlertView>(shown.back());
    }
    void send() { screen()->navigationItem()->rightBarButtonItem()->sendAction(); }

    SysUIDriver driver;
    std::shared_ptr<Game> game = std::make_shared<Game>();
    Ref<SysViewController> root = make<SysViewController>();
    Ref<LDFriendRequestComposeViewController> composer = make<LDFriendRequestComposeViewController>();
    int notices = 0;
    SysSubscription notice;
};

} // namespace

TEST(LDComposeScenesDevice, DISABLED_SendFailsWithoutTheServiceAndWithoutTheDaemon) {
    ASSERT_FALSE(signIn());
    Composing composing;
    RUN_UNTIL(composing.ready());
    composing.type("Kim", true);
    composing.type("Lou", false);

    ::kill(std::atoi(variable("LUDORA_TEST_SERVICE_PID")), SIGKILL);
    composing.send();
    RUN_UNTIL(composing.alert());
    EXPECT_EQ(composing.addresses(), (std::vector<std::string>{"Kim", "Lou"})) << "the recipients stay";
    ASSERT_TRUE(composing.driver.pressAlertButton(0));
    composing.driver.advance(1);
    RUN_UNTIL(!composing.screen()->sending());

    pid_t daemon = deviceDaemon();
    ASSERT_GT(daemon, 0);
    ::kill(daemon, SIGKILL);
    composing.send();
    RUN_UNTIL(composing.alert());
    EXPECT_EQ(composing.addresses(), (std::vector<std::string>{"Kim", "Lou"}));
    EXPECT_EQ(composing.notices, 0) << "no sent notice";
    EXPECT_EQ(composing.game->finished, 0);
    EXPECT_TRUE(composing.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-scene-failed.png"));
    ASSERT_TRUE(composing.driver.pressAlertButton(0));
    composing.driver.advance(1);
    RUN_UNTIL(!composing.screen()->sending());
}

TEST(LDComposeScenesDevice, DISABLED_OnlyTheUnknownNicknameStaysAndTheCorrectedOneGoesOut) {
    ASSERT_FALSE(signIn());
    Composing composing;
    RUN_UNTIL(composing.ready());
    EXPECT_EQ(composing.screen()->messageEntryView()->text(), "Fancy a game?");
    composing.type("Kim", true);
    composing.type("Nobody Here", false);
    composing.send();
    RUN_UNTIL(composing.alert());
    EXPECT_EQ(composing.addresses(), std::vector<std::string>{"Nobody Here"});
    EXPECT_EQ(*composing.alert()->message(), LDLocalizedString("PLEASE_VERIFY_NAME_TRY_AGAIN"));
    EXPECT_TRUE(composing.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-scene-unknown.png"));
    ASSERT_TRUE(composing.driver.pressAlertButton(0));
    composing.driver.advance(1);
    RUN_UNTIL(!composing.screen()->sending());

    composing.field()->setAddresses({"Lou"});
    composing.send();
    RUN_UNTIL(composing.game->finished == 1);
    composing.driver.advance(1);
    EXPECT_EQ(composing.notices, 1);
    EXPECT_EQ(composing.game->finished, 1) << "told once";
    EXPECT_FALSE(composing.root->presentedViewController());
}

TEST(LDComposeScenesDevice, DISABLED_TheFriendHasTheRequest) {
    ASSERT_FALSE(signIn());
    std::optional<std::vector<Ref<LDFriendRequest>>> requests;
    bool done = false;
    LDLocalPlayer::localPlayer()->loadFriendRequests([&](const auto& found, const Ref<SysError>& error) {
        EXPECT_FALSE(error);
        requests = found;
        done = true;
    });
    RUN_UNTIL(done);
    ASSERT_TRUE(requests);
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_EQ((*requests)[0]->message().value_or(""), "Fancy a game?");
}

class LDComposeScenes : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string data = (folder.path() / "service").string();
    std::unique_ptr<SceneService> service;

    void SetUp() override {
        std::string game = folder.write("ludora-game.json", R"({
            "bundle-id": "org.example.fourinarow", "name": "Four in a Row"})");
        ASSERT_EQ(runTool({sceneBinaries + "arenet", "--data", data, "games", "load", game}), 0);
        for (auto [name, alias] :
             {std::pair{"ann@example.org", "Ann"}, {"kim@example.org", "Kim"}, {"lou@example.org", "Lou"}})
            ASSERT_EQ(runTool({sceneBinaries + "arenet", "--data", data, "accounts", "add", name, "--alias", alias},
                              std::string(password) + "\n"),
                      0);
        service = std::make_unique<SceneService>(data);
    }
    std::vector<std::string> device(const std::string& name, const std::string& account) const {
        std::string home = (folder.path() / name).string();
        fs::create_directories(home);
        auto environment = service->deviceEnvironment(home);
        environment.push_back("XDG_DATA_HOME=" + (folder.path() / "data").string());
        environment.push_back("LUDORA_TEST_ACCOUNT=" + account);
        environment.push_back("LUDORA_TEST_SERVICE_PID=" + std::to_string(service->pid()));
        return environment;
    }
};

TEST_F(LDComposeScenes, SendKeepsTheRecipientsWhenTheServiceOrTheDaemonIsGone) {
    auto ann = device("ann", "ann@example.org");
    runDeviceTest("LDComposeScenesDevice.DISABLED_SendFailsWithoutTheServiceAndWithoutTheDaemon", ann);
    stopDaemon(ann);
}

TEST_F(LDComposeScenes, AGamesComposerReachesTheFriendsOnceCorrected) {
    auto ann = device("ann", "ann@example.org");
    runDeviceTest("LDComposeScenesDevice.DISABLED_OnlyTheUnknownNicknameStaysAndTheCorrectedOneGoesOut", ann);
    stopDaemon(ann);
    for (const char* friendName : {"kim", "lou"}) {
        auto other = device(friendName, std::string(friendName) + "@example.org");
        runDeviceTest("LDComposeScenesDevice.DISABLED_TheFriendHasTheRequest", other);
        stopDaemon(other);
    }
}
