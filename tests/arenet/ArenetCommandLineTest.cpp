// arenet's command line: help, version, usage errors and failed commands each leave with
// their own status and say why in one line.

#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"

#include <regex>

namespace ludora::test {
namespace {

// Runs the built arenet binary with one command line after another and compares exit status and
// text. Usage errors end with 2 before a command starts, so those rows need no data folder. The
// rows that expect 1 parse well and fail in the command itself, which is why they name a data
// folder.
const std::string arenet = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenet";

TEST(ArenetCommandLineTest, AnswersEachCommandLineWithItsStatus) {
    TemporaryFolder folder;
    // A path inside the temporary folder, so the commands that fail never touch a real data
    // folder. The test does not create it.
    std::string data = (folder.path() / "data").string();
    // Each row holds the arguments, the status and a text to look for. The bare "accounts" row
    // expects that command's own choices, "add, set-state", and not those of the top level.
    expectProgramAnswers(arenet, {
                                     {{"--help"}, 0, "Exit status: 0 done, 1 failed, 2"},
                                     {{"accounts", "add", "--help"}, 0, "--alias"},
                                     {{"--version"}, 0, "arenet "},
                                     {{}, 2, "give one of the commands"},
                                     {{"--bogus"}, 2, "--bogus"},
                                     {{"frobnicate"}, 2, "frobnicate"},
                                     {{"accounts"}, 2, "give one of the commands add, set-state"},
                                     {{"accounts", "add", "ann@example.org"}, 2, "--alias"},
                                     {{"serve", "--port", "many"}, 2, "many"},
                                     {{"--data", data, "accounts", "set-state", "nobody@example.org", "active"},
                                      1,
                                      "no account nobody@example.org"},
                                     {{"--data", data, "games", "load", data + "/missing.json"}, 1, "arenet: "},
                                     {{"backup"}, 2, "FILE"},
                                     // A folder that holds no database yet has nothing to copy.
                                     {{"--data", data + "-new", "backup", data + "/copy.db"}, 1, "cannot open"},
                                 });
    ProgramRun version = runProgram(arenet, {"--version"});
    // regex_match must cover the whole output, so this also proves that the version is a single
    // line with its newline and nothing else.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("arenet [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

} // namespace
} // namespace ludora::test
