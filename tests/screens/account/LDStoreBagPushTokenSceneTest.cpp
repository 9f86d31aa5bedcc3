// The store bag against the real daemon and service: once the device has signed in, it carries the
// push token that the service gave the device, for the account pages' headers.

#include "players/support/LDServiceScene.h"

#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/players/requests/LDAuthenticatePlayerRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

const char* const password = "a long password for tests";

bool runUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        SysMainQueue::runUntil(done, std::chrono::milliseconds(50));
    }
    return true;
}

Ref<LDStoreBagResponse> storeBag() {
    auto request = make<LDGetStoreBagValuesRequest>();
    request->keys = SysArray{SysValue(std::string("ld-account-setup-page"))};
    Ref<LDResponse> answer;
    request->setCompletionBlock([&answer](const Ref<LDResponse>& response) { answer = response; });
    request->send();
    EXPECT_TRUE(runUntil([&] { return bool(answer); }));
    return std::dynamic_pointer_cast<LDStoreBagResponse>(answer);
}

TEST(LDStoreBagPushTokenDevice, DISABLED_TheStoreBagCarriesThePushTokenOnceSignedIn) {
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, "org.example.tiles");
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");

    auto before = storeBag();
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->pushToken) << "a fresh device has none yet";

    auto signIn = make<LDAuthenticatePlayerRequest>();
    signIn->username = "ann@example.org";
    signIn->password = password;
    Ref<LDResponse> signedIn;
    signIn->setCompletionBlock([&signedIn](const Ref<LDResponse>& response) { signedIn = response; });
    signIn->send();
    ASSERT_TRUE(runUntil([&] { return bool(signedIn); }));
    ASSERT_FALSE(signedIn->error) << signedIn->error->description();

    auto after = storeBag();
    ASSERT_TRUE(after);
    ASSERT_TRUE(after->pushToken);
    EXPECT_FALSE(after->pushToken->empty());
    EXPECT_TRUE(after->authToken);
    EXPECT_EQ(after->accountName, "ann@example.org");
    std::ofstream(std::string(variable("LUDORA_TEST_SHARED")) + "/ran") << "yes";
}

TEST(LDStoreBagPushTokenScene, TheStoreBagCarriesTheDevicesPushToken) {
    TemporaryFolder folder;
    std::string data = (folder.path() / "service").string();
    std::string game = folder.write("ludora-game.json", R"({"bundle-id": "org.example.tiles", "name": "Tiles"})");
    ASSERT_EQ(runTool({sceneBinaries + "arenet", "--data", data, "games", "load", game}), 0);
    ASSERT_EQ(
        runTool({sceneBinaries + "arenet", "--data", data, "accounts", "add", "ann@example.org", "--alias", "Ann"},
                std::string(password) + "\n"),
        0);
    SceneService service(data);
    std::string home = (folder.path() / "device").string();
    fs::create_directories(home);
    auto environment = service.deviceEnvironment(home);
    environment.push_back("XDG_DATA_HOME=" + (folder.path() / "data").string());
    environment.push_back("LUDORA_TEST_SHARED=" + folder.path().string());
    runDeviceTest("LDStoreBagPushTokenDevice.DISABLED_TheStoreBagCarriesThePushTokenOnceSignedIn", environment);
    stopDaemon(environment);
    EXPECT_TRUE(fs::exists(folder.path() / "ran")) << "the device's test ran to its end";
}

} // namespace
