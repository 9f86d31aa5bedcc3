// The arenet program itself: its commands, and a served process killed and
// started again.

#include "ArenetTestService.h"

#include "arenet/ArenetDatabase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built program as child processes on temporary data folders and judges it by its output,
// its exit codes and what a served process answers. Commands first fill a folder with a game,
// accounts and scores; then a service is started on it, its port is read from its first line of
// output and its certificate fingerprint from the folder, and a test device talks to it. The
// folder is the state that processes share, which is how a kill, a restart, a command beside a
// live service and a restored backup can be checked.
extern char** environ;

namespace ludora::arenet::test {
namespace {

const std::string program = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenet";

// A child process of the program, with its standard input and output on pipes.
class Child {
public:
    // When a pipe cannot be made, the constructor returns with the process id still at -1, so the
    // destructor has nothing to kill. Otherwise the parent keeps the writing end of the child's
    // input and the reading end of its output.
    explicit Child(std::vector<std::string> arguments) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output and error text go into the same pipe, so a complaint can be read with readAll
        // whichever stream the program uses.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        // The child must not keep the parent's ends. Holding the writing end of its own input, it
        // would never see the end of that input after the parent closed it.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The program's path is put in front before the pointers are collected. Inserting moves
        // the strings, so pointers taken earlier could be left dangling.
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. If it kept the writing end of the output, readAll
        // would wait forever, since the pipe would still have a writer after the child has gone.
        close(in[0]);
        close(out[1]);
        _input = in[1];
        _output = out[0];
    }
    // A test that stops at a failed assertion must not leave a service running, so a child not yet
    // waited for is killed and collected. One already waited for is left alone, because the system
    // may have given its number to another process.
    ~Child() {
        if (_pid > 0 && !_reaped) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        close(_input);
        close(_output);
    }

