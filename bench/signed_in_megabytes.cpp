// The peak resident memory of the leaderboard example (examples/leaderboard.cpp) while it signs in,
// reports a score and prints the board, against a service of its own in a temporary folder. Prints
// "signed_in_megabytes MEASURED LIMIT" and appends that line to $LUDORA_FIGURES.

#include "support/BenchProcesses.h"

#include "ludora/host/base/SysFormat.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace ludora;
using namespace ludora::bench;

namespace {

const std::string build = LUDORA_BUILD_BINARY_DIR;
const char* const password = "a long password for the benchmark";
constexpr double limitMegabytes = 30;

/// The game file of the example, which the service must know.
std::string exampleGameFile() {
    std::ifstream in(build + "/examples/ludora-game.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main() {
    BenchService service(exampleGameFile(), "ann@example.org", "Ann", password);
    if (!service.serve())
        return 1;
    pid_t game = spawn({build + "/examples/leaderboard", "100", "ann@example.org"}, password);
    int gameStatus = 0;
    struct rusage usage {};
    if (game <= 0 || ::wait4(game, &gameStatus, 0, &usage) != game || !WIFEXITED(gameStatus) ||
        WEXITSTATUS(gameStatus) != 0) {
        std::fprintf(stderr, "the example did not finish (status %d)\n", gameStatus);
        return 1;
    }
    double megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    recordFigure(SysFormat("signed_in_megabytes %.1f %g", megabytes, limitMegabytes));
    return 0;
}
