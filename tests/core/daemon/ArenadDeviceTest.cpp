// A real arenad against a fake service in this process: the account it keeps
// (and what it never shows), signing in while the service is away, notices to
// the device's other processes, and arenactl.

#include "core/daemon/ArenadFakeService.h"
#include "core/daemon/LDArenadProcesses.h"
#include "core/daemon/LDArenadRequest.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/core/records/LDAuthenticateResponse.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ports/SysDistributedNotificationCenter.h"
#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortWire.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Child::start passes this on, so a spawned tool sees the LUDORA_ variables set by the fixture and
// speaks to the same arenad as the test.
extern char** environ;

using namespace ludora;
using namespace std::chrono_literals;

namespace {

// Distinctive texts, because the tests search whole files for them: the token has to turn up in
// the account file but not in the log, the password in neither.
constexpr const char* Token = "tok-SECRET-0042";
constexpr const char* Password = "pw-never-kept";

// A file that cannot be opened reads as empty text, which lets a caller poll for one that another
// process has yet to create.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A child process with its standard output on a pipe.
struct Child {
    pid_t pid = -1;
    int output = -1;

    // The first argument must be a path, since posix_spawn does not search PATH. The input is
    // written in one go and its pipe closed, so the child reads it and then meets the end of its
    // input; with no input it meets the end at once. Standard error stays the test's own.
    static Child start(const std::vector<std::string>& arguments, const std::string& input = {}) {
        Child child;
        int out[2], in[2];
        // Close-on-exec keeps the pipes' original descriptors out of the child. The copies that
        // adddup2 makes as 0 and 1 do not carry the flag, so those two stay open there. A stray
        // copy of the input's write end would keep the child from seeing its input end.
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The pointers borrow the characters of `arguments`, which outlives the spawn. The closing
        // null is what ends the list for posix_spawn.
        std::vector<char*> argv;
        for (const std::string& word : arguments)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
        // The read end now belongs to the Child and stays open until wait() closes it.
        child.output = out[0];
        return child;
    }
    /// The output until the child closes it or `timeout` passes.
    std::string read(std::chrono::milliseconds timeout, std::string_view until = {}) {
        // With `until` given, reading also stops once that text has appeared. The search covers
        // everything gathered so far, so a marker split over two reads is still found, and what
        // follows it in the same read is returned too.
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (until.empty() || text.find(until) == std::string::npos) {
            // Worked out anew on each round, so `timeout` bounds the whole call and not the single
            // poll.
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd waiting{output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[512];
            ssize_t got = ::read(output, buffer, sizeof buffer);
            // Zero means that the child has closed its output, a negative count that reading
            // failed; either way the text so far is returned.
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
    // Reaps the child and closes its output, so whatever is wanted from read() has to be read
    // before, and wait() called once. A child ended by a signal gives -1, which no exit status can
    // be confused with.
    int wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(output);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

std::string arenactl() {
    return std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenactl";
}

// Gives a test its own device folder, a service inside this process and helpers to talk to arenad.
// No daemon runs until connect() or a spawned arenactl asks for one. A test that needs another
// service, timeout or client identity sets it before that moment, and the requests sent through
// ask() or playerID() need the port that connect() obtains.
class ArenadDeviceTest : public ::testing::Test {
protected:
    // arenad takes its environment along when it starts, so the folder, the service's address and
    // its fingerprint have to be in place before the first connect().
    void SetUp() override {
        // An array and not a pointer to a literal: mkdtemp writes the chosen name over the six X
        // characters.
        char folder[] = "/tmp/ludora-device-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        home = folder;
        ::setenv("LUDORA_HOME", (home / "device").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1); // no loopback service of the user's is touched
        ::setenv("LUDORA_DAEMON_IDLE", "30", 1);
        ::setenv("LUDORA_SERVICE", service.base().c_str(), 1);
        ::setenv("LUDORA_SERVICE_FINGERPRINT", service.fingerprint().c_str(), 1);
        ASSERT_TRUE(LDDaemonProgramPath()) << "arenad is not built";
        service.setHandler([this](const test::ArenadFakeService::Request& request) { return answer(request); });
    }
    // The daemon goes first, because it keeps its account and log inside the folder removed below.
    // The variables are then cleared so that a later test in this process does not inherit this
    // one's service.
    void TearDown() override {
        stopDaemon();
        for (const char* name : {"LUDORA_SERVICE", "LUDORA_SERVICE_FINGERPRINT", "XDG_DATA_HOME"})
            ::unsetenv(name);
        // The overload with an error code does not throw, so a folder that cannot be removed
        // leaves the test's verdict alone.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // The service: "ann" with her password gets a token; the token then signs her in.
    test::ArenadFakeService::Answer answer(const test::ArenadFakeService::Request& request) {
        SysDictionary player{{"playerID", "G:1"}, {"alias", "Ann"}, {"accountName", "ann"}};
        // `body` points into this value, so the value has to live as long as the pointer is used.
        SysValue operation(request.operation);
        const SysValue* body = operation["body"];
        if (request.target == "/v1/op/ld-authenticate-user") {
            // A password in the body decides which way a sign-in goes. Names are looked at before
            // the password, so "bea" and "cy" get their waiting answers whatever password comes
            // with them.
            if (body && (*body)["password"]) {
                // Bea's account waits to be authorised, Cy's for a new password: the service names them.
                if (*(*body)["username"]->string() == "bea")
                    return {
                        200,
                        {{"status", 5029}, {"playerID", "G:2"}, {"accountName", "bea"}, {"pendingToken", "tok-WAIT"}}};
                // Unlike Bea's, this answer carries no pending token, which the store bag test
                // relies on.
                if (*(*body)["username"]->string() == "cy")
                    return {200, {{"status", 5047}, {"playerID", "G:3"}, {"accountName", "cy"}}};
                // The tests see this status as code 5 of LDErrorDomain.
                if (*(*body)["password"]->string() != Password)
                    return {200, {{"status", 5011}}};
                // Comes after the password comparison, so a check with a wrong password is refused
                // like a sign-in. The answer holds a new token but neither a player nor an account
                // name.
                if ((*body)["validatePasswordOnly"] && (*body)["validatePasswordOnly"]->boolValue())
                    return {200, {{"status", 0}, {"token", "tok-FRESH"}}};
                return {200, {{"status", 0}, {"token", Token}, {"accountName", "ann"}, {"result", player}}};
            }
            // The way without a password: the header must match the token exactly and tokenGood
            // must still hold. Otherwise the 401 below follows, which the tests see as code 6 of
            // LDErrorDomain.
            if (request.headers.count("Authorization") &&
                request.headers.at("Authorization") == std::string("Bearer ") + Token && tokenGood)
                return {200, {{"status", 0}, {"accountName", "ann"}, {"result", player}}};
            return {401, {{"status", 5000}}};
        }
        // Operations this service does not know succeed with an empty answer, so a test that
        // merely watches what arrives needs no handler for them.
        return {200, {{"status", 0}}};
    }

    // Two steps: the lookup yields the service port, which is also where the order to leave is
    // sent, and the rendezvous on it yields the request port that the other helpers use.
    void connect() {
        ASSERT_EQ(LDDaemonLookUpServicePort(&servicePort), SysKernSuccess);
        ASSERT_EQ(LDSendRendezvous(servicePort, &requestPort), SysKernSuccess);
    }
    // Waits until the process is gone and not just told, so that a following connect() meets a new
    // arenad and not the one leaving. Without a service port nothing is sent, but the wait still
    // applies; that is how TearDown also covers a test that has already stopped the daemon.
    void stopDaemon() {
        if (servicePort != SysPortNull)
            LDSendTerminate(servicePort);
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!LDArenadProcessesOf((home / "device").string()).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(LDArenadProcessesOf((home / "device").string()).empty());
        // Cleared together: both ports belonged to the arenad that has gone, and a null service
        // port makes a second call harmless.
        servicePort = requestPort = SysPortNull;
    }

    // Sends one request and blocks for its answer, for at most 10 seconds. The key names the
    // operation; "ld-get-profile-info", for example, reaches the service as
    // "/v1/op/ld-get-profile-info". Callers test the returned reference before they use it.
    Ref<LDResponse> ask(const std::string& key, const std::optional<SysValue>& body = std::nullopt,
                        SysDictionary header = {}) {
        return LDAskArenad(requestPort, key, body, std::move(header), 10s);
    }

    // Without a password no body is sent at all, and arenad then signs in silently with the
    // account it holds. The result is null if the answer is of another class than the one
    // expected.
    Ref<LDAuthenticateResponse> signIn(std::optional<std::string> password) {
        std::optional<SysValue> body;
        if (password)
            body = SysDictionary{{"username", "ann"}, {"password", *password}, {"validatePasswordOnly", false}};
        return std::dynamic_pointer_cast<LDAuthenticateResponse>(ask("ld-authenticate-user", body));
    }

    // Asks arenad for the account it holds, with no sign-in. The buffer starts zeroed, and an
    // empty text means that nobody is signed in.
    std::string playerID() {
        char text[1024] = {};
        EXPECT_EQ(LDSendGetAuthenticatedPlayerID(requestPort, text), SysKernSuccess);
        return text;
    }

    // Whether arenad counts the process among its notice listeners.
    bool listens(pid_t process) {
        // Registering as a listener is not finished when connect() returns, so the status is asked
        // for again until the process turns up or 5 seconds have passed.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            auto status = ask("ArenactlStatusRequest");
            // The list lies inside `status`, which therefore has to outlive the loop over it.
            if (const SysValue* listeners = status ? status->result["listeners"] : nullptr;
                listeners && listeners->array())
                for (const SysValue& each : *listeners->array())
                    if (each.int64Value() == process)
                        return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::filesystem::path home;
    // Built with the fixture, before SetUp runs, which needs its address and fingerprint for the
    // environment.
    test::ArenadFakeService service;
    /// Read by the service's threads.
    std::atomic<bool> tokenGood = true;
    // Kept so that stopDaemon() can tell arenad to leave; null while there is nobody to tell.
    SysPortName servicePort = SysPortNull;
    SysPortName requestPort = SysPortNull;
};

// The steps build on each other: a refused sign-in, a good one, a silent one, one with the service
// gone, and last a new arenad that has nothing but the account file to go by.
TEST_F(ArenadDeviceTest, KeepsTheTokenPrivatelyAndSignsInWhileTheServiceIsAway) {
    connect();
    // Tried first, so that the empty player ID below shows a refusal leaves nothing held.
    auto wrong = signIn(std::string("not it"));
    ASSERT_TRUE(wrong && wrong->error);
    EXPECT_TRUE(wrong->error->is("LDErrorDomain", 5));
    EXPECT_EQ(playerID(), "");

    auto signedIn = signIn(std::string(Password));
    ASSERT_TRUE(signedIn);
    EXPECT_FALSE(signedIn->error);
    EXPECT_EQ(signedIn->playerID, "G:1");
    EXPECT_EQ(signedIn->accountName, "ann");
    EXPECT_FALSE(signedIn->authToken); // the token stays in arenad
    // The fake service sends no such number, so a value above zero has to come from this side.
    EXPECT_GT(signedIn->maxPlayersP2P, 0u);
    EXPECT_EQ(playerID(), "G:1");

    // Kept in a file of the user's alone, without the password; neither is written to the log.
    std::filesystem::path account = home / "device" / "arenad" / "account";
    struct stat facts = {};
    ASSERT_EQ(::stat(account.c_str(), &facts), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    EXPECT_NE(fileText(account).find(Token), std::string::npos);
    EXPECT_EQ(fileText(account).find(Password), std::string::npos);
    std::string log = fileText(home / "device" / "run" / (std::string(LDDaemonServiceName) + ".log"));
    EXPECT_EQ(log.find(Token), std::string::npos);
    EXPECT_EQ(log.find(Password), std::string::npos);

    // Silently, with the token.
    auto again = signIn(std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->error);
    // The last request the service saw has to be the silent sign-in, made with the token from the
    // password sign-in and not with the password.
    EXPECT_EQ(service.requests().back().headers["Authorization"], std::string("Bearer ") + Token);

    // The service goes away: the held account still signs in, at once, and says that it is offline.
    service.stop();
    auto began = std::chrono::steady_clock::now();
    auto offline = signIn(std::nullopt);
    // Far below the 10 seconds that ask() allows, so arenad cannot have sat out a long wait for
    // the missing service.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);
    // An offline answer carries an error and the account together: the error alone does not mean
    // that nobody is signed in.
    ASSERT_TRUE(offline && offline->error);
    EXPECT_TRUE(offline->error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet));
    EXPECT_EQ(offline->playerID, "G:1");
    auto player = offline->result.object<LDPlayerInternal>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->alias, "Ann");

    // A fresh arenad reads the same account.
    stopDaemon();
    // The service is still stopped here, so the player ID can come only from the file that the
    // previous arenad wrote.
    connect();
    EXPECT_EQ(playerID(), "G:1");
}

TEST_F(ArenadDeviceTest, ATokenTheServiceRefusesIsForgotten) {
    connect();
    ASSERT_FALSE(signIn(std::string(Password))->error);
    // Affects only sign-ins by token; the password would still be accepted. arenad is not told and
    // has to learn it from the 401.
    tokenGood = false; // revoked at the service
    auto refused = signIn(std::nullopt);
    ASSERT_TRUE(refused && refused->error);
    EXPECT_TRUE(refused->error->is("LDErrorDomain", 6));
    // The refusal clears both the running daemon's account and the copy on disk; a token left in
    // the file would come back with the next arenad.
    EXPECT_EQ(playerID(), "");
    EXPECT_EQ(fileText(home / "device" / "arenad" / "account").find(Token), std::string::npos);
    // With nothing held, a silent sign-in asks nobody.
    std::size_t asked = service.requests().size();
    auto nobody = signIn(std::nullopt);
    ASSERT_TRUE(nobody && nobody->error);
    EXPECT_TRUE(nobody->error->is("LDErrorDomain", 6));
    EXPECT_EQ(service.requests().size(), asked);
    // Checked before the prompts are turned off, so that the true value further down must come
    // from that request.
    EXPECT_FALSE(nobody->loginDisabled);

    // The player turns the prompts off for this game: the next answer without an account says so.
    auto cancelled = ask("LDUserCancelledAuthenticateRequest", SysDictionary{{"disable", true}});
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->result, SysValue(true));
    auto off = signIn(std::nullopt);
    ASSERT_TRUE(off && off->error);
    EXPECT_TRUE(off->loginDisabled);
}

TEST_F(ArenadDeviceTest, AnAccountThatAPageMadeIsCheckedBeforeItIsKept) {
    connect();
    // Sends what a finished account page hands over: a claimed player, a token and a name. The
    // claim is free to differ from the token's owner.
    auto created = [&](const char* player) {
        SysDictionary body{{"LDAuthenticatedPlayerKeyV2", player},
                           {"LDAuthenticatedTokenKeyV2", Token},
                           {"username", "ann"},
                           {"finished", true}};
        return std::dynamic_pointer_cast<LDAuthenticateResponse>(ask("LDAccountCreatedRequest", body));
    };
    // The service answers this token with player G:1, so a claim of G:9 does not fit and is
    // refused with the same code 5 as a wrong password.
    auto forged = created("G:9"); // the token is G:1's
    ASSERT_TRUE(forged && forged->error);
    EXPECT_TRUE(forged->error->is("LDErrorDomain", 5));
    EXPECT_EQ(playerID(), "");

    auto real = created("G:1");
    ASSERT_TRUE(real);
    EXPECT_FALSE(real->error);
    ASSERT_TRUE(real->result.object<LDPlayerInternal>());
    // The page's data held no alias, so "Ann" shows that the player was fetched from the service
    // during the check.
    EXPECT_EQ(real->result.object<LDPlayerInternal>()->alias, "Ann");
    EXPECT_EQ(playerID(), "G:1");

    // The page then renames the player: what arenad keeps follows.
    EXPECT_FALSE(ask("LDAccountEditedRequest", SysDictionary{{"alias", "Annie"}})->error);
    // The edit named nothing but the alias; the status shows what arenad itself now holds, without
    // a new sign-in.
    auto status = ask("ArenactlStatusRequest");
    ASSERT_TRUE(status && status->result["alias"]);
    EXPECT_EQ(*status->result["alias"]->string(), "Annie");
}

TEST_F(ArenadDeviceTest, TheStoreBagNamesWhoIsSignedInOrWhoseSignInWaitsForItsPage) {
    connect();
    // Asks for two page addresses by key, in the header and not the body, and expects exactly two
    // entries back. The identity beside them is what the test then compares.
    auto bag = [&] {
        auto answer = std::dynamic_pointer_cast<LDStoreBagResponse>(
            ask("LDGetStoreBagValuesRequest", std::nullopt,
                SysDictionary{{"header-store-bag-keys", SysArray{"ld-account-setup-page", "ld-account-authorize"}}}));
        EXPECT_TRUE(answer && !answer->error);
        EXPECT_TRUE(answer && answer->result.dictionary() && answer->result.dictionary()->size() == 2u);
        return answer;
    };
    // The right password is sent for every name, so what differs in the outcome comes from the
    // name and from `validateOnly`.
    auto signInAs = [&](const char* name, bool validateOnly = false) {
        SysDictionary body{{"username", name}, {"password", Password}, {"validatePasswordOnly", validateOnly}};
        return std::dynamic_pointer_cast<LDAuthenticateResponse>(ask("ld-authenticate-user", body));
    };
    // Nobody signed in: the pages, and no one's identity. Signing out still answers.
    auto nobody = bag();
    ASSERT_TRUE(nobody);
    EXPECT_FALSE(nobody->playerID);
    EXPECT_FALSE(nobody->authToken);
    auto signedOut = ask("ld-logout-user", SysDictionary());
    ASSERT_TRUE(signedOut);
    EXPECT_FALSE(signedOut->error);

    // Refused until a page has run: that account is named, with the authorise page's token.
    auto waiting = signInAs("bea");
    ASSERT_TRUE(waiting && waiting->error);
    auto bea = bag();
    EXPECT_EQ(bea->playerID, "G:2");
    EXPECT_EQ(bea->authToken, "tok-WAIT");
    EXPECT_EQ(bea->accountName, "bea");
    EXPECT_EQ(playerID(), "") << "a waiting account is not signed in";
    // Cy's refusal follows Bea's and replaces it. As it brought no pending token, the bag must
    // show none; Bea's would be a token under another person's name.
    signInAs("cy");
    auto cy = bag();
    EXPECT_EQ(cy->accountName, "cy");
    EXPECT_FALSE(cy->authToken);

    // Signed in: the held account and its token; a password check leaves the fresh token for the pages.
    ASSERT_FALSE(signInAs("ann")->error);
    // The finished sign-in takes the place of the waiting account, so nothing of Cy's is left in
    // the bag.
    auto ann = bag();
    EXPECT_EQ(ann->playerID, "G:1");
    EXPECT_EQ(ann->authToken, Token);
    EXPECT_EQ(ann->accountName, "ann");
    ASSERT_FALSE(signInAs("ann", true)->error);
    // The password check gave no new player, only a token, and the bag hands that one out instead
    // of the token from the sign-in before.
    EXPECT_EQ(bag()->authToken, "tok-FRESH");
}

TEST_F(ArenadDeviceTest, AProfileAskedForRightAfterANewPhotoIsReadAfterThePhotoIsStored) {
    // Guards both lists: `arrived` is filled by the service's threads, `answered` by the queue
    // that receives replies.
    std::mutex lock;
    std::vector<std::string> arrived;
    // The handler refers to the locals above. The returned scope is declared after them and so
    // destroyed before them.
    auto handlerScope = service.useHandler([&](const test::ArenadFakeService::Request& request) {
        // Sleeps before noting the arrival and without the lock. A profile request let through
        // early would therefore be written down first and turn the order round.
        if (request.target == "/v1/op/ld-set-profile-image")
            std::this_thread::sleep_for(400ms);
        std::lock_guard guard(lock);
        arrived.push_back(request.target);
        return answer(request);
    });
    connect();
    ASSERT_FALSE(signIn(std::string(Password))->error);
    // ask() waits for one answer at a time. Two requests under way together need a reply port and
    // a receiving source of the test's own.
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    std::condition_variable changed;
    std::vector<std::uint64_t> answered;
    auto source = SysPortSource::receive(replyPort, SysQueue::global(), [&](SysReceivedMessage& message) {
        std::lock_guard guard(lock);
        // The context given to LDSendDataRequest comes back at byte 48 of the reply, which is how
        // an answer is matched to its request.
        answered.push_back(SysPortLoad32(message.bytes, 48));
        changed.notify_all();
    });
    source->resume();
    // Sent back to back with contexts 1 and 2, with no wait for the first answer.
    for (auto [key, context] : {std::pair<const char*, std::uint64_t>{"ld-set-profile-image", 1},
                                std::pair<const char*, std::uint64_t>{"ld-get-profile-info", 2}}) {
        auto header = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"header-key", key}}),
                                                     SysPropertyList::Format::Binary);
        ASSERT_EQ(LDSendDataRequest(requestPort, replyPort, context, *header, SysData()), SysKernSuccess);
    }
    std::unique_lock guard(lock);
    // The wait gives up the lock while it sleeps, or no callback could add its answer, and holds
    // it again for the comparisons below.
    ASSERT_TRUE(changed.wait_for(guard, 10s, [&] { return answered.size() >= 2; }));
    EXPECT_EQ(answered, (std::vector<std::uint64_t>{1, 2}));
    // The sign-in was noted in the same list, so just the last two arrivals are compared.
    EXPECT_EQ(std::vector<std::string>(arrived.end() - 2, arrived.end()),
              (std::vector<std::string>{"/v1/op/ld-set-profile-image", "/v1/op/ld-get-profile-info"}))
        << "the service stored the photo before it was asked for the profile";
    // Released before the source is cancelled, so a callback waiting for the lock can still
    // finish.
    guard.unlock();
    source->cancel();
    SysPortDestroyReceiveRight(replyPort);
}

TEST_F(ArenadDeviceTest, AGameThatDescribesItselfIsLoadedIntoTheLoopbackServiceWhenItConnects) {
    // The user's own loopback service, whose tool here only notes what it was asked.
    ::unsetenv("LUDORA_SERVICE");
    std::filesystem::path asked = home / "asked";
    std::filesystem::path tool = home / "arenet";
    std::ofstream(tool) << "#!/bin/sh\necho \"$@\" >> '" << asked.string() << "'\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    ::setenv("LUDORA_ARENET", tool.c_str(), 1);
    std::filesystem::path bundle = home / "Racer.app";
    std::filesystem::create_directories(bundle);
    std::ofstream(bundle / "ludora-game.json") << "{}";
    // Has to precede connect(), since connecting is what sets off the loading. The last field is
    // the bundle's folder, where the game's description was just written.
    SysPortSetClientIdentity({"org.example.racer", "1.0", bundle.string()});

    connect();
    // connect() does not wait for the tool to run, so the file is polled; until the tool has
    // written, it reads as empty.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (fileText(asked).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    // Compares the whole file, so a second run of the tool in the meantime would fail the test
    // too.
    EXPECT_EQ(fileText(asked), "games load " + (bundle / "ludora-game.json").string() + "\n");
    // The identity belongs to the process and not to the fixture, so it is put back for the tests
    // that follow.
    SysPortSetClientIdentity(SysPortMainBundleIdentity());
    ::unsetenv("LUDORA_ARENET");
}

TEST_F(ArenadDeviceTest, SignsInAtTheRealServiceAndStillWhenItIsGone) {
    std::string arenet = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenet";
    // The tool may be left out of a build; the test is then skipped and not failed.
    if (::access(arenet.c_str(), X_OK) != 0)
        GTEST_SKIP() << "arenet is not built";
    std::string data = (home / "service").string();
    // The password goes in through standard input, ended by a newline, and is no part of the
    // arguments.
    Child added = Child::start({arenet, "--data", data, "accounts", "add", "ann@example.org", "--alias", "Ann"},
                               "a long enough password\n");
    ASSERT_EQ(added.wait(), 0);
    std::filesystem::path game = home / "tiles.json";
    std::ofstream(game) << R"({"bundle-id": "org.example.tiles", "name": "Tiles",
        "leaderboards": [{"id": "classic", "title": "Classic", "aggregate": true}]})";
    ASSERT_EQ(Child::start({arenet, "--data", data, "games", "load", game.string()}).wait(), 0);
    // Port 0 lets the system pick a free one, so the address is known only from what the service
    // prints.
    Child serving = Child::start({arenet, "--data", data, "serve", "--port", "0", "--idle", "60"});
    std::string said = serving.read(20s, "\n");
    std::size_t at = said.find("https://");
    ASSERT_NE(at, std::string::npos) << said;
    // Takes the address up to the next space or newline: if it begins at 12 and the space is at
    // 36, 24 characters are kept.
    std::string base = said.substr(at, said.find_first_of(" \n", at) - at);
    // Read after the service has announced itself, from its own data folder. Address and
    // fingerprint both have to be in the environment before connect() starts arenad, in place of
    // the fake service's.
    std::string fingerprint = fileText(std::filesystem::path(data) / "certificate.sha256");
    ::setenv("LUDORA_SERVICE", base.c_str(), 1);
    ::setenv("LUDORA_SERVICE_FINGERPRINT", fingerprint.c_str(), 1);
    // Names the game loaded above, which is why the sign-in's answer can describe it.
    SysPortSetClientIdentity({"org.example.tiles", "1.0", ""});
    connect();

    auto signedIn = std::dynamic_pointer_cast<LDAuthenticateResponse>(
        ask("ld-authenticate-user", SysDictionary{{"username", "ann@example.org"},
                                                  {"password", "a long enough password"},
                                                  {"validatePasswordOnly", false}}));
    ASSERT_TRUE(signedIn);
    EXPECT_FALSE(signedIn->error) << signedIn->description();
    ASSERT_TRUE(signedIn->playerID);
    ASSERT_TRUE(signedIn->game);
    EXPECT_EQ(signedIn->game->bundleIdentifier, "org.example.tiles");
    auto me = signedIn->result.object<LDPlayerInternal>();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->alias, "Ann");

    auto profiles =
        ask("ld-get-profile-info", SysDictionary{{"player-ids", SysArray{*signedIn->playerID}}, {"profilePieces", 7u}});
    ASSERT_TRUE(profiles && !profiles->error);
    ASSERT_TRUE(profiles->result.array() && profiles->result.array()->size() == 1);
    EXPECT_EQ(profiles->result.array()->front().object<LDPlayerInternal>()->alias, "Ann");

    // A password check leaves the device a fresh token, which the store bag hands out and the next sign-in uses.
    auto bagToken = [&] {
        // Gives an empty text when there is no bag or no token in it, so the callers check for
        // emptiness before comparing.
        auto bag = std::dynamic_pointer_cast<LDStoreBagResponse>(ask("LDGetStoreBagValuesRequest"));
        return bag && bag->authToken ? *bag->authToken : std::string();
    };
    std::string before = bagToken();
    EXPECT_FALSE(before.empty());
    auto checked = ask("ld-authenticate-user", SysDictionary{{"username", "ann@example.org"},
                                                             {"password", "a long enough password"},
                                                             {"validatePasswordOnly", true}});
    ASSERT_TRUE(checked);
    EXPECT_FALSE(checked->error) << checked->description();
    std::string after = bagToken();
    EXPECT_FALSE(after.empty());
    // Both tokens were found non-empty first; the difference then shows that the check really
    // brought a new one.
    EXPECT_NE(after, before);
    auto silent = signIn(std::nullopt);
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->error) << silent->description();

    ::kill(serving.pid, SIGTERM);
    // Waits for the process to end, so that the next sign-in finds nothing listening and not a
    // service still closing down.
    serving.wait();
    auto offline = signIn(std::nullopt);
    ASSERT_TRUE(offline && offline->error);
    EXPECT_TRUE(offline->error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet));
    EXPECT_EQ(offline->playerID, signedIn->playerID);
    // The held account keeps the game's description too, so an offline sign-in still names the
    // game.
    ASSERT_TRUE(offline->game);
    EXPECT_EQ(offline->game->bundleIdentifier, "org.example.tiles");
    SysPortSetClientIdentity(SysPortMainBundleIdentity());
}

