// Matchmaking and an invitation through two devices' daemons and one real
// service: each device is a folder, served by its own arenad, and played by a
// process of its own that sends the library's requests as raw messages.

#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/core/records/LDResponse.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ports/SysDistributedNotificationCenter.h"
#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortWire.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace ludora;
using namespace std::chrono_literals;

namespace {

const std::string binaries = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/";
constexpr const char* Password = "a long password for tests";
constexpr const char* Game = "org.example.tiles";

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// A child process whose standard output is read line by line.
class Child {
public:
    Child(std::vector<std::string> arguments, const std::vector<std::string>& environment = {},
          const std::string& input = {}) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> variables(environment);
        for (char** each = environ; *each; ++each)
            variables.emplace_back(*each); // the first of a name wins
        std::vector<char*> argv, envp;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (auto& each : variables)
            envp.push_back(each.data());
        envp.push_back(nullptr);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
        ::close(in[1]);
        _output = out[0];
    }
    ~Child() {
        if (_pid > 0 && !_reaped) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
        ::close(_output);
    }
    /// The next line that starts with `prefix`, without it; earlier lines go to `skipped`. None by the deadline.
    std::optional<std::string> lineStarting(const std::string& prefix, std::chrono::seconds within = 30s) {
        auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            auto newline = _buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = _buffer.substr(0, newline);
                _buffer.erase(0, newline + 1);
                if (line.rfind(prefix, 0) == 0)
                    return line.substr(prefix.size());
                skipped += line + "\n";
                continue;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd descriptor{_output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[512];
            ssize_t count = ::read(_output, chunk, sizeof chunk);
            if (count <= 0)
                return std::nullopt;
            _buffer.append(chunk, static_cast<std::size_t>(count));
        }
    }
    /// The rest of the output, once the process has ended.
    std::string rest() {
        char chunk[512];
        ssize_t count;
        while ((count = ::read(_output, chunk, sizeof chunk)) > 0)
            _buffer.append(chunk, static_cast<std::size_t>(count));
        return skipped + _buffer;
    }
    int wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string skipped;

private:
    pid_t _pid = -1;
    int _output = -1;
    std::string _buffer;
    bool _reaped = false;
};

// --- The device's side, in a process of its own -----------------------------------------------------------------

/// Sends one data request and waits for its answer (at most `within`).
Ref<LDResponse> ask(SysPortName requestPort, const std::string& key, const std::optional<SysValue>& body = {},
                    SysDictionary header = {}, std::chrono::seconds within = 30s) {
    header["header-key"] = key;
    SysPortName replyPort;
    EXPECT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    std::mutex lock;
    std::condition_variable changed;
    std::optional<SysData> archive;
    auto source = SysPortSource::receive(replyPort, SysQueue::global(), [&](SysReceivedMessage& message) {
        auto bytes = message.outOfLine(SysPortLoad32(message.bytes, 28), SysPortLoad32(message.bytes, 32));
        std::lock_guard guard(lock);
        archive = bytes ? SysData(bytes->data(), bytes->size()) : SysData();
        changed.notify_all();
    });
    source->resume();
    auto headerBytes = SysPropertyList::dataFromValue(SysValue(header), SysPropertyList::Format::Binary);
    SysData bodyBytes;
    if (body)
        bodyBytes = SysPropertyList::dataFromValue(*body, SysPropertyList::Format::XML).value_or(SysData());
    EXPECT_EQ(LDSendDataRequest(requestPort, replyPort, 1, headerBytes.value_or(SysData()), bodyBytes), SysKernSuccess);
    std::unique_lock guard(lock);
    EXPECT_TRUE(changed.wait_for(guard, within, [&] { return archive.has_value(); })) << key << ": no answer";
    guard.unlock();
    source->cancel();
    SysPortDestroyReceiveRight(replyPort);
    if (!archive)
        return nullptr;
    auto root = SysKeyedUnarchiver::unarchive(*archive, LDAnswerClassRegistry());
    return root ? root->object<LDResponse>() : nullptr;
}

