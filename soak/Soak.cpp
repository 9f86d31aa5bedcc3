// The soak: a real service and several device folders, each with a game process of this program that signs in,
// reports scores and reports achievements in a loop, while the driver kills at random a device's arenad, the
// service (and starts it again on the same data and port) and the games themselves. At the end it checks that
// every completion handler ran exactly once, that everything the service acknowledged is in its database, that
// no handler waited past a bound, that every real-time match's reliable messages arrived once and in order, and
// that the memory and descriptors of the processes that lived long stayed level. It prints a summary and exits
// non-zero on any breach.
//
//   ludora-soak [--minutes N] [--devices K] [--seed S]
//
// A game process is this program run as `ludora-soak game FOLDER EMAIL`, with the password on its standard
// input; it appends one line a request to FOLDER/game.log and leaves once FOLDER/stop exists.

#include "arenet/ArenetDatabase.h"
#include "bench/support/BenchProcesses.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchDelegate.h"
#include "ludora/multiplayer/LDMatchPacket.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/multiplayer/LDTurnBasedParticipant.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace ludora;
namespace fs = std::filesystem;

namespace {

// Built with the address sanitizer, every process keeps what it frees in a quarantine that fills before it is
// reused, so its resident size grows by design; the thread sanitizer's shadow and history grow with it too.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature instead of the macro. The question sits on an inner #if
// because a preprocessor that lacks __has_feature could not parse `__has_feature(...)`, even
// behind a false defined().
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
// With neither way to ask, the build counts as a plain one, and `checkLevels` then allows memory
// no extra growth.
constexpr bool addressSanitizer = false;
#endif
#if defined(__SANITIZE_THREAD__)
constexpr bool threadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool threadSanitizer = true;
#else
constexpr bool threadSanitizer = false;
#endif
#else
constexpr bool threadSanitizer = false;
#endif

// The same text goes into the game file the service loads, the bundle identifier each game signs
// in with and the queries of `checkDatabase`; if the three differed, no report would be found
// again.
const char* const gameID = "org.example.soak";
const char* const board = "points";
// Ids run from a0 to a19: `gameFile` defines them and `runGame` draws from the same range, so a
// game reports only achievements the service was given.
constexpr int achievementCount = 20;
/// How long one handler may keep a game waiting before it counts as hung.
constexpr auto handlerBound = std::chrono::seconds(60);

// The JSON is put together as plain text without escaping, so the ids must hold no quotes or
// backslashes. The comma goes before each entry but the first: `{"id": "a0", ...}, {"id": "a1",
// ...}`.
std::string gameFile() {
    std::string achievements;
    for (int i = 0; i < achievementCount; ++i)
        achievements += std::string(i ? ", " : "") + "{\"id\": \"a" + std::to_string(i) + "\", \"title\": \"A" +
                        std::to_string(i) + "\", \"points\": 5}";
    return std::string(R"({"bundle-id": ")") + gameID + R"(", "name": "Soak", "multiplayer": true,
        "leaderboards": [{"id": ")" +
           board + R"(", "title": "Points"}], "achievements": [)" + achievements + "]}";
}

// ---- the game process ----------------------------------------------------------------------------------

class GameLog {
public:
    // Appending matters because a device's games follow one another on the same file: a restarted
    // game adds to what the killed one left, and `readLogs` needs both.
    explicit GameLog(const fs::path& path)
        : _fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {}
    ~GameLog() {
        if (_fd >= 0)
            ::close(_fd);
    }
    /// One whole line a write, so that a kill leaves no half line and the kernel keeps what was written.
    void line(const std::string& text) {
        // The newline joins the text before the write, so the line goes out in one call. `Peer`
        // writes through the same object from another thread without a lock, and relies on
        // O_APPEND to put each such write at the end of the file.
        std::string whole = text + "\n";
        [[maybe_unused]] auto written = ::write(_fd, whole.data(), whole.size());
    }

private:
    int _fd;
};

/// Runs the main queue until `done`; false when the bound passed first.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    // The counters that the handlers in `runGame` change are plain variables, so they depend on
    // the handlers running here, on the thread that serves the main queue.
    return SysMainQueue::runUntil(done, bound);
}

// The condition never holds, so this lasts the whole length while handlers still run. A plain
// sleep would hold them back.
void pause(std::chrono::milliseconds length) {
    SysMainQueue::runUntil([] { return false; }, length);
}

/// Logs and counts what the other player of a real-time match sent; called on the match's link thread.
struct Peer : LDMatchDelegate {
    explicit Peer(std::shared_ptr<GameLog> log, std::string pid)
        : log(std::move(log))
        , pid(std::move(pid)) {}
    // Shared with `runGame`, so the log stays open as long as a match can still call this
    // delegate.
    std::shared_ptr<GameLog> log;
    std::string pid;
    // Atomic because the link thread raises it while the game's loop reads and clears it.
    std::atomic<int> received{0};
    // The data is the text "SENDER.MATCH NUMBER" made in `playRealTime`, so the sender is known
    // from the message itself. When 812 receives "790.2 0", the log gets "recv 812 790.2 0".
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>&, const SysData& data, const std::string&) override {
        ++received;
        log->line("recv " + pid + " " + std::string(data.view()));
    }
};