TEST_F(ArenadDeviceTest, ASlowOperationHoldsUpNoneAfterItButASignInDoes) {
    // The service answers "ld-slow" and sign-ins late; it notes the order in which operations arrived.
    // What the service's and the port's threads share outlives the test's body: either may still be at
    // work when it ends.
    struct Shared {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<std::string> arrived;
        std::vector<std::uint64_t> answered;
    };
    auto shared = std::make_shared<Shared>();
    // Short names for the test's body alone. The handlers capture `shared` itself, as these
    // references end with the body.
    std::mutex& lock = shared->lock;
    std::condition_variable& changed = shared->changed;
    std::vector<std::string>& arrived = shared->arrived;
    std::vector<std::uint64_t>& answered = shared->answered;
    service.setHandler([shared, this](const test::ArenadFakeService::Request& request) {
        {
            // Noted on arrival, before any delay, and in a block of its own, so that a sleeping
            // operation does not keep the lock from the others.
            std::lock_guard guard(shared->lock);
            shared->arrived.push_back(request.target);
        }
        if (request.target == "/v1/op/ld-slow" || request.target == "/v1/op/ld-authenticate-user")
            std::this_thread::sleep_for(600ms);
        return answer(request);
    });
    connect();
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    auto source = SysPortSource::receive(replyPort, SysQueue::global(), [shared](SysReceivedMessage& message) {
        std::lock_guard guard(shared->lock);
        shared->answered.push_back(SysPortLoad32(message.bytes, 48));
        shared->changed.notify_all();
    });
    source->resume();
    // Puts a request on its way without waiting. The header is a binary property list and the body
    // an XML one; no body becomes empty data.
    auto send = [&](const std::string& key, std::uint64_t context, const std::optional<SysValue>& body = {}) {
        auto header = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"header-key", key}}),
                                                     SysPropertyList::Format::Binary);
        SysData bytes = body ? *SysPropertyList::dataFromValue(*body, SysPropertyList::Format::XML) : SysData();
        ASSERT_EQ(LDSendDataRequest(requestPort, replyPort, context, *header, bytes), SysKernSuccess);
    };
    // Counts the answers since the test began, not since the last call: 2 after the first pair, 4
    // after the second.
    auto waitFor = [&](std::size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 10s, [&] { return answered.size() >= count; });
    };
    send("ld-slow", 1);
    send("ld-fast", 2);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(answered, (std::vector<std::uint64_t>{2, 1})); // the fast one did not wait
    // It left second, but the two go on connections of their own, and which of them the service reads first is
    // the service's own scheduling: only that both came is certain.
    {
        std::lock_guard guard(lock);
        std::vector<std::string> both = arrived;
        std::sort(both.begin(), both.end());
        EXPECT_EQ(both, (std::vector<std::string>{"/v1/op/ld-fast", "/v1/op/ld-slow"}));
    }

    // A request sent while the sign-in runs is answered after it, and already with the new token.
    send("ld-authenticate-user", 3,
         SysDictionary{{"username", "ann"}, {"password", Password}, {"validatePasswordOnly", false}});
    send("ld-get-friend-player-ids", 4);
    ASSERT_TRUE(waitFor(4));
    // Places 0 and 1 hold the first pair, so 2 and 3 are the sign-in and the request behind it.
    // Had that request gone ahead, it would have been answered during the sign-in's 600 ms.
    EXPECT_EQ(answered[2], 3u);
    EXPECT_EQ(answered[3], 4u);
    EXPECT_EQ(service.requests().back().headers["Authorization"], std::string("Bearer ") + Token);
    source->cancel();
    SysPortDestroyReceiveRight(replyPort);
}

