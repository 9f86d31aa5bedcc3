#pragma once

// Scenes that run the library, the device's daemon and the service for real. The test's side: children on
// pipes, the project's tools, a scene's folder with the service's data, and the test's own program started
// again as one device. The device's side: running the main queue until something holds, files left for the
// other devices in the scene's shared folder, and signing the device's account in.

#include "support/TemporaryFolder.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/base/SysValue.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ludora::test {

inline const std::string sceneBinaries = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/";

/// The password of every account that a scene adds, and the game that most scenes are.
inline const char* const scenePassword = "a long password for tests";
inline const char* const sceneGame = "org.example.tiles";

/// A child process with its standard input and output on pipes.
class Child {
public:
    Child(std::vector<std::string> arguments, const std::vector<std::string>& environment = {}) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> variables(environment);
        for (char** variable = environ; *variable; ++variable)
            variables.emplace_back(*variable); // the first of a name wins
        std::vector<char*> argv, envp;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (auto& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        _input = in[1];
        _output = out[0];
    }
    ~Child() {
        if (_pid > 0 && !_reaped) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_input >= 0)
            ::close(_input);
        ::close(_output);
    }
    void write(const std::string& text) {
        // A program that never started has no reader: writing would end the test with SIGPIPE.
        if (_pid <= 0 || _input < 0) {
            if (_input >= 0)
                ::close(_input);
            _input = -1;
            return;
        }
        [[maybe_unused]] auto written = ::write(_input, text.data(), text.size());
        ::close(_input);
        _input = -1;
    }
    std::string readLine() {
        std::string line;
        if (auto newline = _buffer.find('\n'); newline != std::string::npos) {
            line = _buffer.substr(0, newline);
            _buffer.erase(0, newline + 1);
            return line;
        }
        line.swap(_buffer);
        char c;
        while (::read(_output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    std::string readAll() {
        std::string text;
        text.swap(_buffer);
        char buffer[512];
        ssize_t count;
        while ((count = ::read(_output, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }
    /// The next line that starts with `prefix`, without it; the lines before it go to `skipped`. None when the
    /// output ends or `within` passes first.
    std::optional<std::string> lineStarting(const std::string& prefix,
                                            std::chrono::seconds within = std::chrono::seconds(30)) {
        auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            if (auto newline = _buffer.find('\n'); newline != std::string::npos) {
                std::string line = _buffer.substr(0, newline);
                _buffer.erase(0, newline + 1);
                if (line.rfind(prefix, 0) == 0)
                    return line.substr(prefix.size());
                skipped += line + "\n";
                continue;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd descriptor{_output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[512];
            ssize_t count = ::read(_output, chunk, sizeof chunk);
            if (count <= 0)
                return std::nullopt;
            _buffer.append(chunk, static_cast<std::size_t>(count));
        }
    }
    /// The skipped lines and the rest of the output, once the process has ended.
    std::string rest() { return skipped + readAll(); }

    /// The lines that `lineStarting` passed over.
    std::string skipped;
    pid_t pid() const { return _pid; }
    /// Sends `signal` and waits for the end.
    void kill(int signal) {
        if (_pid > 0 && !_reaped) {
            ::kill(_pid, signal);
            wait();
        }
    }
    /// The exit status, or -1 when it did not exit normally.
    int wait() {
        if (_pid <= 0)
            return -1; // it never started; waiting for "any child" would take another's end
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
    bool _reaped = false;
    std::string _buffer;
};

inline int runTool(const std::vector<std::string>& arguments, const std::string& input = {},
                   const std::vector<std::string>& environment = {}) {
    Child child(arguments, environment);
    child.write(input);
    std::string output = child.readAll();
    int status = child.wait();
    if (status != 0)
        ADD_FAILURE() << arguments[1] << ": " << output;
    return status;
}

/// Runs the device tool with `arguments` for the device that `environment` names (this process's own when
/// it names none); its output, or none when it failed.
inline std::optional<std::string> sceneArenactl(const std::vector<std::string>& arguments,
                                                const std::vector<std::string>& environment = {}) {
    std::vector<std::string> command{sceneBinaries + "arenactl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Child tool(command, environment);
    tool.write("");
    std::string output = tool.readAll();
    if (tool.wait() != 0)
        return std::nullopt;
    return output;
}

/// Waits, at most `limit`, until an invitation waits on the device that `environment` names, expects it to
/// be from `inviter` with `message`, and accepts it with the device tool as the device's user would. Answers
/// its identifier; empty when none came.
inline std::string sceneAcceptWithTheDeviceTool(const std::vector<std::string>& environment, const std::string& inviter,
                                                const std::string& message, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::string listed;
    while (listed.find('\t') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        listed = sceneArenactl({"invitations"}, environment).value_or("");
        if (listed.find('\t') == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::string inviteID = listed.substr(0, listed.find('\t'));
    EXPECT_NE(listed.find("\t" + inviter + "\t" + message), std::string::npos) << listed;
    if (!inviteID.empty()) {
        EXPECT_EQ(sceneArenactl({"accept", inviteID}, environment).value_or("(failed)"), "accepted " + inviteID + "\n");
    }
    return inviteID;
}

/// Waits until `file` exists, at most `limit`; whether it does.
inline bool sceneWaitForFile(const std::filesystem::path& file, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(file);
}

inline const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// A service serving from `data` on a free loopback port, for as long as it lives.
class SceneService {
public:
    explicit SceneService(const std::string& data)
        : _child({sceneBinaries + "arenet", "--data", data, "serve", "--port", "0", "--idle", "0"}) {
        std::string serving = _child.readLine();
        const std::string prefix = "arenet: serving ";
        if (serving.rfind(prefix, 0) == 0)
            _address = serving.substr(prefix.size());
        else
            ADD_FAILURE() << "the service did not start: " << serving;
        std::ifstream(data + "/certificate.sha256") >> _fingerprint;
    }
    pid_t pid() const { return _child.pid(); }
    void kill(int signal) { _child.kill(signal); }
    /// The environment that points a device's daemon at this service.
    std::vector<std::string> deviceEnvironment(const std::string& device) const {
        return {"LUDORA_TEST_DEVICE=" + device, "LUDORA_HOME=" + device, "LUDORA_SERVICE=" + _address,
                "LUDORA_SERVICE_FINGERPRINT=" + _fingerprint, "LUDORA_DAEMON_IDLE=30"};
    }

private:
    Child _child;
    std::string _address;
    std::string _fingerprint;
};

/// The daemon's logs under the device folder `home`, which tell what happened between the device and the
/// service.
inline std::string daemonLogs(const std::string& home) {
    std::string logs;
    std::error_code ignored;
    for (const auto& file : std::filesystem::directory_iterator(home + "/run", ignored))
        if (file.path().extension() == ".log") {
            std::ifstream in(file.path());
            logs +=
                "--- " + file.path().filename().string() + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
        }
    return logs;
}

/// Runs this test program again with only `test` (a disabled one) in it, under `environment`, and
/// reports its output when it fails.
inline void runDeviceTest(const std::string& test, const std::vector<std::string>& environment) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Child player({self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + test}, environment);
    std::string output = player.readAll();
    if (player.wait() == 0)
        return;
    std::string logs;
    for (const auto& variable : environment)
        if (variable.rfind("LUDORA_HOME=", 0) == 0)
            logs += daemonLogs(variable.substr(12));
    ADD_FAILURE() << test << " failed:\n" << output << logs;
}

/// Stops the daemon of the device that `environment` names.
inline void stopDaemon(const std::vector<std::string>& environment) {
    Child stop({sceneBinaries + "arenactl", "stop"}, environment);
    stop.readAll();
    stop.wait();
}

/// A scene's folder: the service's data with its games and accounts, a folder the devices share, one folder
/// for each device, and the service once started. At its end it stops the daemon of every device that it gave
/// an environment.
class SceneFolder {
public:
    TemporaryFolder folder;
    std::string data = (folder.path() / "service").string();
    std::unique_ptr<SceneService> service;

    SceneFolder() { std::filesystem::create_directories(folder.path() / "shared"); }
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;
    ~SceneFolder() {
        if (!service)
            return;
        auto devices = _devices;
        for (const auto& name : devices)
            stopDaemon(environment(name));
    }

    /// Loads the game that `description` (the JSON of a game's description) describes; 0 when it did.
    int loadGame(const std::string& description, const std::string& file = "ludora-game.json") {
        return loadGameFile(folder.write(file, description));
    }
    /// Loads the game that the file `file` describes.
    int loadGameFile(const std::string& file) {
        return runTool({sceneBinaries + "arenet", "--data", data, "games", "load", file});
    }
    /// Loads the scene's own game, a multiplayer one.
    int loadSceneGame() {
        return loadGame(std::string(R"({"bundle-id": ")") + sceneGame + R"(", "name": "Tiles", "multiplayer": true})");
    }
    /// Adds the account `account` with `alias` and the scene's password; further options follow the alias.
    int addAccount(const std::string& account, const std::string& alias, const std::vector<std::string>& options = {}) {
        std::vector<std::string> command{
            sceneBinaries + "arenet", "--data", data, "accounts", "add", account, "--alias", alias};
        command.insert(command.end(), options.begin(), options.end());
        return runTool(command, std::string(scenePassword) + "\n");
    }
    /// Adds NAME@example.org with the alias NAME for each name; 0 when all were added.
    int addPlayers(const std::vector<std::string>& names) {
        for (const auto& name : names)
            if (int status = addAccount(name + "@example.org", name))
                return status;
        return 0;
    }
    /// Starts the service on a free loopback port.
    void startService() { service = std::make_unique<SceneService>(data); }

    std::string shared() const { return (folder.path() / "shared").string(); }
    std::string home(const std::string& device) const { return (folder.path() / device).string(); }
    /// Whether a device has left `name` in the shared folder.
    bool left(const std::string& name) const { return std::filesystem::exists(folder.path() / "shared" / name); }

    /// The environment of the device `device`, whose account is DEVICE@example.org, pointed at the service,
    /// with `extra` variables ahead of the others.
    std::vector<std::string> environment(const std::string& device, const std::vector<std::string>& extra = {}) {
        return environment(device, device + "@example.org", extra);
    }
    /// The same for a device whose account is `account`.
    std::vector<std::string> environment(const std::string& device, const std::string& account,
                                         const std::vector<std::string>& extra) {
        {
            std::lock_guard guard(_lock); // devices often start on threads of their own
            if (std::find(_devices.begin(), _devices.end(), device) == _devices.end())
                _devices.push_back(device);
        }
        std::filesystem::create_directories(home(device));
        std::vector<std::string> variables(extra);
        auto pointed = service->deviceEnvironment(home(device));
        variables.insert(variables.end(), pointed.begin(), pointed.end());
        variables.insert(variables.end(), {"XDG_DATA_HOME=" + (folder.path() / "data").string(),
                                           "LUDORA_TEST_SHARED=" + shared(), "LUDORA_TEST_ACCOUNT=" + account});
        return variables;
    }

private:
    std::mutex _lock;
    std::vector<std::string> _devices;
};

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

inline SysData sceneBytes(const std::string& text) {
    return SysData(text.data(), text.size());
}

/// Makes this process the game `bundleID` on the device that the environment names.
inline void sceneBecomeGame(const std::string& bundleID = sceneGame, const std::string& version = "1.0") {
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, bundleID);
    bundle->setInfoDictionaryValue(SysBundleVersionKey, version);
}

/// Signs `account` in with `password` and waits for the answer: the error, or none.
inline Ref<SysError> sceneAuthenticate(const std::string& account = variable("LUDORA_TEST_ACCOUNT"),
                                       const std::string& password = scenePassword,
                                       std::chrono::seconds limit = std::chrono::seconds(60)) {
    Ref<SysError> outcome;
    bool done = false;
    LDLocalPlayer::localPlayer()->authenticateExistingAccountPasswordCompletionHandler(account, password,
                                                                                       [&](const Ref<SysError>& error) {
                                                                                           outcome = error;
                                                                                           done = true;
                                                                                       });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }, limit)) << "no sign-in within " << limit.count() << " s";
    return outcome;
}

/// Becomes `bundleID` and signs the device's account in; whether it did.
inline bool sceneSignInAs(const std::string& bundleID = sceneGame) {
    sceneBecomeGame(bundleID);
    auto outcome = sceneAuthenticate();
    EXPECT_FALSE(outcome) << outcome->description();
    return !outcome;
}

} // namespace ludora::test
