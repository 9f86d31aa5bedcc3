// arenad's command line: it takes only --help and --version, and refuses anything else
// before it starts serving.

#include "support/ProgramRun.h"

#include <regex>

namespace ludora::test {
namespace {

const std::string arenad = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenad";

TEST(ArenadCommandLineTest, AnswersHelpAndVersionAndRefusesWhatItDoesNotTake) {
    expectProgramAnswers(arenad, {
                                     {{"--help"}, 0, "Exit status: 0 done, 1 failed, 2"},
                                     {{"-h"}, 0, "LUDORA_DAEMON_IDLE"},
                                     {{"--version"}, 0, "arenad "},
                                     {{"--bogus"}, 2, "--bogus"},
                                     {{"serve"}, 2, "serve"},
                                 });
    ProgramRun version = runProgram(arenad, {"--version"});
    EXPECT_TRUE(std::regex_match(version.out, std::regex("arenad [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

} // namespace
} // namespace ludora::test