TEST_F(ArenadDeviceTest, PicturesComeOnlyFromTheService) {
    service.setHandler([](const test::ArenadFakeService::Request& request) {
        test::ArenadFakeService::Answer answer{request.target == "/v1/pictures/ann.png" ? 200u : 404u};
        // The text has 18 characters and the length says 19, so the literal's closing zero byte is
        // part of the picture. Together with the first byte it shows that pictures travel as plain
        // bytes and are not cut or converted as text.
        answer.raw = std::string("\x89PNG picture bytes", 19);
        answer.contentType = "image/png";
        return answer;
    });
    connect();
    // The address goes in the header; there is no body. Nobody has signed in, and none is needed
    // for a picture.
    auto picture = ask("LDLoadImageRequest", std::nullopt, {{"header-url", service.base() + "/v1/pictures/ann.png"}});
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->error);
    ASSERT_TRUE(picture->result.data());
    EXPECT_EQ(picture->result.data()->view(), std::string_view("\x89PNG picture bytes", 19));

    auto missing = ask("LDLoadImageRequest", std::nullopt, {{"header-url", service.base() + "/v1/pictures/none.png"}});
    ASSERT_TRUE(missing && missing->error);
    // Taken after the 404, which did reach the service, so that the addresses below are counted on
    // their own.
    std::size_t fetched = service.requests().size();
    // Another host, a local file and a private network address. Each has to end in an error, and
    // the unchanged count shows that the service was not asked in their place.
    for (const char* elsewhere : {"https://example.org/a.png", "file:///etc/passwd", "http://10.0.0.1/a.png"}) {
        auto refused = ask("LDLoadImageRequest", std::nullopt, {{"header-url", elsewhere}});
        ASSERT_TRUE(refused && refused->error) << elsewhere;
    }
    EXPECT_EQ(service.requests().size(), fetched);
}