    // Closing the pipe tells the child that its input is complete, so this can be used once per
    // child. The -1 keeps the destructor from closing a descriptor number that may since belong to
    // something else.
    void write(const std::string& text) {
        [[maybe_unused]] auto written = ::write(_input, text.data(), text.size());
        close(_input);
        _input = -1;
    }
    /// One line of its output, without the line end.
    std::string readLine() {
        // Reads one byte at a time so that nothing after the line end is taken; a later readAll
        // gets the rest. If the output ends first, what was read so far is returned, which is an
        // empty string for a child that printed nothing.
        std::string line;
        char c;
        while (::read(_output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    // Returns only once the output is closed, which in practice means when the child ends, so it
    // is not for a service that is still serving. It is called before wait: a child with more to
    // say than the pipe holds would block, and wait would never return.
    std::string readAll() {
        std::string text;
        char buffer[512];
        ssize_t count;
        while ((count = ::read(_output, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }
    // Gives the exit code, or the negated signal number when a signal ended the child: -9 after
    // SIGKILL, -15 for a SIGTERM that was not handled. A result of 0 thus proves that the process
    // left by itself and in order.
    int wait() {
        int status = 0;
        waitpid(_pid, &status, 0);
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    void signal(int number) { kill(_pid, number); }

private:
    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
    bool _reaped = false;
};

/// Loads the tiles game into the service's data folder `data` with the service's own tool, and adds each of
/// `accounts` (name and alias) with the password "pw"; whether every account was added.
bool prepareTiles(const ludora::test::TemporaryFolder& folder, const std::string& data,
                  const std::vector<std::pair<std::string, std::string>>& accounts) {
    folder.write("tiles.json", tilesGameJSON());
    Child({"--data", data, "games", "load", (folder.path() / "tiles.json").string()}).wait();
    bool added = true;
    for (const auto& [name, alias] : accounts) {
        Child add({"--data", data, "accounts", "add", name, "--alias", alias});
        // The password travels over standard input, not as an argument.
        add.write("pw\n");
        // The wait stands to the left of the && so that this child is waited for even when an
        // earlier account has failed.
        added = add.wait() == 0 && added;
    }
    return added;
}

unsigned short portOf(const std::string& line) {
    auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

// An absent file gives an empty string. The tests read it after the service has printed its line,
// when the certificate is known to be in place.
std::string fingerprintIn(const std::filesystem::path& folder) {
    std::ifstream file(folder / "certificate.sha256");
    std::string line;
    std::getline(file, line);
    return line;
}

TEST(ArenetProcessTest, CommandsLoadGamesAndAddAccountsAndRefuseBadInput) {
    ludora::test::TemporaryFolder folder;
    std::string data = (folder.path() / "data").string();
    folder.write("bad.json", R"({"bundle-id": "org.example.bad", "name": "Bad",
                                "leaderboards": [{"id": "a", "title": "A", "order": "sideways"}]})");
    Child bad({"--data", data, "games", "load", (folder.path() / "bad.json").string()});
    std::string complaint = bad.readAll();
    EXPECT_EQ(bad.wait(), 1);
    // The complaint has to name the path of the wrong entry, index included, so that the writer of
    // the file can find it.
    EXPECT_NE(complaint.find("leaderboards[0].order"), std::string::npos) << complaint;

    folder.write("tiles.json", tilesGameJSON());
    Child good({"--data", data, "games", "load", (folder.path() / "tiles.json").string()});
    EXPECT_NE(good.readAll().find("org.example.tiles"), std::string::npos);
    EXPECT_EQ(good.wait(), 0);

    Child add({"--data", data, "accounts", "add", "ann@example.org", "--alias", "Ann", "--first-name", "Ann",
               "--last-name", "Lee"});
    add.write("secret words\n");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the player identifier's prefix.
    EXPECT_EQ(add.readLine().rfind("G:", 0), 0u);
    EXPECT_EQ(add.wait(), 0);
    // The name differs from Ann's only in its capitals and must still count as taken.
    Child again({"--data", data, "accounts", "add", "ANN@example.org", "--alias", "Other"});
    again.write("x\n");
    EXPECT_NE(again.readAll().find("belongs to another account"), std::string::npos);
    EXPECT_EQ(again.wait(), 1);
    Child state({"--data", data, "accounts", "set-state", "ann@example.org", "sleepy"});
    EXPECT_EQ(state.wait(), 1);
}

TEST(ArenetProcessTest, ScoresAddedWithAnAgeShowOnlyOnTheScopesOfTheirDate) {
    ludora::test::TemporaryFolder folder;
    std::string data = (folder.path() / "data").string();
    // Ann will get 500 points dated thirty days back and Bob 20 points dated now. Thirty days lie
    // outside the current week on whatever day the test runs, so the expected lists do not depend
    // on the date.
    ASSERT_TRUE(prepareTiles(folder, data, {{"ann@example.org", "ann"}, {"bob@example.org", "bob"}}));
    EXPECT_EQ(Child({"--data", data, "scores", "add", "org.example.tiles", "classic", "ann@example.org", "500",
                     "--days-ago", "30"})
                  .wait(),
              0);
    EXPECT_EQ(Child({"--data", data, "scores", "add", "org.example.tiles", "classic", "bob@example.org", "20"}).wait(),
              0);
    // Each row has one wrong part and is otherwise good: the game, the category, the account, and
    // last an age below zero.
    for (auto refused : std::vector<std::vector<std::string>>{
             {"org.example.none", "classic", "ann@example.org", "1"},
             {"org.example.tiles", "nothing", "ann@example.org", "1"},
             {"org.example.tiles", "classic", "nobody@example.org", "1"},
             {"org.example.tiles", "classic", "ann@example.org", "1", "--days-ago", "-1"},
         }) {
        // Four words go in front, which moves the row's own to index 4 and on. Index 5 is then the
        // category and index 6 the account, as the failure message uses them.
        refused.insert(refused.begin(), {"--data", data, "scores", "add"});
        Child bad(refused);
        std::string complaint = bad.readAll();
        EXPECT_EQ(bad.wait(), 1) << refused[5] << " " << refused[6] << ": " << complaint;
    }

    Child serve({"--data", data, "serve", "--port", "0", "--idle", "0"});
    // Reading the line also waits for the service: it blocks until the address has been printed,
    // so the device below has something to connect to. Port 0 on the command line left the choice
    // to the system.
    unsigned short port = portOf(serve.readLine());
    ASSERT_NE(port, 0);
    ArenetTestDevice device(port, fingerprintIn(data));
    ASSERT_EQ(device.signIn("bob@example.org", "pw").status(), 0);
    // Collects the values in the order the service ranks them, so the comparisons check order as
    // well as membership. An answer without scores gives an empty list.
    auto leaders = [&](const char* scope) {
        auto board =
            device.call("ld-get-leaderboard", SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}},
                                                            {"category", "classic"},
                                                            {"time-scope", scope},
                                                            {"count", 10}});
        std::vector<std::int64_t> values;
        if (board["scores"].array())
            for (const auto& score : *board["scores"].array())
                values.push_back(score["value"]->int64Value());
        return values;
    };
    EXPECT_EQ(leaders("all-time"), (std::vector<std::int64_t>{500, 20}));
    EXPECT_EQ(leaders("this-week"), (std::vector<std::int64_t>{20}));
    EXPECT_EQ(leaders("today"), (std::vector<std::int64_t>{20}));
    serve.signal(SIGTERM);
    EXPECT_EQ(serve.wait(), 0);
}

TEST(ArenetProcessTest, WhatWasAcknowledgedSurvivesAKillAndADisabledAccountLosesItsDevices) {
    ludora::test::TemporaryFolder folder;
    std::string data = (folder.path() / "data").string();
    ASSERT_TRUE(prepareTiles(folder, data, {{"ann@example.org", "Ann"}}));

    // Held by pointer so that a new process can take the place of the killed one later on.
    auto serve =
        std::make_unique<Child>(std::vector<std::string>{"--data", data, "serve", "--port", "0", "--idle", "0"});
    unsigned short port = portOf(serve->readLine());
    ASSERT_NE(port, 0);
    std::string fingerprint = fingerprintIn(data);
    // A SHA-256 digest is 32 bytes, which makes 64 hexadecimal digits.
    ASSERT_EQ(fingerprint.size(), 64u);
    ArenetTestDevice device(port, fingerprint);
    ASSERT_EQ(device.signIn("ann@example.org", "pw").status(), 0);
    ASSERT_EQ(device.call("ld-submit-score", SysDictionary{{"score-value", 77}, {"category", "classic"}}).status(), 0);
    // SIGKILL cannot be caught, so the process gets no chance to write anything more. The score
    // can be found afterwards only if it was stored by the time its call was answered.
    serve->signal(SIGKILL);
    serve->wait();

    // The same key and certificate, the same data.
    serve = std::make_unique<Child>(std::vector<std::string>{"--data", data, "serve", "--port", "0", "--idle", "0"});
    port = portOf(serve->readLine());
    EXPECT_EQ(fingerprintIn(data), fingerprint);
    // The device expects the fingerprint read before the kill, and it takes over the old token
    // without signing in again. The call below thus needs the certificate, the token and the score
    // to have outlived the process.
    ArenetTestDevice after(port, fingerprint);
    after.token = device.token;
    auto board =
        after.call("ld-get-leaderboard",
                   SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}}, {"category", "classic"}});
    ASSERT_NE(board["localScore"]["value"], nullptr);
    EXPECT_EQ(board["localScore"]["value"]->int64Value(), 77);

    // A separate process changes the state while the service runs. The token that worked a moment
    // ago must be refused on the next call, without a restart.
    Child({"--data", data, "accounts", "set-state", "ann@example.org", "disabled"}).wait();
    EXPECT_EQ(after.call("ld-authenticate-user").httpStatus, 401);
    serve->signal(SIGTERM);
    EXPECT_EQ(serve->wait(), 0);
}

// Opens the database on a connection of its own. A count always yields one row, so a single step
// is enough before the column is read.
std::int64_t accountCount(const std::filesystem::path& database) {
    ArenetDatabase opened(database);
    auto count = opened.prepare("SELECT count(*) FROM accounts");
    count.step();
    return count.integer(0);
}

// A backup taken while the service serves and another writer holds a transaction open: it does not wait for the
// writer, holds what was committed and nothing that was not, and restored into a stopped service's folder it serves
// the scores it held.
TEST(ArenetProcessTest, ABackupOfALiveServiceHoldsWhatWasCommittedAndRestores) {
    ludora::test::TemporaryFolder folder;
    std::filesystem::path data = folder.path() / "data";
    ASSERT_TRUE(prepareTiles(folder, data.string(), {{"ann@example.org", "Ann"}}));
    auto serve = std::make_unique<Child>(
        std::vector<std::string>{"--data", data.string(), "serve", "--port", "0", "--idle", "0"});
    unsigned short port = portOf(serve->readLine());
    std::string fingerprint = fingerprintIn(data);
    ArenetTestDevice device(port, fingerprint);
    ASSERT_EQ(device.signIn("ann@example.org", "pw").status(), 0);
    ASSERT_EQ(device.call("ld-submit-score", SysDictionary{{"score-value", 77}, {"category", "classic"}}).status(), 0);

    // A second connection, in the test's own process, plays the other writer. BEGIN IMMEDIATE
    // takes the write lock at once, so it is held during the whole backup.
    auto writer = std::make_unique<ArenetDatabase>(data / "arenet.db");
    writer->execute("BEGIN IMMEDIATE");
    writer->execute("INSERT INTO accounts (player_id, name, password, alias, created) "
                    "VALUES ('G:9', 'uncommitted@example.org', 'x', 'Nobody', 0)");
    std::filesystem::path copy = folder.path() / "arenet-backup.db";
    Child backup({"--data", data.string(), "backup", copy.string()});
    // Output and exit code are both taken before the COMMIT below. A backup that waited for the
    // writer could not finish here, because the writer goes on only after this child has ended.
    std::string said = backup.readAll();
    EXPECT_EQ(backup.wait(), 0) << said;
    writer->execute("COMMIT");
    writer.reset();
    // The copy holds accounts and passwords, so only its owner may read or write it: mode 0600.
    EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The name with the extra ending must be gone once the copy is complete.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "arenet-backup.db.part"));
    // Ann alone is counted. The second account was inserted but not yet committed when the copy
    // was made.
    EXPECT_EQ(accountCount(copy), 1);

