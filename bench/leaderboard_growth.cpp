// Loading 75 ranks from the middle of the all-time board, with the own rank,
// through the library, the device's daemon and the service: on a board of
// 1,000,000 scores against one of 1,000, in the same run and the same service.
// The boards are filled straight into the service's database; the player who
// loads them signs in and reports one score on each, as a game does.

#include "arenet/ArenetDatabase.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace ludora;

namespace {

namespace fs = std::filesystem;

constexpr int smallCount = 1'000;
constexpr int largeCount = 1'000'000;
const char* const password = "a long password for the benchmark";
const std::string binaries = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/";

/// Runs a program with `input` on its standard input and its output on a pipe; answers its exit status and,
/// when asked, its first line of output, leaving it running.
pid_t spawn(std::vector<std::string> arguments, const std::string& input, std::string* firstLine = nullptr) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    if (firstLine) {
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            *firstLine += c;
    }
    ::close(out[0]);
    return pid;
}

bool runTool(std::vector<std::string> arguments, const std::string& input = {}) {
    pid_t pid = spawn(std::move(arguments), input);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Accounts and all-time scores on the boards "small" and "large", straight into the service's database. The
/// first `smallCount` accounts are on both.
void fill(const fs::path& data) {
    arenet::ArenetDatabase database(data / "arenet.db");
    std::lock_guard guard(database.lock());
    database.transaction([&] {
        auto account = database.prepare(
            "INSERT INTO accounts (id, player_id, name, password, alias, created) VALUES (?, ?, ?, '-', ?, 0)");
        auto score = database.prepare("INSERT INTO scores (game, category, scope, period, account, value, context, "
                                      "date) VALUES ('org.example.tiles', ?, 2, 0, ?, ?, 0, 0)");
        for (std::int64_t i = 0; i < largeCount; ++i) {
            std::int64_t id = 1'000'000 + i;
            std::string number = std::to_string(i);
            account.with(id, "G:bench" + number, "p" + number + "@bench.example", "P" + number).run();
            account.reset();
            // Values spread over the board, so that the middle is a real middle.
            std::int64_t value = (i * 7919) % largeCount;
            score.with("large", id, value).run();
            score.reset();
            if (i < smallCount) {
                score.with("small", id, value % (smallCount * 10)).run();
                score.reset();
            }
        }
    });
}

void runMainQueueUntil(const std::function<bool()>& done) {
    if (!SysMainQueue::runUntil(done, std::chrono::seconds(60))) {
        std::fprintf(stderr, "no answer within 60 s\n");
        std::exit(1);
    }
}

bool signInAndReport() {
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, "org.example.tiles");
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    Ref<SysError> failure;
    bool answered = false;
    LDLocalPlayer::localPlayer()->authenticateExistingAccountPasswordCompletionHandler("bench@example.org", password,
                                                                                       [&](const Ref<SysError>& error) {
                                                                                           failure = error;
                                                                                           answered = true;
                                                                                       });
    runMainQueueUntil([&] { return answered; });
    for (const char* board : {"small", "large"}) {
        if (failure)
            break;
        auto score = make<LDScore>(board);
        score->setValue(1);
        answered = false;
        score->reportScoreWithCompletionHandler([&](const Ref<SysError>& error) {
            failure = error;
            answered = true;
        });
        runMainQueueUntil([&] { return answered; });
    }
    if (failure)
        std::fprintf(stderr, "%s\n", failure->description().c_str());
    return !failure;
}

void loadMiddle(benchmark::State& state, const char* category, int count) {
    for (auto _ : state) {
        auto board = make<LDLeaderboard>();
        board->setCategory(category);
        board->setRange({static_cast<std::uint32_t>(count / 2 - 37), 75});
        Ref<SysError> failure;
        bool answered = false;
        board->loadScoresWithCompletionHandler([&](const auto&, const Ref<SysError>& error) {
            failure = error;
            answered = true;
        });
        runMainQueueUntil([&] { return answered; });
        if (failure || !board->scores() || board->scores()->size() != 75 || !board->localPlayerScore()) {
            state.SkipWithError(failure ? failure->description().c_str() : "not 75 scores and the own rank");
            break;
        }
    }
}

void BM_LoadFromTheMiddleOfAThousand(benchmark::State& state) {
    loadMiddle(state, "small", smallCount);
}
void BM_LoadFromTheMiddleOfAMillion(benchmark::State& state) {
    loadMiddle(state, "large", largeCount);
}

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

BENCHMARK(BM_LoadFromTheMiddleOfAThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromTheMiddleOfAMillion)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string folder = (fs::temp_directory_path() / "ludora-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    fs::path data = fs::path(folder) / "service";
    fs::create_directories(data);
    std::ofstream(fs::path(folder) / "ludora-game.json") << R"({
        "bundle-id": "org.example.tiles", "name": "Tiles",
        "leaderboards": [{"id": "small", "title": "Small"}, {"id": "large", "title": "Large"}]
    })";
    int status = 1;
    pid_t service = -1;
    auto began = std::chrono::steady_clock::now();
    if (runTool({binaries + "arenet", "--data", data, "games", "load", fs::path(folder) / "ludora-game.json"}) &&
        runTool({binaries + "arenet", "--data", data, "accounts", "add", "bench@example.org", "--alias", "Bench"},
                std::string(password) + "\n")) {
        fill(data);
        std::fprintf(stderr, "filled the boards in %.1f s\n",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        std::string serving;
        service = spawn({binaries + "arenet", "--data", data, "serve", "--port", "0", "--idle", "0"}, {}, &serving);
        const std::string prefix = "arenet: serving ";
        std::string fingerprint;
        std::ifstream(data / "certificate.sha256") >> fingerprint;
        if (serving.rfind(prefix, 0) == 0) {
            ::setenv("LUDORA_SERVICE", serving.substr(prefix.size()).c_str(), 1);
            ::setenv("LUDORA_SERVICE_FINGERPRINT", fingerprint.c_str(), 1);
            ::setenv("LUDORA_HOME", (fs::path(folder) / "device").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (fs::path(folder) / "data").c_str(), 1);
            status = signInAndReport() ? 0 : 1;
        }
    }
    FigureReporter reporter;
    if (status == 0)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    auto small = reporter.nanoseconds.find("BM_LoadFromTheMiddleOfAThousand");
    auto large = reporter.nanoseconds.find("BM_LoadFromTheMiddleOfAMillion");
    if (status == 0 && small != reporter.nanoseconds.end() && large != reporter.nanoseconds.end() &&
        small->second > 0) {
        double ratio = large->second / small->second;
        std::printf("leaderboard_growth %.2f 3\n", ratio);
        if (const char* figures = std::getenv("LUDORA_FIGURES"); figures && *figures)
            if (FILE* file = std::fopen(figures, "a")) {
                std::fprintf(file, "leaderboard_growth %.2f 3\n", ratio);
                std::fclose(file);
            }
    } else {
        status = 1;
    }
    runTool({binaries + "arenactl", "stop"});
    if (service > 0) {
        ::kill(service, SIGTERM);
        ::waitpid(service, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    benchmark::Shutdown();
    return status;
}