TEST_F(ArenadDeviceTest, ALoopbackPictureComesPlainlyAndOneThatNeverComesEndsWithinTheServiceTime) {
    // A listener on loopback: the kernel's backlog takes the connection whether or not anyone answers.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // The port stays zero, so bind takes a free one; getsockname below reads back which, and ntohs
    // turns it into the host's byte order for the address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::string base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    ::setenv("LUDORA_SERVICE_TIMEOUT", "1", 1); // arenad, started by the first call, takes it along
    connect();
    ::unsetenv("LUDORA_SERVICE_TIMEOUT");

    // Accepts a single connection. The second picture's connection therefore stays in the backlog,
    // made but never answered, which is what the later half needs.
    std::thread answering([listener] {
        int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        char request[4096];
        // One read is enough, as the reply does not depend on what was asked.
        [[maybe_unused]] ssize_t read = ::read(connection, request, sizeof request);
        // The length of 5 is that of "PIXEL"; a change to one has to go with the other.
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nPIXEL";
        [[maybe_unused]] ssize_t written = ::write(connection, reply.data(), reply.size());
        ::close(connection);
    });
    auto picture = ask("LDLoadImageRequest", std::nullopt, {{"header-url", base + "/one.png"}});
    // Joined before the assertions, since one that fails leaves the test at once and a thread
    // still joinable would end the whole program.
    answering.join();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->error);
    ASSERT_TRUE(picture->result.data());
    EXPECT_EQ(picture->result.data()->view(), "PIXEL");

    auto began = std::chrono::steady_clock::now();
    auto silent = ask("LDLoadImageRequest", std::nullopt, {{"header-url", base + "/silent.png"}});
    // arenad was given a service time of one second. The bound lies under the 10 seconds of ask(),
    // so the error has to be arenad's own answer and not the helper giving up.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 8s);
    ASSERT_TRUE(silent);
    ASSERT_TRUE(silent->error);
    EXPECT_EQ(silent->error->code(), static_cast<std::int64_t>(LDErrorCode::CommunicationsFailure));
    ::close(listener);
}

