/*
 * Parses the command line and runs one command: serving, or an operator's task on the database in
 * the data folder. run binds each option to a local variable, lets programParse fill them and
 * calls the function of the chosen command. The operator's tasks open the database file directly
 * and do not talk to a running service. Failures are thrown and become a message on standard error
 * and a failure status in run. In serve the order of steps matters, since threads inherit the
 * signal mask and the public address depends on the bound port.
 */
#include "ArenetCommands.h"

#include "ArenetDatabase.h"
#include "ArenetFiles.h"
#include "ArenetGames.h"
#include "ArenetLeaderboards.h"
#include "ArenetServer.h"
#include "ArenetService.h"

#include "ludora/host/base/SysEnvironment.h"
#include "ludora/host/base/SysLog.h"
#include "programs/ProgramCommandLine.h"

#include <boost/asio/ip/address.hpp>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace ludora::arenet {

namespace {

// The initial values apply when an option is left out, so they must agree with the defaults named
// in run's help texts.
struct ServeOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 47800;
    unsigned short probePort = 47810;
    std::string publicURL;
    std::string certificate;
    std::string key;
    // Negative means that --idle was not given; 0 is a real choice, so it cannot serve as the
    // mark.
    double idle = -1;
};

// Every command gets its folder here, so the folder is prepared before a database or certificate
// in it is opened.
std::filesystem::path folderOf(const std::string& data) {
    std::filesystem::path folder = data.empty() ? defaultDataFolder() : std::filesystem::path(data);
    prepareDataFolder(folder);
    return folder;
}

// The option wins over LUDORA_SERVICE_IDLE, which wins over 300 seconds. Fractions of a second
// count: 2.5 gives 2500 milliseconds.
std::chrono::milliseconds idleOf(double seconds) {
    if (seconds >= 0)
        return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
    return SysEnvironmentSeconds("LUDORA_SERVICE_IDLE", 31536000).value_or(std::chrono::seconds(300));
}

// Gives the base URL under which devices reach the service. `port` is the one the server really
// listens on, which differs from options.port when that is 0.
std::string publicBaseOf(const ServeOptions& options, unsigned short port) {
    if (!options.publicURL.empty()) {
        std::string base = options.publicURL;
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        return base;
    }
    // Takes only a literal IP address and throws on a host name, so listening by name fails here
    // unless --public-url is given.
    auto address = boost::asio::ip::make_address(options.address);
    if (address.is_unspecified())
        throw std::runtime_error("listening on every address needs the service's own name: give --public-url");
    std::string host = address.is_v6() ? "[" + options.address + "]" : options.address;
    return "https://" + host + ":" + std::to_string(port);
}

