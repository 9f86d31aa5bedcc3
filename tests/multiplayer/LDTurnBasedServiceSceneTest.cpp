// A turn-based match through the library, two devices' daemons and one service, all real: Ann finds a match
// and moves, Bob's search takes the open seat and sees her data, Bob moves and Ann hears of it; the service
// restarts, Ann ends the match, and Bob hears that it ended and removes it. Each device runs in a process of
// its own (this program again, with one disabled test); they meet through files in the scene's folder.

#include "multiplayer/support/LDTurnBasedScene.h"
#include "players/support/LDServiceScene.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDTurnBasedEventHandler.h"
#include "ludora/multiplayer/LDTurnBasedParticipant.h"
#include "ludora/multiplayer/requests/LDCreateTurnBasedMatchDataRequest.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

// Records the events in the order they arrive and never drops one, so a test can wait for a list
// to fill and can also check that one stayed empty.
class SceneDelegate : public LDTurnBasedEventHandlerDelegate {
public:
    void handleTurnEventForMatch(const Ref<LDTurnBasedMatch>& match) override { turns.push_back(match); }
    void handleMatchEnded(const Ref<LDTurnBasedMatch>& match) override { ended.push_back(match); }
    std::vector<Ref<LDTurnBasedMatch>> turns;
    std::vector<Ref<LDTurnBasedMatch>> ended;
};

/// Signs the device's account in as the scene's game, and listens for its turn events.
std::shared_ptr<SceneDelegate> signInAndListen() {
    // The delegate is set before the test searches for a match or signals the other device, so
    // events that follow from those steps find it in place. The test keeps the returned pointer to
    // read what arrived.
    sceneSignInAs();
    auto delegate = std::make_shared<SceneDelegate>();
    LDTurnBasedEventHandler::sharedTurnBasedEventHandler()->setDelegate(delegate);
    return delegate;
}

// Turns an operation with a handler into a plain call: it runs the scene until the handler has
// come and returns the error, null on success. That is why the callers write ASSERT_FALSE around
// it.
Ref<SysError> waitFor(const std::function<void(LDTurnBasedMatch::ErrorHandler)>& operation) {
    Ref<SysError> outcome;
    bool done = false;
    operation([&](const Ref<SysError>& error) {
        outcome = error;
        done = true;
    });
    // EXPECT and not ASSERT, because gtest's ASSERT can only be used in functions that return
    // void.
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return outcome;
}

/// The match loaded afresh; the first load after the service's restart may meet a connection that has gone.
Ref<LDTurnBasedMatch> reload(const std::string& matchID) {
    // A load that answers without a match isn't a test failure yet: it is tried five times, a
    // second apart, with fresh locals for each attempt. Null comes back only after the fifth, so
    // callers must check the result.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Ref<LDTurnBasedMatch> loaded;
        bool done = false;
        LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
            matchID, [&](const Ref<LDTurnBasedMatch>& match, const Ref<SysError>&) {
                loaded = match;
                done = true;
            });
        EXPECT_TRUE(sceneRunUntil([&] { return done; }));
        if (loaded)
            return loaded;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return nullptr;
}

/// A free port on loopback, so that the service can come back at the same address.
unsigned short freePort() {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address has port 0, which asks the system to choose one; getsockname then tells
    // which it was. If either call fails, the result stays 0, which the caller rejects.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    unsigned short port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    // The socket is closed by now, because the service has to bind this port itself.
    return port;
}

} // namespace