TEST_F(ArenadDeviceTest, LeavesAtOnceWhenToldEvenWithAnOperationAtTheService) {
    service.setHandler([](const test::ArenadFakeService::Request&) {
        // Longer than the 2 seconds allowed below, so an arenad that waited for this operation
        // would be caught.
        std::this_thread::sleep_for(3s);
        return test::ArenadFakeService::Answer{200, {{"status", 0}}};
    });
    connect();
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    auto header = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"header-key", "ld-slow"}}),
                                                 SysPropertyList::Format::Binary);
    ASSERT_EQ(LDSendDataRequest(requestPort, replyPort, 1, *header, SysData()), SysKernSuccess);
    // The order to leave must find the operation at the service, so it is sent only after the
    // request has been seen there.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (service.requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(service.requests().empty());
    auto began = std::chrono::steady_clock::now();
    // Sent directly and not through stopDaemon(), so that the time until the process is gone can
    // be measured.
    LDSendTerminate(servicePort);
    while (!LDArenadProcessesOf((home / "device").string()).empty() && std::chrono::steady_clock::now() < began + 5s)
        std::this_thread::sleep_for(10ms);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    SysPortDestroyReceiveRight(replyPort);
}

TEST_F(ArenadDeviceTest, LeavesAtOnceWhenToldWhileItsConnectionToTheServiceIsBeingMade) {
    // A service whose system takes connections but that never speaks: the handshake waits.
    boost::asio::io_context context;
    // The acceptor listens on a free port, so the system completes connections to it, but nothing
    // here answers a TLS handshake.
    boost::asio::ip::tcp::acceptor silent(context, {boost::asio::ip::make_address("127.0.0.1"), 0});
    // Lets accept() return at once with an error when nobody has called yet, so the loop below can
    // keep its own deadline.
    silent.non_blocking(true);
    std::string address = "https://127.0.0.1:" + std::to_string(silent.local_endpoint().port());
    ::setenv("LUDORA_SERVICE", address.c_str(), 1);
    connect();
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    auto header = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"header-key", "ld-submit-achievement"}}),
                                                 SysPropertyList::Format::Binary);
    ASSERT_EQ(LDSendDataRequest(requestPort, replyPort, 1, *header, SysData()), SysKernSuccess);
    boost::asio::ip::tcp::socket taken(context);
    // Starts as an error so that the loop is entered; a successful accept clears it.
    boost::system::error_code error = boost::asio::error::would_block;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (error && std::chrono::steady_clock::now() < deadline) {
        silent.accept(taken, error);
        if (error)
            std::this_thread::sleep_for(10ms);
    }
    // From here the connection is made and `taken` holds it open, so the handshake cannot end by
    // itself before arenad is told to leave.
    ASSERT_FALSE(error) << "arenad never called";
    auto began = std::chrono::steady_clock::now();
    LDSendTerminate(servicePort);
    // Watches for 8 seconds though 2 are allowed, so that a slow exit is measured and the process
    // is not left behind for the next test.
    while (!LDArenadProcessesOf((home / "device").string()).empty() && std::chrono::steady_clock::now() < began + 8s)
        std::this_thread::sleep_for(10ms);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    SysPortDestroyReceiveRight(replyPort);
}

