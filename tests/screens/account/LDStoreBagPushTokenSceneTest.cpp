// The store bag against the real daemon and service: once the device has signed in, it carries the
// push token that the service gave the device, for the account pages' headers.

#include "players/support/LDServiceScene.h"

#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/players/requests/LDAuthenticatePlayerRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

// Sends one store bag request and waits for its completion block. The result is null when no
// answer came in time or the answer is of another class, so both callers assert on it before
// reading a field.
Ref<LDStoreBagResponse> storeBag() {
    auto request = make<LDGetStoreBagValuesRequest>();
    request->keys = SysArray{SysValue(std::string("ld-account-setup-page"))};
    Ref<LDResponse> answer;
    request->setCompletionBlock([&answer](const Ref<LDResponse>& response) { answer = response; });
    request->send();
    EXPECT_TRUE(sceneRunUntil([&] { return bool(answer); }));
    return std::dynamic_pointer_cast<LDStoreBagResponse>(answer);
}

// The DISABLED_ prefix keeps this out of a plain GoogleTest run. The scene test below starts it by
// its full name, so renaming one means changing the string in the other.
TEST(LDStoreBagPushTokenDevice, DISABLED_TheStoreBagCarriesThePushTokenOnceSignedIn) {
    sceneBecomeGame();

    auto before = storeBag();
    ASSERT_TRUE(before);
    // This reading has to come before the sign-in; otherwise the later one would not show that
    // signing in brought the token.
    EXPECT_FALSE(before->pushToken) << "a fresh device has none yet";

    auto signIn = make<LDAuthenticatePlayerRequest>();
    signIn->username = "ann@example.org";
    signIn->password = scenePassword;
    Ref<LDResponse> signedIn;
    signIn->setCompletionBlock([&signedIn](const Ref<LDResponse>& response) { signedIn = response; });
    signIn->send();
    ASSERT_TRUE(sceneRunUntil([&] { return bool(signedIn); }));
    ASSERT_FALSE(signedIn->error) << signedIn->error->description();

    auto after = storeBag();
    ASSERT_TRUE(after);
    ASSERT_TRUE(after->pushToken);
    EXPECT_FALSE(after->pushToken->empty());
    EXPECT_TRUE(after->authToken);
    EXPECT_EQ(after->accountName, "ann@example.org");
    // Written last: a failed ASSERT returns before this point, so the file tells the scene that
    // the body was not cut short.
    std::ofstream(std::string(variable("LUDORA_TEST_SHARED")) + "/ran") << "yes";
}

TEST(LDStoreBagPushTokenScene, TheStoreBagCarriesTheDevicesPushToken) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadGame(R"({"bundle-id": "org.example.tiles", "name": "Tiles"})"), 0);
    ASSERT_EQ(scene.addAccount("ann@example.org", "Ann"), 0);
    scene.startService();
    auto environment = scene.environment("device", "ann@example.org", {});
    runDeviceTest("LDStoreBagPushTokenDevice.DISABLED_TheStoreBagCarriesThePushTokenOnceSignedIn", environment);
    EXPECT_TRUE(scene.left("ran")) << "the device's test ran to its end";
}

} // namespace
