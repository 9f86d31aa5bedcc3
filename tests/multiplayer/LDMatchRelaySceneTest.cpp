// Two matched players whose direct links are blocked connect through the service's relay and exchange data,
// through the library, two devices' daemons and one service, all real: once with preemptive relays (the
// player whose identifier sorts first asks at once, the other hears of it by push) and once without (both
// direct attempts stall first). Each device runs in a process of its own (this program again, with one
// disabled test); they meet through files in the scene's folder.

#include "players/support/LDServiceScene.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

/// What the match tells its delegate, on the link thread.
class SceneDelegate : public LDMatchDelegate {
public:
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>&, const SysData& data, const std::string&) override {
        std::lock_guard guard(lock);
        received.emplace_back(data.view());
    }
    void matchPlayerDidChangeState(const Ref<LDMatch>&, const std::string&, LDMatchPlayerState state) override {
        std::lock_guard guard(lock);
        states.push_back(state);
    }
    bool connected() {
        std::lock_guard guard(lock);
        return std::find(states.begin(), states.end(), LDMatchPlayerStateConnected) != states.end();
    }
    std::vector<std::string> data() {
        std::lock_guard guard(lock);
        return received;
    }

    std::mutex lock;
    std::vector<LDMatchPlayerState> states;
    std::vector<std::string> received;
};

} // namespace

TEST(LDMatchRelayDevice, DISABLED_PlaysThroughTheRelay) {
    sceneBecomeGame();
    bool preemptive = std::string(variable("LUDORA_TEST_PREEMPTIVE")) == "1";
    LDPreferences::sharedPreferences()->setPreemptiveRelay(preemptive);
    LDPreferences::sharedPreferences()->setForceRelay(preemptive);

    auto outcome = sceneAuthenticate();
    ASSERT_FALSE(outcome) << outcome->description();

    auto request = make<LDMatchRequest>();
    request->setMinPlayers(2);
    request->setMaxPlayers(2);
    Ref<LDMatch> match;
    bool found = false;
    LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
        request, [&](const Ref<LDMatch>& made, const Ref<SysError>& error) {
            EXPECT_FALSE(error) << error->description();
            match = made;
            found = true;
        });
    SCENE_UNTIL(found);
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneDelegate>();
    match->setDelegate(delegate);
    SCENE_UNTIL(delegate->connected());

    std::string name = variable("LUDORA_TEST_ACCOUNT");
    Ref<SysError> error;
    std::string greeting = "hello from " + name;
    ASSERT_TRUE(match->sendDataToAllPlayersWithDataMode(SysData(greeting.data(), greeting.size()),
                                                        LDMatchDataModeReliable, &error));
    SCENE_UNTIL(!delegate->data().empty());
    EXPECT_NE(delegate->data().front(), greeting);
    EXPECT_EQ(delegate->data().front().rfind("hello from ", 0), 0u);

    // Neither leaves before the other has heard it.
    std::ofstream(sceneFile(name)) << "";
    std::string other = name.rfind("ann", 0) == 0 ? "bob@example.org" : "ann@example.org";
    SCENE_UNTIL(fs::exists(sceneFile(other)));
    match->disconnect();
}

class LDMatchRelayScene : public testing::TestWithParam<bool> {};

TEST_P(LDMatchRelayScene, MatchedPlayersWithDirectLinksBlockedConnectThroughTheRelay) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadSceneGame(), 0);
    ASSERT_EQ(scene.addPlayers({"ann", "bob"}), 0);
    scene.startService();

    auto environment = [&](const std::string& name) {
        return scene.environment(name, {std::string("LUDORA_TEST_PREEMPTIVE=") + (GetParam() ? "1" : "0"),
                                        "LUDORA_PEER_LOOPBACK=1", "LUDORA_PEER_NO_DIRECT=1"});
    };
    std::string self = fs::read_symlink("/proc/self/exe").string();
    auto device = [&](const std::string& name) {
        return std::make_unique<Child>(
            std::vector<std::string>{self, "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=LDMatchRelayDevice.DISABLED_PlaysThroughTheRelay"},
            environment(name));
    };
    auto ann = device("ann");
    auto bob = device("bob");

    auto logsOf = [&](const std::string& name) {
        return daemonLogs(scene.home(name));
    };
    std::string annOutput = ann->readAll();
    EXPECT_EQ(ann->wait(), 0) << annOutput << logsOf("ann");
    std::string bobOutput = bob->readAll();
    EXPECT_EQ(bob->wait(), 0) << bobOutput << logsOf("bob");
}

INSTANTIATE_TEST_SUITE_P(Relays, LDMatchRelayScene, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "PreemptiveRelaysOn" : "PreemptiveRelaysOff";
                         });
