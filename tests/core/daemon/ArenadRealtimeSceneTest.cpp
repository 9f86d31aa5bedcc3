// Matchmaking and an invitation through two devices' daemons and one real
// service: each device is a folder, served by its own arenad, and played by a
// process of its own that sends the library's requests as raw messages.

#include "core/daemon/LDArenadRequest.h"
#include "players/support/LDServiceScene.h"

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

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <unistd.h>

using namespace ludora;
using namespace std::chrono_literals;

namespace {

using test::Child;
using test::sceneBinaries;
using test::variable;

// --- The device's side, in a process of its own -----------------------------------------------------------------

/// Notices of arenad, as the game's process receives them.
class Notices {
public:
    // Subscribes to each name and keeps what arrives in `_heard`, where `take` looks for it. The
    // observers hold `this`, so the object has to stay where it was built.
    explicit Notices(std::vector<std::string> names)
        : _center(SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName)) {
        for (const auto& name : names)
            _subscriptions.push_back(SysNotificationCenter::defaultCenter().addObserver(
                name, _center.get(), [this](const SysNotification& notice) { _heard.push_back(notice); }));
        // Delivery starts last: a notice that came before its observer was added would have nobody
        // to keep it.
        _center->startDelivery();
    }
    /// The first notice of that name, waiting on the main queue for it.
    std::optional<SysDictionary> take(const std::string& name) {
        // Searches everything heard so far, so a notice that arrived before this call counts as
        // well. The result is empty when 30 s pass without one.
        std::optional<SysDictionary> found;
        SysMainQueue::runUntil(
            [&] {
                for (auto it = _heard.begin(); it != _heard.end(); ++it)
                    if (it->name == name) {
                        found = it->userInfo;
                        // A notice is handed out once; a second `take` of the same name needs
                        // another notice. Erasing ends the use of the iterator, hence the
                        // immediate return.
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

// Goes from the service port to this process's request port, signs the device's account in and
// prints the player's ID for the scene to read. It uses EXPECT because gtest's ASSERT macros work
// only in functions that return void.
SysPortName connectAndSignIn() {
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, test::sceneGame);
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    SysPortName servicePort = SysPortNull, requestPort = SysPortNull;
    EXPECT_EQ(LDDaemonLookUpServicePort(&servicePort), SysKernSuccess);
    EXPECT_EQ(LDSendRendezvous(servicePort, &requestPort), SysKernSuccess);
    auto answer = LDAskArenad(
        requestPort, "ld-authenticate-user",
        SysValue(SysDictionary{{"username", variable("LUDORA_TEST_ACCOUNT")}, {"password", test::scenePassword}}));
    EXPECT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    // Zeroed, so a failed call prints an empty ID and not stray bytes.
    char player[1024] = {};
    EXPECT_EQ(LDSendGetAuthenticatedPlayerID(requestPort, player), SysKernSuccess);
    std::printf("player %s\n", player);
    // The scene waits for this line while the process is still running; output to a pipe is
    // buffered, and without the flush it could stay unseen until the exit.
    std::fflush(stdout);
    return requestPort;
}

// Points into `value`, so the answer must outlive the pointer. Callers test it for null before
// they follow it.
const SysValue* member(const SysValue& value, const char* key) {
    return value[key];
}

void searchForAMatch(SysPortName requestPort) {
    // The account name serves as connection data, so the other device can print whom it was
    // matched with. The address is built with an explicit length of 4, because its zero bytes
    // would end an ordinary C string after the first byte.
    SysDictionary clientData{{"client-data-version", 1},
                             {"match-version", 1},
                             {"conn-blob", SysData::fromString(variable("LUDORA_TEST_ACCOUNT"))},
                             {"nat-ip", SysData::fromString(std::string("\x7f\0\0\1", 4))}};
    // Minimum and maximum are both 2: the search is complete with exactly one other player.
    SysDictionary body{{"bucket-id", 3}, {"min-peers", 2}, {"max-peers", 2}, {"client-data", clientData}};
    // The library cancels before every search, on another thread; arenad keeps the two in order.
    LDAskArenad(requestPort, "ld-cancel-match", SysValue(SysDictionary()));
    // The long limit is needed because the answer is held until the other device searches too, and
    // that process may start later.
    auto answer = LDAskArenad(requestPort, "ld-request-match", SysValue(body), SysDictionary{{"bucket-id", 3}}, 60s);
    ASSERT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    const SysValue* matches = member(answer->result, "matches");
    // A match of two has one entry, the other player's.
    ASSERT_TRUE(matches && matches->array() && matches->array()->size() == 1);
    const SysValue& entry = matches->array()->front();
    const SysValue* data = entry["client-data"];
    // Neither `push-token` nor `nat-type` is in the client data sent above, so finding them here
    // shows that they were added on the way.
    ASSERT_TRUE(data && (*data)["push-token"] && (*data)["push-token"]->data() && (*data)["nat-type"]);
    ASSERT_TRUE(member(answer->result, "session-token") && member(answer->result, "session-token")->data());
    std::printf("matched %s %s\n", entry["player-id"]->string()->c_str(),
                std::string((*data)["conn-blob"]->data()->view()).c_str());
    std::fflush(stdout);
}

// Plays the inviter: sends the invitation, reports it, then waits until the other side's
// acceptance arrives as a notice.
void invite(SysPortName requestPort) {
    // Subscribed before the request goes out, so an acceptance cannot slip past while the answer
    // is still being handled.
    Notices notices({"LDInviteeAcceptedGameInvite"});
    SysDictionary body{{"peers", SysArray{SysDictionary{{"raw-id", variable("LUDORA_TEST_PEER")}}}},
                       {"blob-type", 1},
                       {"self-blob", SysData::fromString("inviter-blob")},
                       {"self-nat-ip", SysData::fromString(std::string("\x7f\0\0\1", 4))}};
    auto answer =
        LDAskArenad(requestPort, "ld-invitation-initiate", SysValue(body), SysDictionary{{"message", "a game?"}});
    ASSERT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    const SysValue* peers = member(answer->result, "peers");
    ASSERT_TRUE(peers && peers->array() && !peers->array()->empty());
    // The request as a whole can succeed while a single peer fails, so the peer's own status is
    // checked as well.
    EXPECT_EQ(peers->array()->front()["status"]->int64Value(), 0);
    // Printed before the wait below, since the acceptance comes only after the scene has read this
    // line and run arenactl.
    std::printf("invited\n");
    std::fflush(stdout);
    auto joined = notices.take("LDInviteeAcceptedGameInvite");
    ASSERT_TRUE(joined) << "the invitee's acceptance never came";
    SysValue notice(*joined);
    EXPECT_EQ(*notice["I"]->string(), variable("LUDORA_TEST_PEER"));
    // This is the `self-blob` that `beInvited` sends with its acceptance, seen from the other side
    // as the peer's.
    EXPECT_EQ(*notice["peer-blob"]->data(), SysData::fromString("invitee-blob"));
    EXPECT_EQ(notice["invite-version"]->int64Value(), 1);
    std::printf("joined\n");
    std::fflush(stdout);
}

// Plays the invitee: hears of the invitation, waits while the scene accepts it through arenactl,
// then fetches the accepted invite and completes it with its own connection data.
void beInvited(SysPortName requestPort) {
    Notices notices({"LDArenadInvitationNotification", "LDAcceptedGameInvite"});
    // Comes after the subscriptions on purpose: the scene starts the inviter only once it has read
    // this line, so the prompt cannot arrive unheard.
    std::printf("ready\n");
    std::fflush(stdout);
    auto prompt = notices.take("LDArenadInvitationNotification");
    ASSERT_TRUE(prompt) << "arenad announced no invitation";
    EXPECT_EQ(*SysValue(*prompt)["message"]->string(), "a game?");
    // The scene passes this ID to arenactl, and also compares it with the one arenactl lists.
    std::printf("prompted %s\n", SysValue(*prompt)["invite-id"]->string()->c_str());
    std::fflush(stdout);
    auto accepted = notices.take("LDAcceptedGameInvite");
    ASSERT_TRUE(accepted) << "the acceptance never reached the game";
    EXPECT_EQ(SysValue(*accepted)["invite-version"]->int64Value(), 1);
    // The game looks for the invite, once.
    auto stored = LDAskArenad(requestPort, "ld-get-accepted-invite");
    ASSERT_TRUE(stored && !stored->error && stored->result.dictionary());
    auto again = LDAskArenad(requestPort, "ld-get-accepted-invite");
    ASSERT_TRUE(again && !again->error);
    // The first request used the stored invite up. Asking again is no error, but the result is
    // null.
    EXPECT_TRUE(again->result.isNull());
    // The token comes from the stored invite and names the session to join; the blob is this
    // side's own and must reach the inviter.
    SysDictionary body{{"session-token", *member(stored->result, "session-token")},
                       {"self-blob", SysData::fromString("invitee-blob")},
                       {"self-nat-ip", SysData::fromString(std::string("\x7f\0\0\1", 4))}};
    auto answer =
        LDAskArenad(requestPort, "ld-invitation-accept", SysValue(body), SysDictionary{{"invite-version", 1}});
    ASSERT_TRUE(answer && !answer->error) << (answer && answer->error ? answer->error->description() : "");
    EXPECT_TRUE(member(answer->result, "self-ticket"));
    std::printf("accepted\n");
    std::fflush(stdout);
}

// Runs only when the scene below starts it, in a process of its own for one device.
TEST(ArenadRealtimeScene, DISABLED_Device) {
    // The test program gives every process a device folder of its own; this one plays the scene's.
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    // Follows the change of LUDORA_HOME, because the look-up has to reach the arenad of this
    // device's folder.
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

class ArenadRealtimeSceneTest : public ::testing::Test, protected test::SceneFolder {
protected:
    // The service starts only after the game and both accounts are loaded. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(loadSceneGame(), 0);
        ASSERT_EQ(addAccount("ann@example.org", "Ann"), 0);
        ASSERT_EQ(addAccount("bob@example.org", "Bob"), 0);
        startService();
    }

    // This overload hides the base's function of the same name, hence the qualified call. The role
    // and peer travel as variables that the device's process reads back.
    std::vector<std::string> environment(const std::string& device, const std::string& role,
                                         const std::string& peer = {}) {
        return SceneFolder::environment(device, {"LUDORA_TEST_ROLE=" + role, "LUDORA_TEST_PEER=" + peer});
    }

    // Runs this same test program again, filtered down to the one device test. The extra flag is
    // needed because gtest skips names that begin with DISABLED_ even when the filter selects
    // them.
    std::unique_ptr<Child> device(const std::string& name, const std::string& role, const std::string& peer = {}) {
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        auto child =
            std::make_unique<Child>(std::vector<std::string>{self, "--gtest_also_run_disabled_tests",
                                                             "--gtest_filter=ArenadRealtimeScene.DISABLED_Device"},
                                    environment(name, role, peer));
        child->write("");
        return child;
    }

    // The exit status carries the verdict of the device's own expectations: gtest exits with
    // nonzero if one failed, and the remaining output then explains it.
    static void finished(Child& child) {
        int status = child.wait();
        EXPECT_EQ(status, 0) << child.rest();
    }
};

TEST_F(ArenadRealtimeSceneTest, TwoDevicesAreMatchedWithEachOther) {
    // Both processes are started before either is waited for, as neither search can end without
    // the other.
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
    // Crosswise on purpose: Ann's line has to hold the ID that Bob's process printed and the
    // account he sent as connection data.
    EXPECT_EQ(*annMatched, *bobID + " bob@example.org");
    EXPECT_EQ(*bobMatched, *annID + " ann@example.org");
    finished(*ann);
    finished(*bob);
}

TEST_F(ArenadRealtimeSceneTest, AnInvitationAcceptedThroughArenactlConnectsBothSides) {
    // Bob goes first: Ann's invitation needs his player ID, and he must be listening before it is
    // sent.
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
    Child list({sceneBinaries + "arenactl", "invitations"}, bobTool);
    list.write("");
    std::string listed = list.rest();
    ASSERT_EQ(list.wait(), 0) << listed;
    // A listed line holds the invitation's ID, the game, the inviter's name and the message,
    // separated by tabs. The text before the first tab must be the ID that Bob's game was prompted
    // with.
    EXPECT_EQ(listed.substr(0, listed.find('\t')), *prompted) << listed;
    EXPECT_NE(listed.find("\torg.example.tiles\tAnn\ta game?"), std::string::npos) << listed;
    Child accept({sceneBinaries + "arenactl", "accept", *prompted}, bobTool);
    accept.write("");
    std::string answered = accept.rest();
    EXPECT_EQ(accept.wait(), 0) << answered;
    // The same ID a second time: the tool has to report failure through its exit status.
    Child none({sceneBinaries + "arenactl", "accept", *prompted}, bobTool);
    none.write("");
    none.rest();
    EXPECT_EQ(none.wait(), 1) << "an answered invitation waits no more";

    // Bob prints this once his game has sent its own acceptance, and that is what leads to Ann's
    // notice and her "joined".
    EXPECT_TRUE(bob->lineStarting("accepted")) << bob->rest();
    EXPECT_TRUE(ann->lineStarting("joined")) << ann->rest();
    finished(*ann);
    finished(*bob);
}

} // namespace
