// The resident memory of a game that has scrolled the leaderboard screen down through 5,000 ranks,
// against a service of its own. The game is this program started again, so that what the benchmark
// does to fill the service's board is not counted. Prints "leaderboard_screen_megabytes MEASURED LIMIT"
// and appends that line to $LUDORA_FIGURES.

#include "support/RankedBoardScene.h"

#include <cstring>

using namespace ludora;
using namespace ludora::bench;

namespace {

constexpr double limitMegabytes = 100;
constexpr const char* gameArgument = "--as-game";

/// The game: signs in, scrolls through every rank, lets the last loads finish and writes its resident
/// memory, in megabytes, to `answer`.
int runGame(const char* answer) {
    if (!signInAndReport())
        return 1;
    double megabytes = -1;
    {
        ScrollingScreen screen;
        if (!screen.scrollThroughEveryRank(nullptr) || !screen.settle())
            return 1;
        megabytes = residentMegabytes();
        std::fprintf(stderr, "resident %.1f MB, at most %.1f MB on the way\n", megabytes, residentMegabytes("VmHWM:"));
    }
    if (megabytes < 0)
        return 1;
    std::ofstream(answer) << megabytes << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], gameArgument) == 0)
        return runGame(argv[2]);

    RankedService service;
    if (!service.serving())
        return 1;
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string pattern = (fs::temp_directory_path() / "ludora-bench-answer-XXXXXX").string();
    int answerFile = ::mkstemp(pattern.data());
    if (answerFile < 0)
        return 1;
    ::close(answerFile);
    pid_t game = spawn({self, gameArgument, pattern}, {});
    int status = 0;
    double megabytes = -1;
    if (game > 0 && ::waitpid(game, &status, 0) == game && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        std::ifstream(pattern) >> megabytes;
    else
        std::fprintf(stderr, "the game did not finish (status %d)\n", status);
    std::error_code ignored;
    fs::remove(pattern, ignored);
    if (megabytes < 0)
        return 1;
    char line[80];
    std::snprintf(line, sizeof line, "leaderboard_screen_megabytes %.1f %g", megabytes, limitMegabytes);
    recordFigure(line);
    return 0;
}
