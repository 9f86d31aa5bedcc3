// arenactl's command line: help, version, usage errors and commands that cannot reach arenad
// each leave with their own status and say why in one line.

#include "support/ProgramRun.h"

#include <regex>

namespace ludora::test {
namespace {

const std::string arenactl = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenactl";

TEST(ArenactlCommandLineTest, AnswersEachCommandLineWithItsStatus) {
    // No daemon can be started, so a command that needs one fails rather than starting the real one.
    std::map<std::string, std::string> noDaemon{{"LUDORA_ARENAD", "/nonexistent/arenad"}};
    expectProgramAnswers(arenactl, {
                                       {{"--help"}, 0, "Exit status: 0 done, 1 failed, 2"},
                                       {{"decline", "--help"}, 0, "--reason"},
                                       {{"--version"}, 0, "arenactl "},
                                       {{}, 2, "give one of the commands"},
                                       {{"--bogus"}, 2, "--bogus"},
                                       {{"frobnicate"}, 2, "frobnicate"},
                                       {{"stop", "sign-out"}, 2, "sign-out"},
                                       {{"notifications", "--sounds", "loud"}, 2, "loud"},
                                       {{"decline", "ID", "--reason", "9"}, 2, "9"},
                                       {{"forget-game"}, 2, "bundle-id"},
                                       {{"setup-account", "ann"}, 2, "password"},
                                       {{"status"}, 1, "arenactl: ", noDaemon},
                                       {{"sign-out"}, 1, "arenactl: ", noDaemon},
                                   });
    ProgramRun version = runProgram(arenactl, {"--version"});
    EXPECT_TRUE(std::regex_match(version.out, std::regex("arenactl [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

} // namespace
} // namespace ludora::test
