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
    app.set_version_flag("--version", app.get_name() + " " + LUDORA_VERSION, "Print the version and leave");
#endif
    app.footer("Exit status: 0 done, 1 failed, 2 the command line was not understood.");
}

/// Parses the command line. Answers the status to leave with when the program is not to go on:
/// after printing its help or version, or after a usage error.
inline std::optional<int> programParse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(error, std::cout, std::cerr);
            return ProgramStatusDone;
        }
        std::string message = error.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        std::cerr << app.get_name() << ": " << message << " (see " << app.get_name() << " --help)" << std::endl;
        return ProgramStatusUsage;
    }
}

} // namespace ludora::programs
