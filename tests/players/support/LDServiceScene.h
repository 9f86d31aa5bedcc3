#pragma once

// Processes of a scene that runs the library, the device's daemon and the service for real:
// children on pipes, the project's tools, and the test's own program started again as one device.

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ludora::test {

inline const std::string sceneBinaries = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/";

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
        char c;
        while (::read(_output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    std::string readAll() {
        std::string text;
        char buffer[512];
        ssize_t count;
        while ((count = ::read(_output, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }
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

/// Runs this test program again with only `test` (a disabled one) in it, under `environment`, and
/// reports its output when it fails.
inline void runDeviceTest(const std::string& test, const std::vector<std::string>& environment) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Child player({self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + test}, environment);
    std::string output = player.readAll();
    if (player.wait() == 0)
        return;
    // The daemon's log tells what happened between the device and the service.
    std::string logs;
    for (const auto& variable : environment)
        if (variable.rfind("LUDORA_HOME=", 0) == 0) {
            std::error_code ignored;
            for (const auto& file : std::filesystem::directory_iterator(variable.substr(12) + "/run", ignored))
                if (file.path().extension() == ".log") {
                    std::ifstream in(file.path());
                    logs += "--- " + file.path().filename().string() + "\n" +
                            std::string(std::istreambuf_iterator<char>(in), {});
                }
        }
    ADD_FAILURE() << test << " failed:\n" << output << logs;
}

/// Stops the daemon of the device that `environment` names.
inline void stopDaemon(const std::vector<std::string>& environment) {
    Child stop({sceneBinaries + "arenactl", "stop"}, environment);
    stop.readAll();
    stop.wait();
}

} // namespace ludora::test
