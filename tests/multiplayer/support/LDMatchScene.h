#pragma once

// Real-time match scenes through the library, each device's daemon and one service, all real. The test
// starts the service and runs this program again once per device, each with one disabled test; the devices
// meet through files in the scene's shared folder.

#include "players/support/LDServiceScene.h"

#include "ludora/host/base/SysBundle.h"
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

inline const char* const sceneGame = "org.example.tiles";
inline const char* const scenePassword = "a long password for tests";

// ---- The device's side.

/// Runs the main queue until `done`, which may also watch things that post nothing (files).
inline bool sceneRunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        SysMainQueue::runUntil(done, std::chrono::milliseconds(20));
    }
    return true;
}

/// Runs the main queue for `period`, for what must not happen.
inline void sceneRunFor(std::chrono::milliseconds period) {
    auto end = std::chrono::steady_clock::now() + period;
    SysMainQueue::runUntil([&] { return std::chrono::steady_clock::now() >= end; }, period);
}

#define SCENE_UNTIL(condition)                                                                                         \
    ASSERT_TRUE(::ludora::test::sceneRunUntil([&] { return bool(condition); })) << "not within 60 s: " #condition

inline std::string sceneFile(const std::string& name) {
    return std::string(variable("LUDORA_TEST_SHARED")) + "/" + name;
}
/// Leaves `text` under `name` for the other devices, whole or not at all.
inline void sceneLeave(const std::string& name, const std::string& text = "") {
    std::ofstream(sceneFile(name) + ".part") << text;
    std::filesystem::rename(sceneFile(name) + ".part", sceneFile(name));
}
inline bool sceneHas(const std::string& name) {
    return std::filesystem::exists(sceneFile(name));
}
inline std::string sceneRead(const std::string& name) {
    std::ifstream in(sceneFile(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
}
/// Waits for the other device's file `name` and reads it.
inline std::string sceneAwait(const std::string& name) {
    EXPECT_TRUE(sceneRunUntil([&] { return sceneHas(name); })) << "no " << name << " within 60 s";
    return sceneRead(name);
}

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
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, sceneGame);
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    Ref<SysError> outcome;
    bool done = false;
    LDLocalPlayer::localPlayer()->authenticateExistingAccountPasswordCompletionHandler(
        variable("LUDORA_TEST_ACCOUNT"), scenePassword, [&](const Ref<SysError>& error) {
            outcome = error;
            done = true;
        });
    EXPECT_TRUE(sceneRunUntil([&] { return done; })) << "no sign-in within 60 s";
    EXPECT_FALSE(outcome) << outcome->description();
    std::string playerID = LDLocalPlayer::localPlayer()->playerID().value_or("");
    if (!outcome && !playerID.empty())
        sceneLeave(sceneName() + "-id", playerID);
    return outcome ? std::string() : playerID;
}

inline Ref<LDMatchRequest> sceneRequest(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t group = 1) {
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(minimum);
    request->setMaxPlayers(maximum);
    request->setPlayerGroup(group);
    return request;
}

/// What a match tells its delegate, as lines: "state PLAYER 1", "data PLAYER TEXT". Called on the link thread.
class SceneMatchDelegate : public LDMatchDelegate {
public:
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>&, const SysData& data, const std::string& playerID) override {
        add("data " + playerID + " " + std::string(data.view()));
    }
    void matchPlayerDidChangeState(const Ref<LDMatch>&, const std::string& playerID,
                                   LDMatchPlayerState state) override {
        add("state " + playerID + " " + std::to_string(state));
    }
    std::optional<bool> matchShouldReinvitePlayer(const Ref<LDMatch>&, const std::string& playerID) override {
        add("reinvite? " + playerID);
        return reinvite;
    }

    std::optional<bool> reinvite = false;

    std::vector<std::string> lines() {
        std::lock_guard guard(_lock);
        return _lines;
    }
    std::size_t count(const std::string& line) {
        auto all = lines();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), line));
    }
    bool heard(const std::string& line) { return count(line) > 0; }
    /// The lines that begin with `prefix`, in order.
    std::vector<std::string> linesStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (auto& line : lines())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

private:
    void add(std::string line) {
        std::lock_guard guard(_lock);
        _lines.push_back(std::move(line));
    }
    std::mutex _lock;
    std::vector<std::string> _lines;
};

inline SysData sceneBytes(const std::string& text) {
    return SysData(text.data(), text.size());
}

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
class LDMatchServiceScene : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string data = (folder.path() / "service").string();
    std::unique_ptr<SceneService> service;

    void SetUp() override {
        std::string game = folder.write("ludora-game.json", std::string(R"({"bundle-id": ")") + sceneGame +
                                                                R"(", "name": "Tiles", "multiplayer": true})");
        ASSERT_EQ(runTool({sceneBinaries + "arenet", "--data", data, "games", "load", game}), 0);
        std::filesystem::create_directories(folder.path() / "shared");
    }
    void TearDown() override {
        for (const auto& name : _names)
            stopDaemon(environment(name));
    }
    void addAccounts(const std::vector<std::string>& names) {
        for (const auto& name : names)
            ASSERT_EQ(runTool({sceneBinaries + "arenet", "--data", data, "accounts", "add", name + "@example.org",
                               "--alias", name},
                              std::string(scenePassword) + "\n"),
                      0);
        service = std::make_unique<SceneService>(data);
    }
    std::vector<std::string> environment(const std::string& name) const {
        std::string home = (folder.path() / name).string();
        std::filesystem::create_directories(home);
        auto variables = service->deviceEnvironment(home);
        variables.insert(variables.end(), {"XDG_DATA_HOME=" + (folder.path() / "data").string(),
                                           "LUDORA_TEST_SHARED=" + (folder.path() / "shared").string(),
                                           "LUDORA_TEST_ACCOUNT=" + name + "@example.org", "LUDORA_PEER_LOOPBACK=1"});
        return variables;
    }
    /// Starts `test` (of suite `suite`) as the device of `name`.
    std::unique_ptr<Child> start(const std::string& suite, const std::string& test, const std::string& name) {
        _names.push_back(name);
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
        std::string logs;
        std::error_code ignored;
        for (const auto& file : std::filesystem::directory_iterator(folder.path() / name / "run", ignored))
            if (file.path().extension() == ".log") {
                std::ifstream in(file.path());
                logs += "--- " + file.path().filename().string() + "\n" +
                        std::string(std::istreambuf_iterator<char>(in), {});
            }
        ADD_FAILURE() << name << "'s device failed:\n" << output << logs;
    }
    /// Runs one device test for each name at once, `tests[i]` as `names[i]`, and waits for all of them.
    void play(const std::string& suite, const std::vector<std::pair<std::string, std::string>>& devices) {
        std::vector<std::unique_ptr<Child>> children;
        for (const auto& [test, name] : devices)
            children.push_back(start(suite, test, name));
        for (std::size_t i = 0; i < children.size(); ++i)
            finish(*children[i], devices[i].second);
    }

private:
    std::vector<std::string> _names;
};

} // namespace ludora::test