// Signs in until that succeeds, then sends a score, an achievement, a step of the turn-based match
// and a step of the real-time match in each round, and waits for the answers before the next. The
// handlers hold this function's locals by reference, which is why it goes on serving the queue
// before it returns.
int runGame(const fs::path& folder, const std::string& email) {
    std::string password;
    std::getline(std::cin, password);
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, gameID);
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    auto shared = std::make_shared<GameLog>(folder / "game.log");
    GameLog& log = *shared;
    const std::string pid = std::to_string(::getpid());
    // A mark for people who read the log; `readLogs` passes over it.
    log.line("start " + pid);
    // Seeded by the process id, so `--seed` repeats the driver's draws but not those of the games.
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    std::int64_t sequence = 0;
    // How often each request's handler ran, so that a second run is not taken for the answer to
    // another request.
    std::map<std::string, int> answered;
    int outstanding = 0;
    bool hung = false;

    // Each request gets an id of its own; its handler logs the id each time it runs.
    auto begin = [&](const std::string& kind, const std::string& detail) {
        // The process id comes before the dash, as in "812-1", and `readLogs` cuts it off there to
        // tell the successive games of one device apart.
        std::string id = pid + "-" + std::to_string(++sequence);
        // Logged before the request is sent. A game killed in between leaves a "begin" without an
        // "end", which `readLogs` holds against it only if the game also logged a clean exit.
        log.line("begin " + id + " " + kind + " " + detail);
        ++outstanding;
        // The id, kind and detail are copied because the handler outlives this call. The detail is
        // written again in the "end" line, so `readLogs` gets the acknowledged value from that
        // line alone.
        return [&, id, kind, detail](const Ref<SysError>& error) {
            log.line("end " + id + " " + (error ? "fail" : "ok") + " " + kind + " " + detail);
            // Only the first run lowers the count. A second one still shows as another "end" line,
            // but must not let `settle` return while some other request is unanswered.
            if (++answered[id] == 1)
                --outstanding;
        };
    };
    // A real-time search waits for another player, so the loop goes on beside it; it is cancelled after a while.
    std::map<std::string, bool> loose;
    // Logs the same lines as `begin` but leaves `outstanding` alone, so `settle` does not wait for
    // the search; `searching` follows it instead.
    auto beginLoose = [&](const std::string& kind, const std::string& detail) {
        std::string id = pid + "-" + std::to_string(++sequence);
        log.line("begin " + id + " " + kind + " " + detail);
        loose[id] = false;
        return [&, id, kind, detail](const Ref<SysError>& error) {
            log.line("end " + id + " " + (error ? "fail" : "ok") + " " + kind + " " + detail);
            loose[id] = true;
        };
    };
    // Waits for every request made through `begin`. When the bound passes, the "hang" line makes
    // `readLogs` name the unanswered requests, and `hung` ends the loop and gives exit status 3.
    auto settle = [&] {
        if (!waitFor([&] { return outstanding == 0; }, handlerBound)) {
            log.line("hang " + pid);
            hung = true;
        }
    };

    // A turn appends a token of its own to the match's data; the other player's turn keeps it, so every
    // acknowledged token must be in the match's data at the end.
    std::optional<std::string> matchID;
    // Takes one step a round: without a match it asks for one, and with one it loads the match and
    // plays if the turn is this player's.
    auto takeTurn = [&] {
        if (!matchID) {
            auto request = make<LDMatchRequest>();
            request->setMinPlayers(2);
            request->setMaxPlayers(2);
            // The dash fills the detail's place, so that every "begin" and "end" line has the same
            // number of words.
            auto handler = begin("match", "-");
            LDTurnBasedMatch::findMatchForRequestWithCompletionHandler(
                request, [&, handler](const Ref<LDTurnBasedMatch>& match, const Ref<SysError>& error) {
                    // After a failure the id stays empty and the next round simply asks again.
                    if (!error && match)
                        matchID = match->matchID();
                    handler(error);
                });
            return;
        }
        auto handler = begin("load", *matchID);
        LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
            matchID, [&, handler](const Ref<LDTurnBasedMatch>& match, const Ref<SysError>& error) {
                // Answered first, since the load is over whatever happens next. A turn made below
                // is a request of its own, begun before this handler returns, so `settle` goes on
                // to wait for it too.
                handler(error);
                if (error || !match)
                    return;
                auto local = match->localPlayerParticipant();
                // A match that is over, or in which this player has no place, is forgotten; the
                // next round looks for another.
                if (match->status() == LDTurnBasedMatchStatus::Ended || !local) {
                    matchID.reset();
                    return;
                }
                if (match->currentParticipant() != local)
                    return;
                // A match nobody has played in yet may have no data, which reads as empty text.
                std::string data(match->matchData() ? match->matchData()->view() : std::string_view());
                // A long match makes way for a new one.
                if (data.size() > 4000) {
                    // At about seven bytes a token, such as "812.57;", this comes after some 570
                    // turns. Only this process forgets the match: the data stays with the service,
                    // where `checkDatabase` looks for the tokens.
                    matchID.reset();
                    return;
                }
                // With two players the loop leaves the other one here. It stays null while the
                // local player is the only one listed, and the turn then goes back to that player.
                Ref<LDTurnBasedParticipant> next;
                for (const auto& participant : match->participants())
                    if (participant != local)
                        next = participant;
                // `sequence + 1` is the number `begin` is about to give this turn, so token
                // "812.57;" belongs to request "812-57". The semicolon keeps "812.5;" from being
                // found at the start of "812.57;".
                std::string token = pid + "." + std::to_string(sequence + 1) + ";";
                match->endTurnWithNextParticipantMatchDataCompletionHandler(
                    next ? next : local, SysData::fromString(data + token),
                    begin("turn", *match->matchID() + ":" + token));
            });
    };

    // One delegate serves all of this game's matches, one after another; the messages carry the
    // match number that tells them apart.
    auto peer = std::make_shared<Peer>(shared, pid);
    Ref<LDMatch> live;
    // `searching` holds from the request until its handler runs, also after a cancel; `cancelled`
    // keeps the cancel from being sent again each round.
    bool searching = false, cancelled = false;
    auto searchStarted = std::chrono::steady_clock::now(), matchStarted = searchStarted;
    std::int64_t rounds = 0;
    // Each match's reliable messages are numbered from 0, counting only those the match took for its peer.
    // The peer must receive them from 0 on, once and in order (it may miss the last ones, in flight when one of
    // the two left): also those sent while the link was still being made.
    int matches = 0, accepted = 0;
    // Acts on one of three states each round. In a live match it sends one message and leaves
    // after 15 seconds; during a search it cancels after 20; otherwise it starts a search on every
    // tenth round.
    auto playRealTime = [&] {
        auto now = std::chrono::steady_clock::now();
        if (live) {
            // The number is the count of messages taken so far, so the first message of the first
            // match from process 812 reads "812.1 0".
            std::string text = pid + "." + std::to_string(matches) + " " + std::to_string(accepted);
            Ref<SysError> error;
            // A refused message does not raise the count, so its number is used again in the next
            // round and the receiver sees no gap.
            if (live->sendDataToAllPlayersWithDataMode(SysData::fromString(text), LDMatchDataModeReliable, &error))
                ++accepted;
            if (now - matchStarted > std::chrono::seconds(15)) {
                // The exchange reads and clears in one step; with two steps, a message arriving in
                // between would go uncounted.
                log.line("data " + pid + " " + std::to_string(peer->received.exchange(0)));
                live->disconnect();
                live = nullptr;
            }
            return;
        }
        if (searching) {
            // The cancel does not end the search here: `searching` stays true until the handler
            // has run, so no second search starts beside one that is still unanswered.
            if (!cancelled && now - searchStarted > std::chrono::seconds(20)) {
                cancelled = true;
                LDMatchmaker::sharedMatchmaker()->cancel();
            }
            return;
        }
        // `rounds` is raised before this is called, so the first search starts in the tenth round,
        // not the first.
        if (rounds % 10 != 0)
            return;
        auto request = make<LDMatchRequest>();
        request->setMinPlayers(2);
        request->setMaxPlayers(2);
        // Set before the call, so that a handler running early would not have its `searching =
        // false` overwritten.
        searching = true;
        cancelled = false;
        searchStarted = now;
        auto handler = beginLoose("realtime", "-");
        LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
            request, [&, handler](const Ref<LDMatch>& match, const Ref<SysError>& error) {
                searching = false;
                handler(error);
                if (!error && match) {
                    // A new match number and a count back at 0 begin a new stream: "812.1" is
                    // followed by "812.2", whose first message is 0 again.
                    ++matches;
                    accepted = 0;
                    live = match;
                    live->setDelegate(peer);
                    matchStarted = std::chrono::steady_clock::now();
                }
            });
    };

    bool signedIn = false;
    while (!hung && !fs::exists(folder / "stop")) {
        // A failed sign-in is only logged and tried again, because the service or arenad may be
        // down at that moment. Going back to the top of the loop lets the stop file end the
        // attempts too.
        if (!signedIn) {
            bool ok = false;
            auto handler = begin("signin", "-");
            LDLocalPlayer::localPlayer()->authenticateExistingAccountPasswordCompletionHandler(
                email, password, [&, handler](const Ref<SysError>& error) {
                    ok = !error;
                    handler(error);
                });
            settle();
            signedIn = ok;
            if (!ok)
                pause(std::chrono::milliseconds(300));
            continue;
        }
        // A score that only grows, so that the service's best is at least every acknowledged one.
        std::int64_t value =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        auto score = make<LDScore>(board);
        score->setValue(value);
        // The value goes into the log as decimal text, which `readLogs` reads back as the least
        // the service must hold.
        score->reportScoreWithCompletionHandler(begin("score", std::to_string(value)));
        int which = static_cast<int>(random() % achievementCount);
        // From 1 to 100: a draw of 137 gives 38. The percentages go up and down between reports,
        // and `checkDatabase` expects the service to keep the highest one it acknowledged.
        int percent = 1 + static_cast<int>(random() % 100);
        auto achievement = make<LDAchievement>("a" + std::to_string(which));
        achievement->setPercentComplete(percent);
        achievement->reportAchievementWithCompletionHandler(
            begin("achievement", "a" + std::to_string(which) + ":" + std::to_string(percent)));
        // Sent without waiting for the score and achievement above, so that several requests are
        // under way together when the driver kills something; `settle` below waits for them all.
        takeTurn();
        ++rounds;
        playRealTime();
        settle();
        pause(std::chrono::milliseconds(20 + random() % 80));
    }
    // A match still live at the end logs its count here, as `playRealTime` would have done on
    // leaving it.
    if (live) {
        log.line("data " + pid + " " + std::to_string(peer->received.exchange(0)));
        live->disconnect();
        live = nullptr;
    }
    // The search is not among the outstanding requests, so it is cancelled and waited for
    // separately. Leaving earlier would give a "begin" without an "end" in a game that claims a
    // clean exit, which `readLogs` calls a breach.
    if (searching)
        LDMatchmaker::sharedMatchmaker()->cancel();
    if (!waitFor([&] { return !searching; }, handlerBound)) {
        log.line("hang " + pid);
        hung = true;
    }
    // Handlers that run late would still be counted twice; give them a moment to show.
    pause(std::chrono::milliseconds(200));
    // Only "exit" makes `readLogs` demand that every handler has run. After a hang the log ends in
    // "hung", and status 3 makes `reap` record a breach as well.
    log.line(hung ? "hung " + pid : "exit " + pid);
    return hung ? 3 : 0;
}