/// Notices of arenad, as the game's process receives them.
class Notices {
public:
    explicit Notices(std::vector<std::string> names)
        : _center(SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName)) {
        for (const auto& name : names)
            _subscriptions.push_back(SysNotificationCenter::defaultCenter().addObserver(
                name, _center.get(), [this](const SysNotification& notice) { _heard.push_back(notice); }));
        _center->startDelivery();
    }
    /// The first notice of that name, waiting on the main queue for it.
    std::optional<SysDictionary> take(const std::string& name) {
        std::optional<SysDictionary> found;
        SysMainQueue::runUntil(
            [&] {
                for (auto it = _heard.begin(); it != _heard.end(); ++it)
                    if (it->name == name) {
                        found = it->userInfo;
                        _heard.erase(it);
                        return true;
                    }
                return false;
            },
            30s);
        return found;
    }

private:
    Ref<SysDistributedNotificationCenter> _center;
    std::vector<SysSubscription> _subscriptions;
    std::vector<SysNotification> _heard;
};

SysPortName connectAndSignIn() {
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, Game);
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    SysPortName servicePort = SysPortNull, requestPort = SysPortNull;
    EXPECT_EQ(LDDaemonLookUpServicePort(&servicePort), SysKernSuccess);
    EXPECT_EQ(LDSendRendezvous(servicePort, &requestPort), SysKernSuccess);
    auto answer = ask(requestPort, "ld-authenticate-user",
                      SysValue(SysDictionary{{"username", variable("LUDORA_TEST_ACCOUNT")}, {"password", Password}}));
    EXPECT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    char player[1024] = {};
    EXPECT_EQ(LDSendGetAuthenticatedPlayerID(requestPort, player), SysKernSuccess);
    std::printf("player %s\n", player);
    std::fflush(stdout);
    return requestPort;
}

const SysValue* member(const SysValue& value, const char* key) {
    return value[key];
}

void searchForAMatch(SysPortName requestPort) {
    SysDictionary clientData{{"client-data-version", 1},
                             {"match-version", 1},
                             {"conn-blob", SysData::fromString(variable("LUDORA_TEST_ACCOUNT"))},
                             {"nat-ip", SysData::fromString(std::string("\x7f\0\0\1", 4))}};
    SysDictionary body{{"bucket-id", 3}, {"min-peers", 2}, {"max-peers", 2}, {"client-data", clientData}};
    // The library cancels before every search, on another thread; arenad keeps the two in order.
    ask(requestPort, "ld-cancel-match", SysValue(SysDictionary()));
    auto answer = ask(requestPort, "ld-request-match", SysValue(body), SysDictionary{{"bucket-id", 3}}, 60s);
    ASSERT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    const SysValue* matches = member(answer->result, "matches");
    ASSERT_TRUE(matches && matches->array() && matches->array()->size() == 1);
    const SysValue& entry = matches->array()->front();
    const SysValue* data = entry["client-data"];
    ASSERT_TRUE(data && (*data)["push-token"] && (*data)["push-token"]->data() && (*data)["nat-type"]);
    ASSERT_TRUE(member(answer->result, "session-token") && member(answer->result, "session-token")->data());
    std::printf("matched %s %s\n", entry["player-id"]->string()->c_str(),
                std::string((*data)["conn-blob"]->data()->view()).c_str());
    std::fflush(stdout);
}

void invite(SysPortName requestPort) {
    Notices notices({"LDInviteeAcceptedGameInvite"});
    SysDictionary body{{"peers", SysArray{SysDictionary{{"raw-id", variable("LUDORA_TEST_PEER")}}}},
                       {"blob-type", 1},
                       {"self-blob", SysData::fromString("inviter-blob")},
                       {"self-nat-ip", SysData::fromString(std::string("\x7f\0\0\1", 4))}};
    auto answer = ask(requestPort, "ld-invitation-initiate", SysValue(body), SysDictionary{{"message", "a game?"}});
    ASSERT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    const SysValue* peers = member(answer->result, "peers");
    ASSERT_TRUE(peers && peers->array() && !peers->array()->empty());
    EXPECT_EQ(peers->array()->front()["status"]->int64Value(), 0);
    std::printf("invited\n");
    std::fflush(stdout);
    auto joined = notices.take("LDInviteeAcceptedGameInvite");
    ASSERT_TRUE(joined) << "the invitee's acceptance never came";
    SysValue notice(*joined);
    EXPECT_EQ(*notice["I"]->string(), variable("LUDORA_TEST_PEER"));
    EXPECT_EQ(*notice["peer-blob"]->data(), SysData::fromString("invitee-blob"));
    EXPECT_EQ(notice["invite-version"]->int64Value(), 1);
    std::printf("joined\n");
    std::fflush(stdout);
}