TEST_F(ArenadDeviceTest, PushedNoticesForAGameReachOnlyThatGame) {
    connect();
    ASSERT_FALSE(signIn(std::string(Password))->error);
    // The notices below travel over this connection, which arenad opens after the sign-in; a push
    // before it stands would reach nobody.
    ASSERT_TRUE(service.waitForPushConnections(1, 10s));
    bool authorised = false;
    // The push connection is noted among the other requests, so the list is searched for it, and
    // it has to carry the held token.
    for (const auto& request : service.requests())
        authorised = authorised || (request.target == "/v1/push" && request.headers.count("Authorization") &&
                                    request.headers.at("Authorization") == std::string("Bearer ") + Token);
    EXPECT_TRUE(authorised);

    // Leaves by itself after two notices. Three are pushed, so an exit with the right two shows
    // that the third was held back.
    Child watcher = Child::start({arenactl(), "watch", "--count", "2"});
    // The watcher says this once it is listening; a notice pushed earlier could pass it by.
    ASSERT_NE(watcher.read(10s, "watching\n").find("watching"), std::string::npos);
    auto invite = [](const char* bundle) {
        return SysDictionary{{"name", "LDInviteeAcceptedGameInvite"},
                             {"userInfo", SysDictionary{{"x-ld-bundle-id", bundle}, {"session-token", "s3cr3t"}}}};
    };
    // Counted as delivered although it is for another game: the service sends it to arenad, and it
    // is arenad that must keep it from the watcher.
    EXPECT_EQ(service.push(invite("org.example.other")), 1u);
    EXPECT_EQ(service.push(invite("net.ludora.arenactl")), 1u);
    // Names no bundle, so it is meant for any game. Pushed last, it also marks the end: a wrongly
    // passed invitation would have come before it and used up one of the watcher's two.
    EXPECT_EQ(service.push(SysDictionary{{"name", "LDInvalidatedCacheNotificationName"},
                                         {"userInfo", SysDictionary{{"LDBagKey", "ld-get-friend-player-ids"}}}}),
              1u);
    std::string heard = watcher.read(10s, "LDInvalidatedCacheNotificationName");
    EXPECT_EQ(watcher.wait(), 0);
    EXPECT_NE(heard.find("LDInviteeAcceptedGameInvite"), std::string::npos) << heard;
    EXPECT_NE(heard.find("net.ludora.arenactl"), std::string::npos) << heard;
    EXPECT_EQ(heard.find("org.example.other"), std::string::npos) << heard;
    EXPECT_NE(heard.find("ld-get-friend-player-ids"), std::string::npos) << heard;

    // The service drops the connection: arenad is back by itself within a second or so.
    service.dropPushes();
    // Two in all: the connection made after the sign-in and the one that replaces it.
    EXPECT_TRUE(service.waitForPushConnections(2, 10s));
}