// ---- the driver ---------------------------------------------------------------------------------------

using bench::binaries;
using bench::spawn;
// All accounts share it. `prepare` gives it to the account tool and `startGame` to each game, both
// on standard input with a newline that ends the line.
const char* const password = "a long password for the soak";

// Waits for the tool to end. Only a normal exit with status 0 is success; a tool that could not be
// started or died of a signal gives false.
bool runTool(std::vector<std::string> arguments, const std::vector<std::string>& environment = {},
             const std::string& input = {}) {
    pid_t pid = spawn(std::move(arguments), environment, input);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Sample {
    long rss = 0; // kilobytes
    int descriptors = 0;
};

/// The resident size and the open descriptors of one process; nothing when it is gone.
std::optional<Sample> sample(pid_t pid) {
    // The file is gone once the process has left and been collected, which gives the empty answer.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!status)
        return std::nullopt;
    Sample result;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            result.rss = std::strtol(line.c_str() + 6, nullptr, 10);
    // The process may leave while its descriptors are listed. With the error code, the count then
    // stops where it is instead of throwing.
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
         !error && it != fs::directory_iterator(); it.increment(error))
        ++result.descriptors;
    return result;
}

struct Device {
    int index = 0;
    fs::path folder;
    std::string email;
    // -1 while no game runs; `reap`, `chaos` and `finish` take only a positive value for a living
    // child.
    pid_t game = -1;
    // Set once in `run` and used for every game started later, so a restarted game finds the same
    // home and the same service.
    std::vector<std::string> environment;
};

