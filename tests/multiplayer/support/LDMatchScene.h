#pragma once

// Real-time match scenes through the library, each device's daemon and one service, all real. The test
// starts the service and runs this program again once per device, each with one disabled test; the devices
// meet through files in the scene's shared folder.

#include "multiplayer/LDMatchFixture.h"
#include "players/support/LDServiceScene.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ludora::test {

// ---- The device's side.

/// The player of the device of `name`, once it has signed in.
inline std::string scenePlayerOf(const std::string& name) {
    return sceneAwait(name + "-id");
}

/// The device's account name ("ann" for ann@example.org).
inline std::string sceneName() {
    std::string account = variable("LUDORA_TEST_ACCOUNT");
    return account.substr(0, account.find('@'));
}

/// Becomes the scene's game on this device and signs its account in; leaves "NAME-id" with the player's
/// identifier for the others. The identifier, or empty when the sign-in failed.
inline std::string sceneSignIn() {
    if (!sceneSignInAs())
        return {};
    std::string playerID = LDLocalPlayer::localPlayer()->playerID().value_or("");
    if (!playerID.empty())
        sceneLeave(sceneName() + "-id", playerID);
    return playerID;
}

inline Ref<LDMatchRequest> sceneRequest(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t group = 1) {
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(minimum);
    request->setMaxPlayers(maximum);
    request->setPlayerGroup(group);
    return request;
}

/// What a match tells its delegate, as lines: "state PLAYER 1", "data PLAYER TEXT". Called on the link thread.
class SceneMatchDelegate : public MatchRecorder {
public:
    bool heard(const std::string& line) { return count(line) > 0; }
    /// The lines that begin with `prefix`, in order.
    std::vector<std::string> linesStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (auto& line : lines())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
};

/// Runs a peer-to-peer search to its end; the match, or none with the error in `error`.
inline Ref<LDMatch> sceneFindMatch(const Ref<LDMatchRequest>& request, Ref<SysError>* error = nullptr) {
    Ref<LDMatch> found;
    Ref<SysError> failure;
    bool done = false;
    LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
        request, [&](const Ref<LDMatch>& match, const Ref<SysError>& e) {
            found = match;
            failure = e;
            done = true;
        });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }, std::chrono::seconds(90))) << "no match within 90 s";
    if (error)
        *error = failure;
    else
        EXPECT_FALSE(failure) << failure->description();
    return found;
}

// ---- The test's side.

/// A scene's service, accounts and devices in a temporary folder; the devices run at once.
class LDMatchServiceScene : public ::testing::Test, protected SceneFolder {
protected:
    void SetUp() override { ASSERT_EQ(loadSceneGame(), 0); }
    void addAccounts(const std::vector<std::string>& names) {
        ASSERT_EQ(addPlayers(names), 0);
        startService();
    }
    std::vector<std::string> environment(const std::string& name) {
        return SceneFolder::environment(name, {"LUDORA_PEER_LOOPBACK=1"});
    }
    /// Starts `test` (of suite `suite`) as the device of `name`.
    std::unique_ptr<Child> start(const std::string& suite, const std::string& test, const std::string& name) {
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        return std::make_unique<Child>(
            std::vector<std::string>{self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + suite + "." + test},
            environment(name));
    }
    /// Waits for the device's end; a failed one shows its output and its daemon's log.
    void finish(Child& child, const std::string& name) {
        std::string output = child.readAll();
        // A filter that matches nothing also ends well: the device's one test must have run.
        if (child.wait() == 0 && output.find("[  PASSED  ] 1 test.") != std::string::npos)
            return;
        ADD_FAILURE() << name << "'s device failed:\n" << output << daemonLogs(home(name));
    }
    /// Runs one device test for each name at once, `tests[i]` as `names[i]`, and waits for all of them.
    void play(const std::string& suite, const std::vector<std::pair<std::string, std::string>>& devices) {
        std::vector<std::unique_ptr<Child>> children;
        for (const auto& [test, name] : devices)
            children.push_back(start(suite, test, name));
        for (std::size_t i = 0; i < children.size(); ++i)
            finish(*children[i], devices[i].second);
    }
};

} // namespace ludora::test