TEST_F(ArenadDeviceTest, ResetReachesTheOtherProcessesButNotTheSenderAlsoAfterARestart) {
    // Delivery starts before arenad runs at all.
    auto center = SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName);
    // A plain integer is enough, as notices come on the main queue, which this thread runs inside
    // runUntil.
    int resets = 0;
    auto subscription = SysNotificationCenter::defaultCenter().addObserver("LDLocalUserReset", center.get(),
                                                                           [&](const SysNotification&) { ++resets; });
    center->startDelivery();

    connect();
    // Makes sure that arenad knows this process as a listener. Otherwise the silence expected
    // below could come from not being registered and not from being the sender.
    ASSERT_TRUE(listens(::getpid()));
    ASSERT_FALSE(signIn(std::string(Password))->error);
    Child watcher = Child::start({arenactl(), "watch", "--count", "1"});
    ASSERT_NE(watcher.read(10s, "watching\n").find("watching"), std::string::npos);

    // This process signs out: the other one hears it, this one does not.
    EXPECT_FALSE(ask("ld-logout-user", SysDictionary())->error);
    EXPECT_NE(watcher.read(5s, "\n").find("LDLocalUserReset"), std::string::npos);
    EXPECT_EQ(watcher.wait(), 0);
    // A condition that is never met runs the queue for the full 300 ms, time enough for a wrongly
    // delivered notice to show in the count.
    SysMainQueue::runUntil([] { return false; }, 300ms);
    EXPECT_EQ(resets, 0);

    // Another process signs out: this one hears it, from the distributed centre, on the main queue.
    Child other = Child::start({arenactl(), "sign-out"});
    // The account is already gone by now; a sign-out with nobody signed in still sends its notice.
    EXPECT_EQ(other.wait(), 0);
    EXPECT_TRUE(SysMainQueue::runUntil([&] { return resets == 1; }, 5s));

    // arenad leaves and comes back: delivery goes on by itself.
    stopDaemon();
    connect();
    // startDelivery() is not called again. The new arenad can know this process only because it
    // registered itself anew.
    ASSERT_TRUE(listens(::getpid()));
    Child later = Child::start({arenactl(), "sign-out"});
    EXPECT_EQ(later.wait(), 0);
    EXPECT_TRUE(SysMainQueue::runUntil([&] { return resets == 2; }, 5s));
}

// Goes through arenactl alone and never calls connect(), so the service port stays null and
// TearDown would send no order to leave. The "stop" at the end is what ends the daemon.
TEST_F(ArenadDeviceTest, ArenactlSetsUpTheAccountAndSpeaksForTheDevice) {
    // Reads to the end of the output before waiting, because wait() closes the pipe, and a child
    // with more to say than the pipe holds would not end before being read.
    auto run = [](std::vector<std::string> arguments, const std::string& input = {}) {
        arguments.insert(arguments.begin(), arenactl());
        Child child = Child::start(arguments, input);
        std::string output = child.read(20s);
        return std::make_pair(child.wait(), output);
    };
    auto [status, output] = run({"status"});
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("nobody is signed in"), std::string::npos) << output;

    // The password is typed on standard input and ended by a newline. The line printed joins the
    // alias, the account name and the player from the service's answer.
    std::tie(status, output) = run({"setup-account", "ann"}, std::string(Password) + "\n");
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("signed in: Ann (account ann, player G:1)"), std::string::npos) << output;
    EXPECT_EQ(run({"setup-account", "ann"}, "wrong\n").first, 1);

    std::tie(status, output) = run({"notifications", "--sounds", "off"});
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("sounds: off"), std::string::npos) << output;
    // Only the sounds were named, so the badges have to keep their setting.
    EXPECT_NE(output.find("badges: on"), std::string::npos) << output;

    EXPECT_EQ(run({"forget-game", "org.example.racer"}).first, 0);
    // Taken straight after the tool has ended, so the last request is the one it caused.
    auto sent = service.requests().back();
    EXPECT_EQ(sent.target, "/v1/op/ld-remove-game");
    SysValue operation(sent.operation);
    const SysValue* body = operation["body"];
    ASSERT_TRUE(body && (*body)["game"] && (*(*body)["game"])["bundle-id"]);
    EXPECT_EQ(*(*(*body)["game"])["bundle-id"]->string(), "org.example.racer");

    EXPECT_EQ(run({"stop"}).first, 0);
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!LDArenadProcessesOf((home / "device").string()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(LDArenadProcessesOf((home / "device").string()).empty());
}