// Does its work only in a process started by the scene, which supplies the service, the account
// and the other player. Being disabled keeps it out of a normal run.
TEST(LDTurnBasedServiceDevice, DISABLED_AnnStartsAndEnds) {
    auto delegate = signInAndListen();
    auto match = sceneFindTwoPlayerTurnBasedMatch();
    ASSERT_TRUE(match);
    ASSERT_EQ(match->participants().size(), 2u);
    ASSERT_EQ(match->currentParticipant(), match->localPlayerParticipant());
    EXPECT_FALSE(match->participants()[1]->playerID()) << "an open seat";
    // The turn goes to slot 1 while nobody sits there. Whoever takes the seat is then on turn,
    // which Bob's test relies on right after his search.
    ASSERT_FALSE(waitFor([&](auto handler) {
        match->endTurnWithNextParticipantMatchDataCompletionHandler(match->participants()[1], sceneBytes("A1"),
                                                                    handler);
    }));
    std::string matchID = *match->matchID();
    // Left only after the turn has gone through. Bob doesn't search before he sees this file, so
    // there is an open seat for him to take, and its content is the identifier he compares with.
    sceneLeave("ann-moved", matchID);

    // Ann loads nothing here: the event itself must bring the match, with Bob's data and the turn
    // back on her seat.
    SCENE_UNTIL(!delegate->turns.empty());
    auto turn = delegate->turns.back();
    EXPECT_EQ(turn->matchID(), matchID);
    EXPECT_EQ(turn->matchData(), sceneBytes("B1"));
    EXPECT_EQ(turn->currentParticipant(), turn->localPlayerParticipant());
    // The signal for the scene to stop the service, so it must not come before both moves are
    // done.
    sceneLeave("ann-heard");

    SCENE_UNTIL(fs::exists(sceneFile("restarted")));
    // Loaded from the restarted service, so it also shows that the match outlived the restart. The
    // end is made on this object, not on the one from before.
    auto fresh = reload(matchID);
    ASSERT_TRUE(fresh);
    // Every seat needs an outcome before the match can be ended.
    for (const auto& participant : fresh->participants())
        participant->setMatchOutcome(participant == fresh->localPlayerParticipant() ? LDTurnBasedMatchOutcomeWon
                                                                                    : LDTurnBasedMatchOutcomeLost);
    ASSERT_FALSE(waitFor(
        [&](auto handler) { fresh->endMatchInTurnWithMatchDataCompletionHandler(sceneBytes("over"), handler); }));
    sceneLeave("ann-ended");
}

TEST(LDTurnBasedServiceDevice, DISABLED_BobJoinsAndHearsTheEnd) {
    auto delegate = signInAndListen();
    SCENE_UNTIL(fs::exists(sceneFile("ann-moved")));
    std::string matchID = sceneRead("ann-moved");
    auto match = sceneFindTwoPlayerTurnBasedMatch();
    ASSERT_TRUE(match);
    EXPECT_EQ(match->matchID(), matchID) << "the search takes Ann's open seat";
    EXPECT_EQ(match->matchData(), sceneBytes("A1"));
    ASSERT_EQ(match->currentParticipant(), match->localPlayerParticipant());
    ASSERT_FALSE(waitFor([&](auto handler) {
        // Slot 0 is Ann's, since she opened the match.
        match->endTurnWithNextParticipantMatchDataCompletionHandler(match->participants()[0], sceneBytes("B1"),
                                                                    handler);
    }));

    // Bob's process runs on through the restart, so his device has to reach the service again
    // without the test's help to hear of this.
    SCENE_UNTIL(!delegate->ended.empty());
    auto ended = delegate->ended.back();
    EXPECT_EQ(ended->matchID(), matchID);
    EXPECT_EQ(ended->status(), LDTurnBasedMatchStatus::Ended);
    EXPECT_EQ(ended->matchData(), sceneBytes("over"));
    ASSERT_TRUE(ended->localPlayerParticipant());
    EXPECT_EQ(ended->localPlayerParticipant()->matchOutcome(), LDTurnBasedMatchOutcomeLost);
    // Slot 0 won and Bob's slot lost, so the choice must fall on slot 0.
    EXPECT_EQ(ended->firstWinnerOrTiedOrLastLoser()->playerID(), ended->participants()[0]->playerID());
    // The turn he played came as the result of his search, not as an event.
    EXPECT_TRUE(delegate->turns.empty()) << "Bob was told of no turn of his own";

    ASSERT_FALSE(waitFor([&](auto handler) { ended->removeWithCompletionHandler(handler); }));
    std::optional<std::vector<Ref<LDTurnBasedMatch>>> listed;
    bool done = false;
    LDTurnBasedMatch::loadMatchesWithCompletionHandler([&](const auto& matches, const Ref<SysError>& error) {
        // A failed load could leave `listed` empty too. Only together with "no error" does the
        // missing list mean that no match is left.
        EXPECT_FALSE(error);
        listed = matches;
        done = true;
    });
    SCENE_UNTIL(done);
    EXPECT_FALSE(listed) << "the removed match is no longer listed";
}

