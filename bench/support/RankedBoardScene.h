#pragma once

// The leaderboard screen over a board of many ranked players, for the screen's benchmarks: a service of
// its own in a temporary folder, its board filled straight into the service's database, and a player who
// signs in, presents the screen in a headless window and scrolls down through every rank, flick after
// flick, tapping show more each time the end of the shown rows comes into view.

#include "BenchPlayer.h"
#include "BenchProcesses.h"

#include "arenet/ArenetDatabase.h"

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysInputEvent.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/leaderboards/LDLeaderboardDataSource.h"
#include "ludora/screens/leaderboards/LDLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivate.h"
#include "ludora/screens/leaderboards/LDSparseLeaderboard.h"
#include "ludora/tables/LDTableView.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ludora::bench {

namespace fs = std::filesystem;

/// The ranks on the board, the local player's among them.
constexpr int rankedPlayers = 5'000;
/// Where the local player stands: mid-board, so that its row is set off below the shown rows until show
/// more reaches it.
constexpr int localRank = 2'500;
constexpr const char* benchGame = "org.example.scroll";
constexpr const char* benchAccount = "bench@example.org";
constexpr const char* benchPassword = "a long password for the benchmark";

inline std::int64_t valueAtRank(int rank) {
    return 100'000 - rank;
}

/// A service of its own with one high-to-low board, "classic", on which every rank but the local
/// player's is held by a player of its own; the local player's account exists and has no score yet.
/// While it serves, this process's environment points the library at it and at a device folder of its
/// own, and programs started from here inherit that.
class RankedService {
public:
    RankedService()
        : _service(gameFile(), benchAccount, "Bench", benchPassword) {
        if (!_service.prepared())
            return;
        auto began = std::chrono::steady_clock::now();
        fill(_service.data());
        std::fprintf(stderr, "filled the board in %.1f s\n",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        _service.serve();
    }

    bool serving() const { return _service.serving(); }

private:
    static std::string gameFile() {
        return std::string(R"({"bundle-id": ")") + benchGame + R"(", "name": "Scroll", "default-leaderboard": "classic",
            "leaderboards": [{"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer"}]})";
    }
    static void fill(const fs::path& data) {
        arenet::ArenetDatabase database(data / "arenet.db");
        std::lock_guard guard(database.lock());
        database.transaction([&] {
            auto account = database.prepare(
                "INSERT INTO accounts (id, player_id, name, password, alias, created) VALUES (?, ?, ?, '-', ?, 0)");
            auto score = database.prepare("INSERT INTO scores (game, category, scope, period, account, value, "
                                          "context, date) VALUES (?, 'classic', 2, 0, ?, ?, 0, 0)");
            for (int rank = 1; rank <= rankedPlayers; ++rank) {
                if (rank == localRank)
                    continue;
                std::int64_t id = 1'000'000 + rank;
                std::string number = std::to_string(rank);
                account.with(id, "G:ranked" + number, "r" + number + "@bench.example", "Ranked " + number).run();
                account.reset();
                score.with(benchGame, id, valueAtRank(rank)).run();
                score.reset();
            }
        });
    }

    BenchService _service;
};

/// Signs the bench account in as the game and reports its score, which puts it at `localRank`.
inline bool signInAndReport() {
    auto answer = benchSignIn(benchGame, benchAccount, benchPassword);
    if (answer && !*answer)
        answer = benchReportScore("classic", valueAtRank(localRank));
    if (!answer)
        return false;
    if (*answer)
        std::fprintf(stderr, "%s\n", (*answer)->description().c_str());
    return !*answer;
}

/// The screen presented over a plain root in a handset window at twice the points: 640 × 960 pixels.
class ScrollingScreen {
public:
    /// Called after each frame in which the table moved, with that frame's time.
    using FrameObserver = std::function<void(std::chrono::nanoseconds)>;

    ScrollingScreen()
        : _driver(SysUIDevice::handset, 2) {
        _driver.window()->setRootViewController(_root);
        _screen = make<LDLeaderboardViewController>();
        _root->presentViewControllerAnimatedCompletion(_screen, false);
        _driver.runMainQueue();
    }
    ~ScrollingScreen() {
        _root->dismissViewControllerAnimatedCompletion(false, nullptr);
        _driver.runMainQueue();
        _driver.window()->setRootViewController(nullptr);
        _driver.runMainQueue();
    }
    ScrollingScreen(const ScrollingScreen&) = delete;
    ScrollingScreen& operator=(const ScrollingScreen&) = delete;

    SysUIDriver& driver() { return _driver; }

    /// Scrolls from the top to the last rank; false, saying why on the standard error, when the screen
    /// does not get there.
    bool scrollThroughEveryRank(const FrameObserver& observer) {
        if (!waitFor([&] { return globalBoard() && globalBoard()->maxRange() >= std::uint32_t(rankedPlayers); })) {
            std::fprintf(stderr, "the screen did not load the board\n");
            return false;
        }
        Ref<LDTableView> table = tableView();
        for (int flicks = 0; flicks < 20 * rankedPlayers / int(LDSparseLeaderboard::pageSize); ++flicks) {
            if (!tappedShowMore()) {
                if (!showMoreRow() && table->contentOffset().y >= table->maximumContentOffset().y - 0.5)
                    return everyRankShows();
                flick(observer);
            }
        }
        std::optional<SysIndexPath> more = showMoreRow();
        std::fprintf(stderr,
                     "the last rank was not reached: %d rows show, at %.0f of %.0f points, show more %s, loading %d\n",
                     scoreRows(), table->contentOffset().y, table->maximumContentOffset().y,
                     !more                                       ? "absent"
                     : tableView()->cellForRowAtIndexPath(*more) ? "on screen"
                                                                 : "off screen",
                     globalSection() ? int(globalSection()->loadingState()) : -1);
        return false;
    }

