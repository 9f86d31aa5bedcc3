// Loading 75 ranks from the middle of the all-time board, with the own rank,
// through the library, the device's daemon and the service: on a board of
// 1,000,000 scores against one of 1,000, in the same run and the same service.
// The boards are filled straight into the service's database; the player who
// loads them signs in and reports one score on each, as a game does.

#include "support/BenchPlayer.h"
#include "support/BenchProcesses.h"
#include "support/BenchReporter.h"

#include "arenet/ArenetDatabase.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ludora;
using namespace ludora::bench;

namespace {

namespace fs = std::filesystem;

constexpr int smallCount = 1'000;
constexpr int largeCount = 1'000'000;
const char* const password = "a long password for the benchmark";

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

bool signInAndReport() {
    auto answer = benchSignIn("org.example.tiles", "bench@example.org", password);
    for (const char* board : {"small", "large"}) {
        if (!answer || *answer)
            break;
        answer = benchReportScore(board, 1);
    }
    if (!answer)
        std::exit(1);
    if (*answer)
        std::fprintf(stderr, "%s\n", (*answer)->description().c_str());
    return !*answer;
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
        if (!runMainQueueUntil([&] { return answered; }))
            std::exit(1);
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

} // namespace

BENCHMARK(BM_LoadFromTheMiddleOfAThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromTheMiddleOfAMillion)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int status = 1;
    FigureReporter reporter;
    {
        BenchService service(R"({"bundle-id": "org.example.tiles", "name": "Tiles",
            "leaderboards": [{"id": "small", "title": "Small"}, {"id": "large", "title": "Large"}]})",
                             "bench@example.org", "Bench", password);
        if (service.prepared()) {
            auto began = std::chrono::steady_clock::now();
            fill(service.data());
            std::fprintf(stderr, "filled the boards in %.1f s\n",
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
            if (service.serve() && signInAndReport()) {
                benchmark::RunSpecifiedBenchmarks(&reporter);
                if (auto ratio = reporter.ratio("BM_LoadFromTheMiddleOfAMillion", "BM_LoadFromTheMiddleOfAThousand")) {
                    recordFigure(SysFormat("leaderboard_growth %.2f 3", *ratio));
                    status = 0;
                }
            }
        }
    }
    benchmark::Shutdown();
    return status;
}