// Sets up the service, starts the games, disturbs them until the time is up, stops everything and
// then judges logs, database and samples. All of it runs on one thread, so the members need no
// lock, but while `chaos` restarts the service nothing else is reaped or sampled.
class Soak {
public:
    Soak(double minutes, int devices, unsigned seed)
        : _minutes(minutes)
        , _random(seed)
        , _seed(seed) {
        // mkdtemp writes the real name over the X's. If it fails, `_folder` stays empty, which
        // `run` tests before it does anything else.
        std::string pattern = (fs::temp_directory_path() / "ludora-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            _folder = pattern;
        for (int i = 0; i < devices; ++i) {
            Device device;
            device.index = i;
            device.folder = _folder / ("device-" + std::to_string(i));
            device.email = "player" + std::to_string(i) + "@soak.example";
            _devices.push_back(device);
        }
    }
    // Any value of LUDORA_SOAK_KEEP, even an empty one, keeps the logs and the database for a look
    // afterwards. The error code keeps a failed removal from throwing out of the destructor.
    ~Soak() {
        std::error_code ignored;
        if (!_folder.empty() && std::getenv("LUDORA_SOAK_KEEP") == nullptr)
            fs::remove_all(_folder, ignored);
    }

    int run() {
        // The order counts: the game and the accounts are loaded into the data folder before the
        // service starts on it. Port 0 lets the system choose, and `serve` remembers the port for
        // restarts.
        if (_folder.empty() || !prepare() || !serve(0)) {
            std::fprintf(stderr, "soak: the service could not be set up\n");
            return 2;
        }
        for (auto& device : _devices) {
            fs::create_directories(device.folder / "home");
            // A home of its own gives each device its own arenad, and LUDORA_HOME is also how
            // `arenadOf` finds it. The address and fingerprint are copied here only once, so a
            // restarted service must come back on the same port.
            device.environment = {"LUDORA_HOME=" + (device.folder / "home").string(),
                                  "XDG_DATA_HOME=" + (device.folder / "data").string(), "LUDORA_SERVICE=" + _address,
                                  "LUDORA_SERVICE_FINGERPRINT=" + _fingerprint};
            startGame(device);
        }
        auto start = std::chrono::steady_clock::now();
        // Fractions of a minute work: 0.5 becomes 30000 ms.
        auto end = start + std::chrono::milliseconds(static_cast<long>(_minutes * 60'000));
        auto nextChaos = start + std::chrono::seconds(2);
        auto nextSample = start;
        while (std::chrono::steady_clock::now() < end) {
            // Done first, so that sampling and chaos below work with the process ids of games that
            // have already been replaced.
            reap();
            auto now = std::chrono::steady_clock::now();
            if (now >= nextSample) {
                takeSamples();
                nextSample = now + std::chrono::seconds(1);
            }
            if (now >= nextChaos) {
                chaos();
                // The next disturbance is due 1500 to 3999 ms after this one began.
                nextChaos = now + std::chrono::milliseconds(1500 + _random() % 2500);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Everything is stopped before it is judged, so the logs and the database no longer change
        // while `report` reads them.
        finish();
        return report();
    }

private:
    fs::path data() const { return _folder / "service"; }

    bool prepare() {
        fs::create_directories(data());
        std::ofstream(_folder / "game.json") << gameFile();
        if (!runTool({binaries + "arenet", "--data", data(), "games", "load", _folder / "game.json"}))
            return false;
        for (auto& device : _devices)
            if (!runTool({binaries + "arenet", "--data", data(), "accounts", "add", device.email, "--alias",
                          "Player " + std::to_string(device.index)},
                         {}, std::string(password) + "\n"))
                return false;
        return true;
    }

    /// Starts the service on `port` (0: any); on a restart the port is taken again, which may need a moment.
    bool serve(int port) {
        // With 200 ms after each failed attempt, a port that stays taken is tried for at least 10
        // seconds before this gives up.
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::string serving;
            _service =
                spawn({binaries + "arenet", "--data", data(), "serve", "--port", std::to_string(port), "--idle", "0"},
                      {}, {}, &serving);
            const std::string prefix = "arenet: serving ";
            if (serving.rfind(prefix, 0) == 0) {
                _address = serving.substr(prefix.size());
                // The port follows the last colon, because a host may contain colons itself:
                // "HOST:40123" gives 40123.
                _port = std::atoi(_address.substr(_address.rfind(':') + 1).c_str());
                std::ifstream(data() / "certificate.sha256") >> _fingerprint;
                return true;
            }
            // A child that did not announce itself is waited for, so that it is gone before the
            // next attempt uses the same data and port.
            if (_service > 0)
                ::waitpid(_service, nullptr, 0);
            _service = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    void startGame(Device& device) {
        // The link in /proc names the running program itself, whatever the current directory or
        // the way it was called.
        device.game = spawn({fs::read_symlink("/proc/self/exe").string(), "game", device.folder.string(), device.email},
                            device.environment, std::string(password) + "\n");
        ++_gamesStarted;
    }

    /// The arenad of a device folder: the process named so whose environment points at that folder.
    std::optional<pid_t> arenadOf(const Device& device) {
        // The whole variable is compared, so the home in device-1 is not mistaken for that in
        // device-10.
        std::string wanted = "LUDORA_HOME=" + (device.folder / "home").string();
        std::error_code error;
        for (auto it = fs::directory_iterator("/proc", error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            std::string name = it->path().filename();
            // Only directories with a number for a name are processes.
            if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
                continue;
            std::string comm;
            std::ifstream(it->path() / "comm") >> comm;
            if (comm != "arenad")
                continue;
            // The entries in this file are separated by zero bytes. If the process has left or the
            // file cannot be read, no variable comes out and the search moves on.
            std::ifstream environment(it->path() / "environ", std::ios::binary);
            for (std::string variable; std::getline(environment, variable, '\0');)
                if (variable == wanted)
                    return static_cast<pid_t>(std::atoi(name.c_str()));
        }
        return std::nullopt;
    }

    // Asks for each child by its own id and without waiting, so it never blocks the loop and never
    // takes a status that `runTool` or `chaos` waits for.
    void reap() {
        for (auto& device : _devices)
            if (device.game > 0) {
                int status = 0;
                if (::waitpid(device.game, &status, WNOHANG) == device.game) {
                    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                        breach("game " + std::to_string(device.game) + " exited with " +
                               std::to_string(WEXITSTATUS(status)));
                    // A death by signal is expected only for games the driver killed itself, which
                    // are listed in `_killed`; any other is a crash.
                    if (WIFSIGNALED(status) && !_killed.count(device.game))
                        breach("game " + std::to_string(device.game) + " died of signal " +
                               std::to_string(WTERMSIG(status)));
                    device.game = -1;
                    // A game that left is replaced at once, however it ended, except while
                    // `finish` waits for all of them to go.
                    if (!_stopping)
                        startGame(device);
                }
            }
        if (_service > 0) {
            int status = 0;
            if (::waitpid(_service, &status, WNOHANG) == _service) {
                // Any exit seen here is a breach, even with status 0, because `chaos` and `finish`
                // collect the service themselves after stopping it.
                breach("the service left by itself");
                _service = -1;
                serve(_port);
            }
        }
    }

    void takeSamples() {
        auto note = [&](const std::string& name, pid_t pid) {
            if (pid <= 0)
                return;
            // The process id is part of the name, so a restarted process begins a series of its
            // own and its warm-up is not compared with the level of the one before.
            if (auto taken = sample(pid))
                _samples[name + " " + std::to_string(pid)].push_back(*taken);
        };
        note("service", _service);
        for (auto& device : _devices) {
            note("game", device.game);
            if (auto daemon = arenadOf(device))
                note("arenad", *daemon);
        }
    }

    /// Device 0 is left alone, so that its game and arenad live the whole run and show their levels.
    void chaos() {
        // Of ten equally likely draws, 0 to 3 kill an arenad, 4 to 6 a game, 7 and 8 the service,
        // and 9 does nothing when there are two devices or more.
        std::uniform_int_distribution<int> pick(0, 9);
        int choice = pick(_random);
        // With device 0 alone there is no other game or arenad to choose, so the draw becomes 9,
        // which the last branch then treats as a kill of the service.
        if (_devices.size() < 2 && choice < 7)
            choice = 9;
        Device& device = _devices[1 + _random() % std::max<std::size_t>(1, _devices.size() - 1)];
        if (choice < 4) {
            if (auto daemon = arenadOf(device)) {
                ::kill(*daemon, SIGKILL);
                ++_arenadKills;
            }
        } else if (choice < 7) {
            if (device.game > 0) {
                // Noted so that `reap`, which collects the game and starts the next one, does not
                // report this signal as a crash.
                _killed.insert(device.game);
                ::kill(device.game, SIGKILL);
                ++_gameKills;
            }
        } else if (choice < 9 || _devices.size() < 2) {
            if (_service > 0) {
                ::kill(_service, SIGKILL);
                ::waitpid(_service, nullptr, 0);
                // Collected right here, so `reap` does not see the exit as the service leaving by
                // itself.
                _service = -1;
                ++_serviceKills;
                // The service stays away for up to 999 ms, so that requests also meet a time with
                // nobody on the port.
                std::this_thread::sleep_for(std::chrono::milliseconds(_random() % 1000));
                if (!serve(_port))
                    breach("the service did not start again on port " + std::to_string(_port));
            }
        }
    }

    // Stops the games first, then the arenads and the service last, since a game needs both to get
    // its open requests answered before it leaves.
    void finish() {
        // Set before the stop files are written, so that `reap` does not replace the games that
        // leave.
        _stopping = true;
        for (auto& device : _devices)
            std::ofstream(device.folder / "stop") << "stop\n";
        // 90 seconds in all, more than the 60 a game gives one wait, so a game stuck in `settle`
        // can log its hang before it is blamed here.
        auto deadline = std::chrono::steady_clock::now() + handlerBound + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline &&
               std::any_of(_devices.begin(), _devices.end(), [](const Device& device) { return device.game > 0; })) {
            // This is what sets `game` back to -1, which the loop's condition waits for.
            reap();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (auto& device : _devices)
            if (device.game > 0) {
                breach("game " + std::to_string(device.game) + " did not leave when asked");
                _killed.insert(device.game);
                ::kill(device.game, SIGKILL);
                ::waitpid(device.game, nullptr, 0);
                device.game = -1;
            }
        for (auto& device : _devices)
            runTool({binaries + "arenactl", "stop"}, device.environment);
        // An arenad that stays once asked to stop would stay for good: its folder goes with the soak's.
        auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (auto& device : _devices) {
            // The 10 seconds are shared by all devices, not given to each.
            while (arenadOf(device) && std::chrono::steady_clock::now() < stopDeadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (auto daemon = arenadOf(device)) {
                breach("arenad " + std::to_string(*daemon) + " of device " + std::to_string(device.index) +
                       " did not stop when asked");
                ::kill(*daemon, SIGKILL);
            }
        }
        if (_service > 0) {
            ::kill(_service, SIGTERM);
            ::waitpid(_service, nullptr, 0);
            _service = -1;
        }
    }

    // A breach never stops the run: it is printed at once and kept, and `report` lists them all
    // again and derives the exit status from them.
    void breach(const std::string& text) {
        _breaches.push_back(text);
        std::fprintf(stderr, "soak: %s\n", text.c_str());
    }

    /// Reads every game's log: each handler once, nothing left waiting by a game that left cleanly; answers
    /// the acknowledged reports.
    void readLogs(std::map<std::string, std::int64_t>& bestScore,
                  std::map<std::pair<std::string, std::string>, int>& bestPercent,
                  std::vector<std::pair<std::string, std::string>>& turns) {
        for (auto& device : _devices) {
            // One file holds all the games this device had, one after another, so the tables below
            // are per device and tell games apart by process id.
            std::ifstream log(device.folder / "game.log");
            std::map<std::string, std::set<std::string>> waiting; // by process
            std::map<std::string, int> ends;
            std::set<std::string> begun, clean;
            std::map<std::string, std::string> kinds;
            std::map<std::string, int> expected; // the next message number by receiver and sending match
            // Streams already reported, so that one gap gives one breach and not one for every
            // later message.
            std::set<std::string> gapped;
            for (std::string line; std::getline(log, line);) {
                std::istringstream words(line);
                std::string what, id, outcome, kind, detail;
                words >> what >> id;
                // From "812-3" this takes "812". Lines that carry only a process id have no dash,
                // and the whole word is kept.
                std::string process = id.substr(0, id.find('-'));
                if (what == "begin") {
                    words >> kind;
                    kinds[id] = kind;
                    begun.insert(id);
                    waiting[process].insert(id);
                    ++_requests;
                } else if (what == "end") {
                    words >> outcome >> kind >> detail;
                    if (!begun.count(id))
                        breach("a handler ran for request " + id + ", which was never sent");
                    // Compared with 2 exactly, so a handler that runs three times is still
                    // reported once.
                    if (++ends[id] == 2)
                        breach("the handler of request " + id + " (" + kind + ") ran more than once");
                    waiting[process].erase(id);
                    // Only acknowledged requests are checked against the database. A failed one
                    // proves nothing, since the service may have been killed before or after
                    // storing it, so it is counted but is no breach.
                    if (outcome == "ok") {
                        ++_acknowledged;
                        if (kind == "score")
                            bestScore[device.email] =
                                std::max<std::int64_t>(bestScore[device.email], std::stoll(detail));
                        else if (kind == "achievement") {
                            // "a7:38" splits into the achievement a7 and 38 percent.
                            auto colon = detail.find(':');
                            auto& best = bestPercent[{device.email, detail.substr(0, colon)}];
                            best = std::max(best, std::stoi(detail.substr(colon + 1)));
                        } else if (kind == "realtime") {
                            // Counted for each player that got an answer, so a match both games
                            // report adds two.
                            ++_matches;
                        } else if (kind == "turn") {
                            // Split at the last colon, because the token has none while the
                            // match's id, which comes first, might.
                            auto colon = detail.rfind(':');
                            turns.emplace_back(detail.substr(0, colon), detail.substr(colon + 1));
                            ++_turns;
                        }
                    } else {
                        ++_failed;
                    }
                } else if (what == "hang" || what == "hung") {
                    // "hang" is written when a wait runs out and "hung" on leaving; only the first
                    // is reported, so one wait is not counted twice. The id here is the bare
                    // process id, the key of `waiting`.
                    if (what == "hang") {
                        std::string unanswered;
                        for (const auto& waitingID : waiting[id])
                            unanswered += " " + waitingID + " (" + kinds[waitingID] + ")";
                        breach("a handler in game " + id + " kept it waiting over " +
                               std::to_string(handlerBound.count()) + " s; unanswered:" + unanswered);
                    }
                } else if (what == "recv") {
                    // "recv RECEIVER SENDER.MATCH NUMBER"
                    std::string stream, number;
                    words >> stream >> number;
                    int got = std::atoi(number.c_str());
                    // The first message of a stream stores its own number and is tested against 0;
                    // later ones are tested against the stored number. With 0, 1, 3 the third
                    // message finds 2 due and is a breach.
                    auto [at, first] = expected.try_emplace(id + " " + stream, got);
                    if (first) {
                        ++_streams;
                        if (got != 0) {
                            ++_lateStreams;
                            gapped.insert(at->first);
                            breach("game " + id + " received match " + stream + " from message " + number +
                                   ", not from 0");
                        }
                    } else if (got != at->second && !gapped.count(at->first)) {
                        gapped.insert(at->first);
                        breach("game " + id + " received message " + number + " of match " + stream + " where " +
                               std::to_string(at->second) + " was due");
                    }
                    // Goes on from what really came, not from what was due: after 0, 1, 3 the next
                    // one expected is 4.
                    at->second = got + 1;
                } else if (what == "data") {
                    std::string count;
                    words >> count;
                    // This total comes from the games' own counters, written when they leave a
                    // match. A killed game writes none, so it can be lower than the number of
                    // "recv" lines.
                    _matchData += std::atoi(count.c_str());
                } else if (what == "exit") {
                    clean.insert(id);
                }
            }
            // Killed and hung games are passed over: handlers of a killed game died with it, and a
            // hang has its own breach.
            for (auto& [process, ids] : waiting)
                if (clean.count(process) && !ids.empty())
                    breach("game " + process + " left with " + std::to_string(ids.size()) +
                           " handlers that never ran, the first for " + *ids.begin());
        }
    }

    void checkDatabase(const std::map<std::string, std::int64_t>& bestScore,
                       const std::map<std::pair<std::string, std::string>, int>& bestPercent,
                       const std::vector<std::pair<std::string, std::string>>& turns) {
        try {
            arenet::ArenetDatabase database(data() / "arenet.db");
            // One lock covers all the queries, and as it is declared after the database it is
            // released before the database closes.
            std::lock_guard guard(database.lock());
            for (auto& [email, best] : bestScore) {
                auto query = database.prepare("SELECT max(s.value) FROM scores s JOIN accounts a ON a.id = s.account "
                                              "WHERE a.name = ? AND s.game = ? AND s.category = ?");
                query.with(email, gameID, board);
                // max() over no rows still gives one row, holding NULL, hence the second test. -1
                // is below every value a game reports, so a missing score always counts as lost.
                std::int64_t stored = query.step() && !query.isNull(0) ? query.integer(0) : -1;
                // Less than, not different: the service may have stored a later score whose answer
                // was lost in a kill, and then rightly holds more than the log shows.
                if (stored < best)
                    breach("the service lost " + email + "'s acknowledged score " + std::to_string(best) +
                           " (it holds " + std::to_string(stored) + ")");
            }
            for (auto& [key, best] : bestPercent) {
                auto query = database.prepare("SELECT h.percent FROM achievements h JOIN accounts a ON a.id = "
                                              "h.account WHERE a.name = ? AND h.game = ? AND h.identifier = ?");
                query.with(key.first, gameID, key.second);
                // A plain column gives no row at all when nothing is stored, and -1 is below the
                // least percentage a game sends.
                double stored = query.step() ? query.real(0) : -1;
                if (stored < best)
                    breach("the service lost " + key.first + "'s acknowledged " + std::to_string(best) + "% on " +
                           key.second + " (it holds " + std::to_string(stored) + ")");
            }
            for (auto& [match, token] : turns) {
                auto query = database.prepare("SELECT data FROM tb_matches WHERE session_id = ?");
                query.with(match);
                // Stays empty when the match or its data is missing, so the token is not found and
                // the turn counts as lost.
                std::string stored;
                if (query.step() && !query.isNull(0)) {
                    auto bytes = query.blob(0);
                    stored.assign(bytes.begin(), bytes.end());
                }
                if (stored.find(token) == std::string::npos)
                    breach("the service lost the acknowledged turn " + token + " of match " + match);
            }
        } catch (const std::exception& error) {
            breach(std::string("the service's database could not be read: ") + error.what());
        }
    }

    /// How far the resident size may grow beyond a plain build's allowance: under the address sanitizer the
    /// quarantine's size (ASAN_OPTIONS' quarantine_size_mb, 256 MB unless set) and the threads' own
    /// quarantines; no bound under the thread sanitizer. A leak in a process that leaves is still caught
    /// there: the leak checker makes its exit status non-zero.
    static std::optional<long> sanitizerAllowance() {
        // An empty answer means that memory is not judged at all, while 0 means the plain build's
        // limit with nothing added.
        if (threadSanitizer)
            return std::nullopt;
        if (!addressSanitizer)
            return 0;
        long megabytes = 256;
        if (const char* options = std::getenv("ASAN_OPTIONS")) {
            std::string text = options;
            const std::string key = "quarantine_size_mb=";
            if (auto at = text.find(key); at != std::string::npos)
                megabytes = std::strtol(text.c_str() + at + key.size(), nullptr, 10);
        }
        // In kilobytes, like VmRSS: the default gives (256 + 64) * 1024 = 327680, and
        // quarantine_size_mb=64 gives 131072. The 64 added stands for the threads' own
        // quarantines.
        return (std::max(0L, megabytes) + 64) * 1024;
    }

    /// A process that lived long enough holds its level when the floor (the least sample) of the last quarter
    /// of its life is not well above that of the second (the first is warming up). Floors, because pools and
    /// caches that fill and drain raise the peaks; a leak raises the floor. arenad keeps up to four idle
    /// connections to the service, four descriptors each, that a busy stretch may fill and keep. Descriptors
    /// mean the same under the sanitizers; memory is bounded as `sanitizerAllowance` says.
    void checkLevels() {
        const std::optional<long> allowance = sanitizerAllowance();
        if (!allowance)
            std::printf("  (memory is not checked under the thread sanitizer)\n");
        else if (*allowance > 0)
            std::printf("  (memory may grow by a further %ld kB under the address sanitizer)\n", *allowance);
        for (auto& [name, samples] : _samples) {
            // At one sample a second, a process must live for about 16 seconds, which leaves at
            // least four samples in each quarter.
            if (samples.size() < 16)
                continue;
            // 18 samples give quarters of 4: the second covers samples 4 to 7 and the last,
            // counted from the end, 14 to 17.
            std::size_t quarter = samples.size() / 4;
            auto floor = [&](std::size_t from, auto field) {
                long least = field(samples[from]);
                for (std::size_t i = from; i < from + quarter; ++i)
                    least = std::min(least, field(samples[i]));
                return least;
            };
            auto rss = [](const Sample& sample) {
                return sample.rss;
            };
            auto fds = [](const Sample& sample) {
                return static_cast<long>(sample.descriptors);
            };
            long rssSecond = floor(quarter, rss), rssLast = floor(samples.size() - quarter, rss);
            long fdsSecond = floor(quarter, fds), fdsLast = floor(samples.size() - quarter, fds);
            // For arenad, 16 is the four idle connections at four descriptors each, on top of the
            // 4 every process may gain.
            long fdsSlack = name.rfind("arenad", 0) == 0 ? 4 + 16 : 4;
            std::printf("  %-16s %4zu samples  RSS %7ld -> %7ld kB  descriptors %3ld -> %3ld\n", name.c_str(),
                        samples.size(), rssSecond, rssLast, fdsSecond, fdsLast);
            // On a plain build, a floor of 40000 kB may rise to 40000 * 1.25 + 4096 = 54096 kB.
            // The fixed part keeps small processes from failing over a few pages.
            if (allowance && static_cast<double>(rssLast) > static_cast<double>(rssSecond) * 1.25 + 4096 + *allowance)
                breach(name + "'s memory grew from " + std::to_string(rssSecond) + " to " + std::to_string(rssLast) +
                       " kB");
            if (fdsLast > fdsSecond + fdsSlack)
                breach(name + "'s open descriptors grew from " + std::to_string(fdsSecond) + " to " +
                       std::to_string(fdsLast));
        }
    }

    int report() {
        std::map<std::string, std::int64_t> bestScore;
        std::map<std::pair<std::string, std::string>, int> bestPercent;
        std::vector<std::pair<std::string, std::string>> turns;
        // Must come before `checkDatabase`, as it fills the three collections that are compared
        // there.
        readLogs(bestScore, bestPercent, turns);
        checkDatabase(bestScore, bestPercent, turns);
        std::printf("soak: %.1f minutes, %zu devices, seed %u\n", _minutes, _devices.size(), _seed);
        std::printf("  killed: arenad %d, service %d, games %d (games started %d)\n", _arenadKills, _serviceKills,
                    _gameKills, _gamesStarted);
        std::printf("  requests %d: acknowledged %d (turns %d), failed %d\n", _requests, _acknowledged, _turns,
                    _failed);
        std::printf("  real-time matches %d, messages received in them %d, in %d streams (%d joined late)\n", _matches,
                    _matchData, _streams, _lateStreams);
        checkLevels();
        // Without this, a run in which every request failed would pass, since the database checks
        // would have nothing to compare.
        if (_acknowledged == 0)
            breach("the service acknowledged nothing");
        std::printf("soak: %zu breaches\n", _breaches.size());
        for (auto& text : _breaches)
            std::printf("  %s\n", text.c_str());
        // Decided after all the checks, so a breach from any of them gives status 1; `run` keeps 2
        // for a failed setup.
        return _breaches.empty() ? 0 : 1;
    }

    double _minutes;
    std::mt19937 _random;
    unsigned _seed;
    fs::path _folder;
    std::vector<Device> _devices;
    pid_t _service = -1;
    // Taken from the first announcement of the service and asked for again at every restart.
    int _port = 0;
    std::string _address;
    std::string _fingerprint;
    bool _stopping = false;
    // Games the driver killed on purpose, which `reap` consults when it collects them.
    std::set<pid_t> _killed;
    std::map<std::string, std::vector<Sample>> _samples;
    std::vector<std::string> _breaches;
    int _arenadKills = 0, _serviceKills = 0, _gameKills = 0, _gamesStarted = 0;
    int _requests = 0, _acknowledged = 0, _failed = 0, _turns = 0, _matches = 0, _matchData = 0;
    int _streams = 0, _lateStreams = 0;
};

int usage() {
    std::fprintf(stderr, "usage: ludora-soak [--minutes N] [--devices K] [--seed S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Writing to a pipe or socket whose other end was killed then returns an error instead of
    // ending the process. It is set before the roles part, so it holds for the driver and the
    // games.
    std::signal(SIGPIPE, SIG_IGN);
    // The form `startGame` uses; everything else is read as options of the driver.
    if (argc == 4 && std::strcmp(argv[1], "game") == 0)
        return runGame(argv[2], argv[3]);
    double minutes = 1;
    int devices = 4;
    // `report` prints the seed, so a run's draws can be repeated with `--seed`, though not the
    // timing of the processes.
    unsigned seed = static_cast<unsigned>(std::random_device()());
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Every option takes a value, so a last word standing alone is refused before it is looked
        // at.
        if (i + 1 >= argc)
            return usage();
        if (option == "--minutes")
            minutes = std::atof(argv[++i]);
        else if (option == "--devices")
            devices = std::atoi(argv[++i]);
        else if (option == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else
            return usage();
    }
    // Text that is not a number becomes 0 in atof and atoi, so it is refused here as well.
    if (minutes <= 0 || devices < 1)
        return usage();
    // The temporary lives until `run` has returned its status, so the folder is removed only after
    // the report has read it.
    return Soak(minutes, devices, seed).run();
}