TEST_F(ArenadDeviceTest, ASearchIsHeldUntilItsMatchFormsAndACancelBeforeItIsAnsweredFirst) {
    std::mutex lock;
    std::condition_variable changed;
    // Written by the service's threads and read by the test, always under `lock`.
    bool cancelDone = false, searchSeen = false, cancelDoneBeforeSearch = false, released = false;
    std::vector<SysDictionary> awaits;
    auto handlerScope =
        service.useHandler([&](const test::ArenadFakeService::Request& request) -> test::ArenadFakeService::Answer {
            SysValue operation(request.operation);
            if (request.target == "/v1/op/ld-cancel-match") {
                // Sleeps before taking the lock; otherwise a search that did overtake the cancel
                // would have to wait here and the mistake would not show.
                std::this_thread::sleep_for(300ms); // a slow cancel: the search must not overtake it
                std::lock_guard guard(lock);
                cancelDone = true;
                return {200, {{"status", 0}}};
            }
            if (request.target == "/v1/op/ld-request-match") {
                std::lock_guard guard(lock);
                searchSeen = true;
                // Copied at the moment the search arrives. Reading cancelDone later would tell
                // nothing about the order.
                cancelDoneBeforeSearch = cancelDone;
                changed.notify_all();
                return {200, {{"status", 0}, {"waiting", "s1"}, {"ask-again", 10}}};
            }
            if (request.target == "/v1/op/ld-await-match") {
                std::lock_guard guard(lock);
                awaits.push_back(*operation["body"]->dictionary());
                // Until the test releases the match, asking again brings the same waiting answer,
                // so the search stays held in arenad.
                if (!released)
                    return {200, {{"status", 0}, {"waiting", "s1"}, {"ask-again", 10}}};
                SysDictionary result{{"rid", "s1"}, {"matches", SysArray{SysDictionary{{"player-id", "G:2"}}}}};
                return {200, {{"status", 0}, {"result", result}}};
            }
            return answer(request);
        });
    connect();
    ASSERT_FALSE(signIn(std::string(Password))->error);
    // The word that the match is ready comes over this connection, so it has to stand before the
    // search begins.
    ASSERT_TRUE(service.waitForPushConnections(1, 10s));

    // The cancel goes first and is not waited for, as the library sends it.
    SysPortName ignoredReply;
    // A request needs a reply port, but nobody reads this one. It is kept until the end, so the
    // cancel does not lose its port under way.
    ASSERT_EQ(SysPortAllocateReceiveRight(&ignoredReply), SysKernSuccess);
    auto cancelHeader = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"header-key", "ld-cancel-match"}}),
                                                       SysPropertyList::Format::Binary);
    ASSERT_EQ(LDSendDataRequest(requestPort, ignoredReply, 1, *cancelHeader, SysData()), SysKernSuccess);
    Ref<LDResponse> matched;
    // Runs on a thread of its own because ask() blocks until the match has formed, and the test
    // must act in the meantime.
    std::thread search([&] { matched = ask("ld-request-match", SysDictionary{{"min-peers", 2}, {"max-peers", 2}}); });
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, 5s, [&] { return searchSeen; }));
        EXPECT_TRUE(cancelDoneBeforeSearch) << "the search overtook the cancel before it";
        // Set before the notice is pushed, so that the question which the notice sets off already
        // finds the match.
        released = true;
    }
    // The service's word that the match formed makes arenad ask at once, long before "ask-again".
    auto pushed = std::chrono::steady_clock::now();
    service.push(SysDictionary{{"name", "x-ld-match-ready"}, {"userInfo", SysDictionary{{"rid", "s1"}}}});
    // The join comes before any look at `matched`, which the other thread writes.
    search.join();
    // Half of the 10 given as "ask-again", so the answer cannot have come from the next regular
    // question.
    EXPECT_LT(std::chrono::steady_clock::now() - pushed, 5s);
    ASSERT_TRUE(matched);
    EXPECT_FALSE(matched->error);
    const SysValue* matches = matched->result["matches"];
    ASSERT_TRUE(matches && matches->array());
    EXPECT_EQ(*(*matches->array())[0]["player-id"]->string(), "G:2");
    std::lock_guard guard(lock);
    ASSERT_FALSE(awaits.empty());
    // arenad takes the name that the service gave as "waiting" and sends it back as "rid", with
    // nothing beside it.
    EXPECT_EQ(awaits.back(), (SysDictionary{{"rid", "s1"}}));
    SysPortDestroyReceiveRight(ignoredReply);
}

TEST_F(ArenadDeviceTest, ASearchEndsWhenItsReplyPortDiesThoughItsProcessLives) {
    std::mutex lock;
    std::condition_variable changed;
    bool searching = false;
    std::vector<SysDictionary> cancels;
    auto handlerScope =
        service.useHandler([&](const test::ArenadFakeService::Request& request) -> test::ArenadFakeService::Answer {
            SysValue operation(request.operation);
            std::lock_guard guard(lock);
            // The first request and each repeated question get the same waiting answer, so this
            // search can never end through a match.
            if (request.target == "/v1/op/ld-request-match" || request.target == "/v1/op/ld-await-match") {
                searching = true;
                changed.notify_all();
                return {200, {{"status", 0}, {"waiting", "s7"}, {"ask-again", 10}}};
            }
            if (request.target == "/v1/op/ld-cancel-match") {
                const SysValue* body = operation["body"];
                // A cancel without a body is kept as an empty dictionary, so it still counts and
                // then fails the comparison with the search's name.
                cancels.push_back(body && body->dictionary() ? *body->dictionary() : SysDictionary());
                changed.notify_all();
                return {200, {{"status", 0}}};
            }
            return answer(request);
        });
    connect();
    ASSERT_FALSE(signIn(std::string(Password))->error);

    // The search's reply port has no source: the test drops the port as a cancelled request does.
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    auto header = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"header-key", "ld-request-match"}}),
                                                 SysPropertyList::Format::Binary);
    auto body = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"min-peers", 2}, {"max-peers", 2}}),
                                               SysPropertyList::Format::XML);
    // Sent by hand and not through ask(), because the test has to own the reply port in order to
    // destroy it.
    ASSERT_EQ(LDSendDataRequest(requestPort, replyPort, 1, *header, *body), SysKernSuccess);
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, 5s, [&] { return searching; }));
        // No cancel may be there yet; one found later is then due to the port's death.
        EXPECT_TRUE(cancels.empty());
    }
    ASSERT_EQ(SysPortDestroyReceiveRight(replyPort), SysKernSuccess);
    {
        // Well before the search's "ask-again": the port's death ended it, and the service heard so.
        std::unique_lock guard(lock);
        // The 5 seconds lie under the 10 of "ask-again", so arenad must have acted on the port and
        // not on its next question.
        ASSERT_TRUE(changed.wait_for(guard, 5s, [&] { return !cancels.empty(); }));
        EXPECT_EQ(cancels.front(), (SysDictionary{{"rid", "s7"}}));
    }
    // The process and its connection live on.
    EXPECT_EQ(playerID(), "G:1");
    std::lock_guard guard(lock);
    // The port died once, so the service hears of it once; a second cancel noted by now fails the
    // test.
    EXPECT_EQ(cancels.size(), 1u);
}

} // namespace