TEST(LDTurnBasedServiceScene, TwoDevicesPlayAMatchAcrossARestartOfTheService) {
    // The service comes back on the same port, so this scene starts it itself.
    SceneFolder scene;
    auto& folder = scene.folder;
    auto& data = scene.data;
    ASSERT_EQ(scene.loadSceneGame(), 0);
    ASSERT_EQ(scene.addPlayers({"ann", "bob"}), 0);
    unsigned short port = freePort();
    ASSERT_GT(port, 0);
    // Used for both starts, with the same data folder and port. It reads the first line of output
    // before returning, so nothing goes on until the service has announced itself.
    auto startService = [&] {
        auto service = std::make_unique<Child>(std::vector<std::string>{
            sceneBinaries + "arenet", "--data", data, "serve", "--port", std::to_string(port), "--idle", "0"});
        std::string serving = service->readLine();
        EXPECT_EQ(serving.rfind("arenet: serving ", 0), 0u) << serving;
        return service;
    };
    auto service = startService();
    // The devices get this once, in their environment, and keep running through the restart. The
    // service must therefore come back with the same certificate, which it can, as both starts
    // share the data folder.
    std::string fingerprint;
    std::ifstream(data + "/certificate.sha256") >> fingerprint;

    auto environment = [&](const std::string& name) {
        std::string home = (folder.path() / name).string();
        fs::create_directories(home);
        // Each device has its own home and account, while the "data" and "shared" folders are
        // common to both. The shared one is where the signal files such as "ann-heard" appear.
        return std::vector<std::string>{"LUDORA_TEST_DEVICE=" + home,
                                        "LUDORA_HOME=" + home,
                                        "LUDORA_SERVICE=https://127.0.0.1:" + std::to_string(port),
                                        "LUDORA_SERVICE_FINGERPRINT=" + fingerprint,
                                        "LUDORA_DAEMON_IDLE=30",
                                        "XDG_DATA_HOME=" + (folder.path() / "data").string(),
                                        "LUDORA_TEST_SHARED=" + (folder.path() / "shared").string(),
                                        "LUDORA_TEST_ACCOUNT=" + name + "@example.org"};
    };
    // On Linux this link leads to the running program, so the devices run the same build whatever
    // the working directory is.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    auto device = [&](const char* test, const std::string& name) {
        return std::make_unique<Child>(
            std::vector<std::string>{self, "--gtest_also_run_disabled_tests",
                                     std::string("--gtest_filter=LDTurnBasedServiceDevice.") + test},
            environment(name));
    };
    // Both start together; the signal files, not the order of these statements, decide who moves
    // when.
    auto ann = device("DISABLED_AnnStartsAndEnds", "ann");
    auto bob = device("DISABLED_BobJoinsAndHearsTheEnd", "bob");

    // The limit keeps the scene from hanging when a device fails before it leaves its file. The
    // steady clock isn't affected by changes of the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!fs::exists(folder.path() / "shared" / "ann-heard") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // EXPECT, so that a failure here still leads on to the devices' output and the stopping of
    // their daemons.
    EXPECT_TRUE(fs::exists(folder.path() / "shared" / "ann-heard")) << "Ann never heard of Bob's turn";
    // Between the moves and the end the service goes away and comes back with everything it had.
    service->kill(SIGTERM);
    service = startService();
    // Written only after the service has announced itself again, because Ann loads the match as
    // soon as she sees this file.
    std::ofstream(folder.path() / "shared" / "restarted") << "";

    // A device that failed shows its daemon's log: what passed between the device and the service.
    auto logsOf = [&](const std::string& name) {
        return daemonLogs(scene.home(name));
    };
    // The output is read to its end before the wait: a child blocked on a full pipe would never
    // exit.
    std::string annOutput = ann->readAll();
    EXPECT_EQ(ann->wait(), 0) << annOutput << logsOf("ann");
    std::string bobOutput = bob->readAll();
    EXPECT_EQ(bob->wait(), 0) << bobOutput << logsOf("bob");
    // Done last, with each device's own environment to tell which daemon is meant, and after the
    // checks above have had their chance to read the logs.
    for (const char* name : {"ann", "bob"})
        stopDaemon(environment(name));
}