    // Naming the live database as the target must be refused, as it would be written over while
    // being read.
    Child itself({"--data", data.string(), "backup", (data / "arenet.db").string()});
    EXPECT_NE(itself.readAll().find("the database itself"), std::string::npos);
    EXPECT_EQ(itself.wait(), 1);

    // Restored: the service stopped, the copy in the database's place and its log gone, started again.
    serve->signal(SIGTERM);
    EXPECT_EQ(serve->wait(), 0);
    // Removing a file that is not there is no error, so it does not matter whether the stopped
    // service had already cleared them. A log left from the replaced database does not belong to
    // the copy.
    for (const char* leftover : {"arenet.db-wal", "arenet.db-shm"})
        std::filesystem::remove(data / leftover);
    std::filesystem::copy_file(copy, data / "arenet.db", std::filesystem::copy_options::overwrite_existing);
    // The replaced database held two accounts after the commit, so a count of one shows that the
    // copy is really in its place.
    EXPECT_EQ(accountCount(data / "arenet.db"), 1);
    serve = std::make_unique<Child>(
        std::vector<std::string>{"--data", data.string(), "serve", "--port", "0", "--idle", "0"});
    ArenetTestDevice after(portOf(serve->readLine()), fingerprint);
    after.token = device.token;
    auto board =
        after.call("ld-get-leaderboard",
                   SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}}, {"category", "classic"}});
    ASSERT_NE(board["localScore"]["value"], nullptr);
    EXPECT_EQ(board["localScore"]["value"]->int64Value(), 77);
    serve->signal(SIGTERM);
    EXPECT_EQ(serve->wait(), 0);
}

TEST(ArenetProcessTest, AnIdleServiceLeavesByItself) {
    ludora::test::TemporaryFolder folder;
    // No device ever connects, so half a second without use has to be enough. The wait below has
    // no limit: a service that stayed would hang the test, not fail it.
    Child serve({"--data", (folder.path() / "data").string(), "serve", "--port", "0", "--idle", "0.5"});
    EXPECT_NE(portOf(serve.readLine()), 0);
    EXPECT_EQ(serve.wait(), 0);
}

} // namespace
} // namespace ludora::arenet::test
