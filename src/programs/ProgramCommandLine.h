#pragma once

// What the three programs share of their command lines: --help and --version print to standard
// output and leave with 0; a usage error is one line on standard error and leaves with 2; a
// command that fails leaves with 1. Each program's help lists these.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

namespace ludora::programs {

enum ProgramStatus : int {
    ProgramStatusDone = 0,
    ProgramStatusFailed = 1,
    ProgramStatusUsage = 2,
};

/// Gives the program its --version (the project's version) and the help's line on exit statuses.
inline void programDescribe(CLI::App& app) {
#ifdef LUDORA_VERSION
    app.set_version_flag("--version", app.get_name() + " " + LUDORA_VERSION, "Print the version and exit");
#endif
    app.footer("Exit status: 0 done, 1 failed, 2 the command line was not understood.");
}

inline int programUsageError(const CLI::App& app, std::string message) {
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << app.get_name() << ": " << message << " (see " << app.get_name() << " --help)" << std::endl;
    return ProgramStatusUsage;
}

/// The command that the parsed line names at the level below `app`; a usage error when a level that has
/// commands is given none. (This is checked after parsing, so that an unknown word is named as such
/// rather than reported as a missing command.)
inline std::optional<int> programCommandGiven(const CLI::App& top, CLI::App& app) {
    auto chosen = app.get_subcommands();
    if (!chosen.empty())
        return programCommandGiven(top, *chosen.front());
    // Option groups are nameless commands to the parser; they are not commands to choose.
    auto commands = app.get_subcommands([](CLI::App* command) { return !command->get_name().empty(); });
    if (commands.empty())
        return std::nullopt;
    std::string names;
    for (const auto* command : commands)
        names += (names.empty() ? "" : ", ") + command->get_name();
    return programUsageError(top, "give one of the commands " + names);
}

/// Parses the command line. Answers the status to leave with when the program is not to go on:
/// after printing its help or version, or after a usage error (a command missing included).
inline std::optional<int> programParse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(error, std::cout, std::cerr);
            return ProgramStatusDone;
        }
        return programUsageError(app, error.what());
    }
    return programCommandGiven(app, app);
}

} // namespace ludora::programs