// Ann invites Bob to a match and moves; Bob says yes with the device tool, outside the game, and his game
// accepts without asking him: its delegate hears of the match with Bob's seat Active.
TEST(LDTurnBasedServiceDevice, DISABLED_AnnInvitesBob) {
    auto delegate = signInAndListen();
    // Only Bob's own process knows his identifier, and only once he is signed in, so Ann has to
    // wait for it.
    SCENE_UNTIL(fs::exists(sceneFile("bob-id")));
    // The request is built directly, since it has to name the invited player and the message for
    // him.
    auto create = make<LDCreateTurnBasedMatchDataRequest>();
    create->playersToInvite = {sceneRead("bob-id")};
    create->inviteMessageDictionary[sceneRead("bob-id")] = "a game?";
    bool created = false;
    create->setCompletionBlock([&](const Ref<LDResponse>&) { created = true; });
    create->send();
    // The block says only that an answer came. Whether a match was created shows in `sessionID`,
    // which is checked next.
    SCENE_UNTIL(created);
    ASSERT_TRUE(create->sessionID);
    auto match = reload(*create->sessionID);
    ASSERT_TRUE(match);
    ASSERT_EQ(match->participants().size(), 2u);
    // The seat is Invited, not Active, and the turn is still handed to it below.
    ASSERT_EQ(match->participants()[1]->status(), LDTurnBasedParticipantStatus::Invited);
    ASSERT_FALSE(waitFor([&](auto handler) {
        match->endTurnWithNextParticipantMatchDataCompletionHandler(match->participants()[1], sceneBytes("A1"),
                                                                    handler);
    }));
    // Read twice: the scene accepts the match with this identifier, and Bob compares his event
    // with it.
    sceneLeave("ann-invited", *create->sessionID);
    SCENE_UNTIL(fs::exists(sceneFile("bob-accepted")));
    // Loaded afresh, because `match` still has the state from before Bob's answer.
    auto seen = reload(*create->sessionID);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->participants()[1]->status(), LDTurnBasedParticipantStatus::Active);
}

TEST(LDTurnBasedServiceDevice, DISABLED_BobAcceptsOutsideTheGame) {
    auto delegate = signInAndListen();
    // Left after the delegate is set. Ann waits for this file, so her invitation can't arrive
    // before Bob is listening.
    sceneLeave("bob-id", LDLocalPlayer::localPlayer()->playerID().value_or(""));
    // Goes through all the events, not just the last, and skips those where his seat isn't Active
    // yet. An event that merely reports the invitation therefore doesn't end the wait.
    auto accepted = [&]() -> Ref<LDTurnBasedMatch> {
        for (const auto& match : delegate->turns)
            if (match->localPlayerParticipant() &&
                match->localPlayerParticipant()->status() == LDTurnBasedParticipantStatus::Active)
                return match;
        return nullptr;
    };
    SCENE_UNTIL(accepted());
    auto match = accepted();
    EXPECT_EQ(match->matchID(), sceneRead("ann-invited"));
    EXPECT_EQ(match->matchData(), sceneBytes("A1"));
    EXPECT_EQ(match->currentParticipant(), match->localPlayerParticipant());
    sceneLeave("bob-accepted");
}

TEST(LDTurnBasedServiceScene, AnInvitationAcceptedWithTheDeviceToolIsAcceptedByTheGame) {
    SceneFolder scene;
    auto& folder = scene.folder;
    ASSERT_EQ(scene.loadSceneGame(), 0);
    ASSERT_EQ(scene.addPlayers({"ann", "bob"}), 0);
    scene.startService();
    auto environment = [&](const std::string& name) {
        return scene.environment(name);
    };
    // Each device is run from a thread of its own, which leaves this one free to act as Bob's user
    // while both are playing.
    std::thread ann([&] { runDeviceTest("LDTurnBasedServiceDevice.DISABLED_AnnInvitesBob", environment("ann")); });
    std::thread bob(
        [&] { runDeviceTest("LDTurnBasedServiceDevice.DISABLED_BobAcceptsOutsideTheGame", environment("bob")); });

    // Bob's user answers with the device tool once Ann's move has put the turn on his seat.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!fs::exists(folder.path() / "shared" / "ann-invited") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string matchID;
    std::ifstream(folder.path() / "shared" / "ann-invited") >> matchID;
    // EXPECT, so that the function goes on to the joins: leaving it with a thread not yet joined
    // would end the whole program.
    EXPECT_FALSE(matchID.empty()) << "Ann never invited Bob";
    auto tool = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> command{sceneBinaries + "arenactl"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // Runs in Bob's environment, so the tool acts for his device and account.
        Child child(command, environment("bob"));
        child.write("");
        std::string output = child.readAll();
        EXPECT_EQ(child.wait(), 0) << output;
        return output;
    };
    // Without an identifier the tool calls could only add failures that follow from the one above.
    if (!matchID.empty()) {
        // The tool separates its fields by tabs; the last one is the message that Ann put into her
        // request.
        EXPECT_NE(tool({"invitations"}).find(matchID + "\torg.example.tiles\tann\ta game?"), std::string::npos);
        EXPECT_EQ(tool({"accept", matchID}), "accepted " + matchID + "\n");
    }
    // The threads use `environment` and `scene` by reference, so both must finish before this
    // function returns.
    ann.join();
    bob.join();
}