/// Each device holds a push connection open: take as many descriptors as the system lets this user have.
void raiseDescriptorLimit() {
    rlimit limit{};
    // A process may raise its soft limit up to the hard one without privileges. The result is not
    // checked: if the call fails, the service runs on with the old limit.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Serves on the calling thread and returns once the server has stopped, whether by a signal or by
// itself.
int serve(const std::string& data, const ServeOptions& options) {
    raiseDescriptorLimit();
    // Signals are taken on a thread of their own, which asks the server to stop. They are blocked
    // before any other thread starts, so that each thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // sigwait in the watcher needs these signals blocked; unblocked, their default action would
    // end the process before the server could stop in order.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    auto folder = folderOf(data);
    ArenetServiceOptions serviceOptions{folder, ""};
    ArenetService service(serviceOptions);
    ArenetServerOptions serverOptions;
    serverOptions.address = options.address;
    serverOptions.port = options.port;
    serverOptions.idle = idleOf(options.idle);
    serverOptions.certificate = ArenetCertificate::prepare(folder, options.certificate, options.key);
    // Declared after the service that it is built on, so it is destroyed before it.
    ArenetServer server(service, serverOptions);
    server.start();
    // Must follow start: with --port 0 the real port is known only then.
    service.setPublicBase(publicBaseOf(options, server.port()));
    std::cout << "arenet: serving " << service.options().publicBase << std::endl;
    // Without the probe devices still play; they only learn less of their outside addresses. (The line that says
    // where the service serves comes first: starters read it.)
    if (options.probePort && !service.probe().start(options.address, options.probePort))
        SysLog::write("arenet: the address probe cannot use port " + std::to_string(options.probePort));

    // sigwait returns in ordinary thread context, so stop may be called here without the limits
    // that apply inside a signal handler.
    std::thread watcher([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
    server.run();
    // Wake the watcher if the server left by itself.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // If the server left by itself, the watcher takes the SIGTERM sent above and calls stop once
    // more, after run has returned. The join is required: the thread uses `signals` and `server`
    // by reference, and destroying a joinable std::thread terminates the process.
    watcher.join();
    return 0;
}

// loadFile throws when it fails, so the summary line appears only for a game that was loaded.
int loadGame(const std::string& data, const std::string& file) {
    ArenetDatabase database(ArenetService::databasePath(folderOf(data)));
    ArenetGame game = ArenetGames::loadFile(database, file);
    std::cout << "arenet: loaded " << game.bundleID << " (" << game.leaderboards.size() << " leaderboards, "
              << game.achievements.size() << " achievements)" << std::endl;
    return 0;
}

// The password comes from the first line of standard input, which keeps it out of the process list
// and the shell's history. Only the new player ID goes to standard output, so a script can take it
// as it is.
int addAccount(const std::string& data, const std::string& name, const std::string& alias,
               const std::optional<std::string>& first, const std::optional<std::string>& last) {
    std::string password;
    std::getline(std::cin, password);
    if (password.empty())
        throw std::invalid_argument("give the password on standard input");
    ArenetDatabase database(ArenetService::databasePath(folderOf(data)));
    // Hashing a password is slow by design, so it is done before the lock is taken.
    std::string hash = ArenetAccounts::hashPassword(password, ArenetPasswordCost::Interactive);
    std::lock_guard guard(database.lock());
    ArenetAccount account = ArenetAccounts::create(database, name, hash, alias);
    if (first || last)
        ArenetAccounts::setNames(database, account.id, first, last);
    std::cout << account.playerID << std::endl;
    return 0;
}

// The state's name is checked before the database is opened, so a misspelt one changes nothing.
int setState(const std::string& data, const std::string& name, const std::string& stateName) {
    auto state = ArenetAccounts::stateNamed(stateName);
    if (!state)
        throw std::invalid_argument("unknown state " + stateName +
                                    " (active, underage, disabled, change-password, authorize, blocked)");
    ArenetDatabase database(ArenetService::databasePath(folderOf(data)));
    std::lock_guard guard(database.lock());
    auto account = ArenetAccounts::byName(database, name);
    if (!account)
        throw std::invalid_argument("no account " + name);
    // One transaction covers both steps, so an account is never left barred with its devices still
    // holding it. `account` was read before the change, so refusal is asked of a copy that carries
    // the new state; 0 means that the account may still play.
    database.transaction([&] {
        ArenetAccounts::setState(database, account->id, *state);
        // An account that may no longer play loses the devices that hold it.
        if (ArenetAccount changed = *account; (changed.state = *state, changed.refusal() != 0))
            ArenetAccounts::revokeAll(database, account->id);
    });
    return 0;
}

int backup(const std::string& data, const std::string& file) {
    ArenetDatabase::backup(ArenetService::databasePath(folderOf(data)), file);
    std::cout << "arenet: backed up to " << file << std::endl;
    return 0;
}

struct ScoreOptions {
    std::string game;
    std::string category;
    std::string name;
    std::int64_t value = 0;
    // May be a fraction: 0.5 dates the score twelve hours back.
    double daysAgo = 0;
};

// Records a score as though the player had reported it `daysAgo` days before now, on every scope whose period
// holds that moment: an operator's way to fill a board with history (a device's report is always dated now).
// A running service reads a board from the database once, so this is for a service that is not serving yet.
int addScore(const std::string& data, const ScoreOptions& options) {
    // Written as a negated comparison so that NaN is refused too: `daysAgo < 0` is false for NaN
    // and would let it through.
    if (!(options.daysAgo >= 0))
        throw std::invalid_argument("--days-ago cannot be negative");
    ArenetDatabase database(ArenetService::databasePath(folderOf(data)));
    // Held across the lookups and the submission, so the score is recorded for the game and
    // account just found.
    std::lock_guard guard(database.lock());
    ArenetGames games;
    auto game = games.find(database, options.game);
    if (!game)
        throw std::invalid_argument("no game " + options.game);
    const ArenetLeaderboard* board = game->leaderboard(options.category);
    if (!board)
        throw std::invalid_argument("no leaderboard " + options.category + " in " + options.game);
    auto account = ArenetAccounts::byName(database, options.name);
    if (!account)
        throw std::invalid_argument("no account " + options.name);
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    ArenetLeaderboards leaderboards(database);
    // A day counts as 86400 seconds, so 1.5 days dates the score 129600 seconds before now.
    leaderboards.submit(*game, *board, account->id, options.value, 0, now - options.daysAgo * 86400);
    return 0;
}

} // namespace

// Returns the process's exit status. The variables bound to options are written while parsing and
// read afterwards, so they must live in this function's scope until the command has run.
int ArenetCommands::run(int argc, char** argv) {
    CLI::App app{"The game service: one process serves every device over HTTPS.", "arenet"};
    programs::programDescribe(app);
    // One command at a time; a missing one is reported after parsing (programParse).
    app.require_subcommand(0, 1);
    std::string data;
    app.add_option("--data", data, "the data folder (default: $XDG_DATA_HOME/ludora/arenet)");

    ServeOptions serveOptions;
    auto* serveCommand = app.add_subcommand("serve", "serve HTTPS until idle or stopped");
    serveCommand->add_option("--listen", serveOptions.address, "the address to listen on (default 127.0.0.1)");
    serveCommand->add_option("--port", serveOptions.port, "the port (default 47800; 0 picks one)");
    serveCommand->add_option("--probe-port", serveOptions.probePort,
                             "the first of the address probe's four UDP ports (default 47810; 0 serves none)");
    serveCommand->add_option("--public-url", serveOptions.publicURL, "https://host:port as devices reach it");
    serveCommand->add_option("--certificate", serveOptions.certificate, "the operator's certificate (PEM)");
    serveCommand->add_option("--key", serveOptions.key, "the operator's key (PEM)");
    serveCommand->add_option("--idle", serveOptions.idle,
                             "leave after this many seconds without a connection; 0 stays "
                             "(default: LUDORA_SERVICE_IDLE, else 300)");

    auto* games = app.add_subcommand("games", "the games that the service knows");
    games->require_subcommand(0, 1);
    std::string gameFile;
    auto* load = games->add_subcommand("load", "load or replace a game from its JSON file");
    load->add_option("FILE", gameFile, "the game's description")->required();

    auto* accounts = app.add_subcommand("accounts", "the service's accounts");
    accounts->require_subcommand(0, 1);
    // `name` is bound by both "add" and "set-state"; they cannot clash, because `accounts` accepts
    // at most one subcommand.
    std::string name, alias, state;
    auto* add = accounts->add_subcommand("add", "add an account; the password is read from standard input");
    add->add_option("NAME", name, "the account name, an e-mail address")->required();
    add->add_option("--alias", alias, "the player's public nickname")->required();
    // Optional, so that a name left out can be told from one given as an empty text.
    std::optional<std::string> firstName, lastName;
    add->add_option("--first-name", firstName, "the player's first name, for friends only");
    add->add_option("--last-name", lastName, "the player's last name, for friends only");
    auto* setStateCommand = accounts->add_subcommand("set-state", "set what an account may do");
    setStateCommand->add_option("NAME", name, "the account name")->required();
    setStateCommand->add_option("STATE", state, "active, underage, disabled, change-password, authorize or blocked")
        ->required();

    auto* scores = app.add_subcommand("scores", "the scores on the games' leaderboards");
    scores->require_subcommand(0, 1);
    ScoreOptions scoreOptions;
    auto* addScoreCommand =
        scores->add_subcommand("add", "record an account's score, dated now or some days ago (before serving)");
    addScoreCommand->add_option("GAME", scoreOptions.game, "the game's bundle identifier")->required();
    addScoreCommand->add_option("CATEGORY", scoreOptions.category, "the leaderboard")->required();
    addScoreCommand->add_option("NAME", scoreOptions.name, "the account name")->required();
    addScoreCommand->add_option("VALUE", scoreOptions.value, "the score")->required();
    addScoreCommand->add_option("--days-ago", scoreOptions.daysAgo, "how long ago it was reported (default 0)");

    std::string backupFile;
    auto* backupCommand =
        app.add_subcommand("backup", "copy the database to FILE, safely while a service serves the same folder");
    backupCommand->add_option("FILE", backupFile, "the copy to write (replaced once whole)")->required();

    // A status here means that parsing has already settled the outcome; without one, the chosen
    // command runs.
    if (auto status = programs::programParse(app, argc, argv))
        return *status;
    try {
        // A subcommand tests true when it was given. For the groups, the inner command is tested,
        // such as `load` and not `games`.
        if (*serveCommand)
            return serve(data, serveOptions);
        if (*load)
            return loadGame(data, gameFile);
        if (*add)
            return addAccount(data, name, alias, firstName, lastName);
        if (*setStateCommand)
            return setState(data, name, state);
        if (*addScoreCommand)
            return addScore(data, scoreOptions);
        if (*backupCommand)
            return backup(data, backupFile);
    } catch (const std::exception& error) {
        // Mistakes that parsing cannot see, such as an unknown state or --key without
        // --certificate, also end here and give the failure status, not the usage one.
        std::cerr << "arenet: " << error.what() << std::endl;
        return programs::ProgramStatusFailed;
    }
    // Reached when none of the commands above was chosen.
    return programs::ProgramStatusUsage;
}

} // namespace ludora::arenet
