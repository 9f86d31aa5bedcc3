#pragma once

#include "ludora/host/base/SysQueue.h"

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace ludora::test {

/// This test program run again, in a process of its own, to play another program of a scene: it runs only the
/// test `test` (a disabled one, which a plain run leaves out), with `variables` added to its environment.
class SceneProgram {
public:
    SceneProgram(const std::string& test, const std::map<std::string, std::string>& variables) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        for (const auto& [name, value] : variables)
            environment.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=" + test;
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
        if (::posix_spawn(&_pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            _pid = -1;
    }
    ~SceneProgram() { kill(); }
    SceneProgram(const SceneProgram&) = delete;
    SceneProgram& operator=(const SceneProgram&) = delete;

    bool started() const { return _pid > 0; }
    /// Lets the main queue run until the program has ended; whether it ended well.
    bool succeeds(std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
        // The program's end is looked for between the main queue's turns.
        auto end = std::chrono::steady_clock::now() + deadline;
        while (!ended() && std::chrono::steady_clock::now() < end)
            SysMainQueue::runOnce(std::chrono::milliseconds(20));
        return ended() && WIFEXITED(*_status) && WEXITSTATUS(*_status) == 0;
    }
    void kill() {
        if (_pid > 0 && !ended()) {
            ::kill(_pid, SIGKILL);
            int status = 0;
            ::waitpid(_pid, &status, 0);
            _status = status;
        }
    }

private:
    bool ended() {
        int status = 0;
        if (!_status && _pid > 0 && ::waitpid(_pid, &status, WNOHANG) == _pid)
            _status = status;
        return _status.has_value();
    }

    pid_t _pid = -1;
    std::optional<int> _status;
};

} // namespace ludora::test