void beInvited(SysPortName requestPort) {
    Notices notices({"LDArenadInvitationNotification", "LDAcceptedGameInvite"});
    std::printf("ready\n");
    std::fflush(stdout);
    auto prompt = notices.take("LDArenadInvitationNotification");
    ASSERT_TRUE(prompt) << "arenad announced no invitation";
    EXPECT_EQ(*SysValue(*prompt)["message"]->string(), "a game?");
    std::printf("prompted %s\n", SysValue(*prompt)["invite-id"]->string()->c_str());
    std::fflush(stdout);
    auto accepted = notices.take("LDAcceptedGameInvite");
    ASSERT_TRUE(accepted) << "the acceptance never reached the game";
    EXPECT_EQ(SysValue(*accepted)["invite-version"]->int64Value(), 1);
    // The game looks for the invite, once.
    auto stored = ask(requestPort, "ld-get-accepted-invite");
    ASSERT_TRUE(stored && !stored->error && stored->result.dictionary());
    auto again = ask(requestPort, "ld-get-accepted-invite");
    ASSERT_TRUE(again && !again->error);
    EXPECT_TRUE(again->result.isNull());
    SysDictionary body{{"session-token", *member(stored->result, "session-token")},
                       {"self-blob", SysData::fromString("invitee-blob")},
                       {"self-nat-ip", SysData::fromString(std::string("\x7f\0\0\1", 4))}};
    auto answer = ask(requestPort, "ld-invitation-accept", SysValue(body), SysDictionary{{"invite-version", 1}});
    ASSERT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    EXPECT_TRUE(member(answer->result, "self-ticket"));
    std::printf("accepted\n");
    std::fflush(stdout);
}

// Runs only when the scene below starts it, in a process of its own for one device.
TEST(ArenadRealtimeScene, DISABLED_Device) {
    // The test program gives every process a device folder of its own; this one plays the scene's.
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    SysPortName requestPort = connectAndSignIn();
    std::string role = variable("LUDORA_TEST_ROLE");
    if (role == "search")
        searchForAMatch(requestPort);
    else if (role == "invite")
        invite(requestPort);
    else if (role == "invited")
        beInvited(requestPort);
}

// --- The scene ---------------------------------------------------------------------------------------------------

class ArenadRealtimeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = (folder.path() / "service").string();
        std::string game = folder.write("ludora-game.json", R"({"bundle-id": "org.example.tiles", "name": "Tiles",
            "multiplayer": true})");
        ASSERT_EQ(tool({binaries + "arenet", "--data", data, "games", "load", game}), 0);
        for (auto [name, alias] : {std::pair{"ann@example.org", "Ann"}, {"bob@example.org", "Bob"}})
            ASSERT_EQ(tool({binaries + "arenet", "--data", data, "accounts", "add", name, "--alias", alias},
                           std::string(Password) + "\n"),
                      0);
        service = std::make_unique<Child>(
            std::vector<std::string>{binaries + "arenet", "--data", data, "serve", "--port", "0", "--idle", "0"});
        auto serving = service->lineStarting("arenet: serving ");
        ASSERT_TRUE(serving) << service->skipped;
        address = *serving;
        std::ifstream(data + "/certificate.sha256") >> fingerprint;
    }
    void TearDown() override {
        for (const char* device : {"ann", "bob"}) {
            Child stop({binaries + "arenactl", "stop"}, environment(device, ""));
            stop.rest();
            stop.wait();
        }
    }

    int tool(const std::vector<std::string>& arguments, const std::string& input = {}) {
        Child child(arguments, {}, input);
        std::string output = child.rest();
        int status = child.wait();
        EXPECT_EQ(status, 0) << output;
        return status;
    }

    std::vector<std::string> environment(const std::string& device, const std::string& role,
                                         const std::string& peer = {}) {
        std::string home = (folder.path() / device).string();
        std::filesystem::create_directories(home);
        return {"LUDORA_HOME=" + home,
                "LUDORA_TEST_DEVICE=" + home,
                "XDG_DATA_HOME=" + (folder.path() / "data").string(),
                "LUDORA_SERVICE=" + address,
                "LUDORA_SERVICE_FINGERPRINT=" + fingerprint,
                "LUDORA_DAEMON_IDLE=30",
                "LUDORA_TEST_ACCOUNT=" + device + "@example.org",
                "LUDORA_TEST_ROLE=" + role,
                "LUDORA_TEST_PEER=" + peer};
    }

    std::unique_ptr<Child> device(const std::string& name, const std::string& role, const std::string& peer = {}) {
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        return std::make_unique<Child>(std::vector<std::string>{self, "--gtest_also_run_disabled_tests",
                                                                "--gtest_filter=ArenadRealtimeScene.DISABLED_Device"},
                                       environment(name, role, peer));
    }

    static void finished(Child& child) {
        int status = child.wait();
        EXPECT_EQ(status, 0) << child.rest();
    }

    test::TemporaryFolder folder;
    std::string data, address, fingerprint;
    std::unique_ptr<Child> service;
};

TEST_F(ArenadRealtimeSceneTest, TwoDevicesAreMatchedWithEachOther) {
    auto ann = device("ann", "search");
    auto bob = device("bob", "search");
    auto annID = ann->lineStarting("player ");
    auto bobID = bob->lineStarting("player ");
    ASSERT_TRUE(annID && bobID);
    // Each is held until the other came, and learns the other's player and connection data.
    auto annMatched = ann->lineStarting("matched ", 60s);
    auto bobMatched = bob->lineStarting("matched ", 60s);
    ASSERT_TRUE(annMatched) << ann->rest();
    ASSERT_TRUE(bobMatched) << bob->rest();
    EXPECT_EQ(*annMatched, *bobID + " bob@example.org");
    EXPECT_EQ(*bobMatched, *annID + " ann@example.org");
    finished(*ann);
    finished(*bob);
}

TEST_F(ArenadRealtimeSceneTest, AnInvitationAcceptedThroughArenactlConnectsBothSides) {
    auto bob = device("bob", "invited");
    auto bobID = bob->lineStarting("player ");
    ASSERT_TRUE(bobID && bob->lineStarting("ready")) << bob->rest();
    auto ann = device("ann", "invite", *bobID);
    ASSERT_TRUE(ann->lineStarting("player "));
    ASSERT_TRUE(ann->lineStarting("invited")) << ann->rest();
    auto prompted = bob->lineStarting("prompted ");
    ASSERT_TRUE(prompted) << bob->rest();

    // The user answers outside the game.
    auto bobTool = environment("bob", "");
    Child list({binaries + "arenactl", "invitations"}, bobTool);
    std::string listed = list.rest();
    ASSERT_EQ(list.wait(), 0) << listed;
    EXPECT_EQ(listed.substr(0, listed.find('\t')), *prompted) << listed;
    EXPECT_NE(listed.find("\torg.example.tiles\tAnn\ta game?"), std::string::npos) << listed;
    Child accept({binaries + "arenactl", "accept", *prompted}, bobTool);
    std::string answered = accept.rest();
    EXPECT_EQ(accept.wait(), 0) << answered;
    Child none({binaries + "arenactl", "accept", *prompted}, bobTool);
    none.rest();
    EXPECT_EQ(none.wait(), 1) << "an answered invitation waits no more";

    EXPECT_TRUE(bob->lineStarting("accepted")) << bob->rest();
    EXPECT_TRUE(ann->lineStarting("joined")) << ann->rest();
    finished(*ann);
    finished(*bob);
}

} // namespace
