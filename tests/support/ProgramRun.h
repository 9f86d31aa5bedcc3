#pragma once

// Runs one of the built programs to its end, with its standard input given and its standard
// output and error kept apart, for tests of a program's command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ludora::test {

struct ProgramRun {
    int status = -1; ///< The exit status, or minus the signal that ended it.
    std::string out;
    std::string err;
};

/// Runs `program` with `arguments`, the environment changed by `environment` (an empty value unsets).
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment = {},
                             const std::string& input = "") {
    ProgramRun run;
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        auto equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment)
        value.empty() ? (void)variables.erase(name) : (void)(variables[name] = value);
    std::vector<std::string> envText, argText{program};
    for (const auto& [name, value] : variables)
        envText.push_back(name + "=" + value);
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> envp, argv;
    for (auto& text : envText)
        envp.push_back(text.data());
    for (auto& text : argText)
        argv.push_back(text.data());
    envp.push_back(nullptr);
    argv.push_back(nullptr);

    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = -1;
    bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (spawned && !input.empty()) [[maybe_unused]]
        auto written = write(in[1], input.data(), input.size());
    close(in[1]);
    // Both outputs are read as they come, so that neither pipe fills while the other is waited on.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    for (int open = 2; spawned && open > 0;) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buffer[4096];
            ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(count));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    if (spawned && waitpid(pid, &status, 0) == pid)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

/// One line of a table of command lines and what the program must answer to each.
struct ProgramCase {
    std::vector<std::string> arguments;
    int status;
    /// A text that standard output (status 0) or the one line on standard error (otherwise) holds.
    std::string says;
    std::map<std::string, std::string> environment = {};
};

/// Runs every case: a success writes to standard output alone; a failure or a usage error says
/// why in exactly one line on standard error.
inline void expectProgramAnswers(const std::string& program, const std::vector<ProgramCase>& cases) {
    for (const auto& line : cases) {
        std::string call;
        for (const auto& argument : line.arguments)
            call += " " + argument;
        SCOPED_TRACE(program + call);
        ProgramRun run = runProgram(program, line.arguments, line.environment);
        EXPECT_EQ(run.status, line.status) << run.out << run.err;
        if (line.status == 0) {
            EXPECT_EQ(run.err, "");
            EXPECT_NE(run.out.find(line.says), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n') << run.err;
            EXPECT_NE(run.err.find(line.says), std::string::npos) << run.err;
        }
    }
}

} // namespace ludora::test
