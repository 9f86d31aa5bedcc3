#pragma once

// Starting the project's programs from a benchmark and a service of its own for it; the figure goes to the
// bench script through BenchFigures.h.

#include "BenchFigures.h"

#include "ludora/host/base/SysQueue.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ludora::bench {

/// Where the build put arenet, arenad and arenactl.
inline const std::string binaries = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/";

/// Runs a program with `environment` added to this one's (its own variables win), `input` on its standard
/// input and its output on a pipe, leaving it running; reads its first line of output when asked, else sends
/// the output nowhere.
inline pid_t spawn(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                   const std::string& input, std::string* firstLine = nullptr) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return -1;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (firstLine)
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) {
        std::string text = *variable;
        std::string name = text.substr(0, text.find('='));
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& own) { return own.rfind(name + "=", 0) == 0; }))
            variables.push_back(text);
    }
    std::vector<char*> argv, envp;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (pid > 0) {
        [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
    }
    ::close(in[1]);
    if (firstLine && pid > 0) {
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            *firstLine += c;
    }
    ::close(out[0]);
    return pid;
}

/// The same in this program's environment.
inline pid_t spawn(std::vector<std::string> arguments, const std::string& input, std::string* firstLine = nullptr) {
    return spawn(std::move(arguments), {}, input, firstLine);
}

inline bool runTool(std::vector<std::string> arguments, const std::string& input = {}) {
    pid_t pid = spawn(std::move(arguments), input);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Runs the main queue until `done`, for at most `seconds`; says so when that ran out.
inline bool runMainQueueUntil(const std::function<bool()>& done, int seconds = 60) {
    if (SysMainQueue::runUntil(done, std::chrono::seconds(seconds)))
        return true;
    std::fprintf(stderr, "no answer within %d s\n", seconds);
    return false;
}

/// A service of its own in a temporary folder, with one game and one account. `serve` starts it and points
/// this process's environment (and that of the programs started from here) at it and at a device folder of
/// its own; the destructor stops the device's daemon and the service and removes the folder.
class BenchService {
public:
    BenchService(const std::string& gameFile, const std::string& account, const std::string& alias,
                 const std::string& password) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ludora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        _folder = pattern;
        std::filesystem::create_directories(data());
        std::filesystem::create_directories(_folder / "device");
        std::ofstream(_folder / "ludora-game.json") << gameFile;
        _prepared = runTool({binaries + "arenet", "--data", data(), "games", "load", _folder / "ludora-game.json"}) &&
                    runTool({binaries + "arenet", "--data", data(), "accounts", "add", account, "--alias", alias},
                            password + "\n");
        if (!_prepared)
            std::fprintf(stderr, "the service's tool failed\n");
    }
    ~BenchService() {
        if (_serving)
            runTool({binaries + "arenactl", "stop"});
        if (_service > 0) {
            ::kill(_service, SIGTERM);
            ::waitpid(_service, nullptr, 0);
        }
        std::error_code ignored;
        if (!_folder.empty())
            std::filesystem::remove_all(_folder, ignored);
    }
    BenchService(const BenchService&) = delete;
    BenchService& operator=(const BenchService&) = delete;

    /// The service's data folder, which a benchmark may fill straight into the database before `serve`.
    std::filesystem::path data() const { return _folder / "service"; }
    bool prepared() const { return _prepared; }
    bool serving() const { return _serving; }
    /// "https://127.0.0.1:PORT" once serving.
    const std::string& address() const { return _address; }

    bool serve() {
        if (!_prepared)
            return false;
        std::string serving;
        _service = spawn({binaries + "arenet", "--data", data(), "serve", "--port", "0", "--idle", "0"}, {}, &serving);
        const std::string prefix = "arenet: serving ";
        std::string fingerprint;
        std::ifstream(data() / "certificate.sha256") >> fingerprint;
        if (serving.rfind(prefix, 0) != 0) {
            std::fprintf(stderr, "the service did not start\n");
            return false;
        }
        _address = serving.substr(prefix.size());
        ::setenv("LUDORA_SERVICE", _address.c_str(), 1);
        ::setenv("LUDORA_SERVICE_FINGERPRINT", fingerprint.c_str(), 1);
        ::setenv("LUDORA_HOME", (_folder / "device").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (_folder / "data").c_str(), 1);
        _serving = true;
        return true;
    }

private:
    std::filesystem::path _folder;
    pid_t _service = -1;
    bool _prepared = false;
    bool _serving = false;
    std::string _address;
};

} // namespace ludora::bench