    /// Lets the requests that are under way finish.
    bool settle() {
        return waitFor([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    }

private:
    Ref<LDLeaderboardViewControllerPrivate> table() const { return _screen->privateViewController(); }
    Ref<LDLeaderboardDataSource> source() const { return table()->leaderboardDataSource(); }
    Ref<LDTableView> tableView() const { return table()->ldTableView(); }
    Ref<LDLeaderboardSection> globalSection() const { return source() ? source()->globalSection() : nullptr; }
    Ref<LDSparseLeaderboard> globalBoard() const {
        return globalSection() ? globalSection()->globalLeaderboard() : nullptr;
    }

    bool waitFor(const std::function<bool()>& done, int seconds = 60) {
        bool reached = runMainQueueUntil(
            [&] {
                _driver.advance(0.05);
                return done();
            },
            seconds);
        _driver.render();
        return reached;
    }

    /// One frame as a game runs it: the frame's input, the clock a sixtieth of a second on, the main
    /// queue's work that fell due (the scroll view's steps among it, and answers that have come), and the
    /// window's layout and drawing. Timed as a whole; reported when the table moved.
    void frame(const SysInputEvent* input, const FrameObserver& observer) {
        Ref<LDTableView> table = tableView();
        double before = table->contentOffset().y;
        auto began = std::chrono::steady_clock::now();
        if (input)
            _driver.window()->sendInputEvent(*input);
        SysClock::advance(SysSeconds(1.0 / 60));
        _driver.runMainQueue();
        _driver.render();
        auto took = std::chrono::steady_clock::now() - began;
        if (observer && table->contentOffset().y != before)
            observer(std::chrono::duration_cast<std::chrono::nanoseconds>(took));
    }

    /// A flick up the screen, 240 points in a tenth of a second, and the glide after it.
    void flick(const FrameObserver& observer) {
        const DwPoint from{160, 400};
        const int steps = 6;
        const double distance = 240;
        SysInputEvent down = SysInputEvent::touch(SysInputEvent::Kind::touchDown, from);
        frame(&down, observer);
        DwPoint at = from;
        for (int i = 1; i <= steps; ++i) {
            at = {from.x, from.y - distance * i / steps};
            SysInputEvent move = SysInputEvent::touch(SysInputEvent::Kind::touchMove, at);
            frame(&move, observer);
        }
        SysInputEvent up = SysInputEvent::touch(SysInputEvent::Kind::touchUp, at);
        frame(&up, observer);
        Ref<LDTableView> table = tableView();
        for (int frames = 0; frames < 600 && (table->isDecelerating() || table->isDragging()); ++frames)
            frame(nullptr, observer);
    }

    /// The show-more row of the everybody section, when the section has one.
    std::optional<SysIndexPath> showMoreRow() const {
        Ref<LDLeaderboardSection> section = globalSection();
        Ref<LDTableView> table = tableView();
        if (!section)
            return std::nullopt;
        for (int i = 0; i < source()->numberOfSectionsInTableView(table); ++i)
            if (source()->tableViewSectionAtIndex(table, i) == section) {
                int rows = section->sectionRowCountInTableView(table);
                if (rows > 0 && section->tableViewIsShowMoreRow(table, rows - 1))
                    return SysIndexPath::forRowInSection(std::size_t(rows - 1), std::size_t(i));
                return std::nullopt;
            }
        return std::nullopt;
    }

    /// Taps show more when its whole row is on the screen, and waits for the ranks it loads; false when
    /// there was nothing to tap, or the tap started nothing.
    bool tappedShowMore() {
        std::optional<SysIndexPath> more = showMoreRow();
        if (!more)
            return false;
        Ref<LDTableView> table = tableView();
        Ref<SysTableViewCell> cell = table->cellForRowAtIndexPath(*more);
        if (!cell)
            return false;
        double half = cell->bounds().height() / 2;
        double bottom = _driver.screenCenter(table).y + table->bounds().height() / 2;
        if (_driver.screenCenter(cell).y + half > bottom + 0.5)
            return false;
        Ref<LDLeaderboardSection> section = globalSection();
        int before = scoreRows();
        _driver.tap(cell);
        if (section->loadingState() == 2 && scoreRows() == before)
            return false;
        return waitFor([&] { return section->loadingState() == 2; });
    }

    int scoreRows() const {
        Ref<LDLeaderboardSection> section = globalSection();
        return section ? section->sectionScoreCountInTableViewColumn(tableView(), 0) : 0;
    }

    /// Every rank shows, in order, each with its player.
    bool everyRankShows() const {
        Ref<LDLeaderboardSection> section = globalSection();
        if (scoreRows() != rankedPlayers) {
            std::fprintf(stderr, "%d score rows show, not %d\n", scoreRows(), rankedPlayers);
            return false;
        }
        for (int i = 0; i < rankedPlayers; ++i) {
            Ref<LDScore> score = section->tableViewScoreAtIndexColumn(tableView(), i, 0);
            if (!score || score->rank() != i + 1 || !score->playerID()) {
                std::fprintf(stderr, "row %d holds no score of rank %d\n", i, i + 1);
                return false;
            }
        }
        return true;
    }

    SysUIDriver _driver;
    Ref<SysViewController> _root = make<SysViewController>();
    Ref<LDLeaderboardViewController> _screen;
};

/// The process's resident memory now, in megabytes; negative when it cannot be read.
inline double residentMegabytes(const char* field = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0; // kilobytes
    return -1;
}

} // namespace ludora::bench
