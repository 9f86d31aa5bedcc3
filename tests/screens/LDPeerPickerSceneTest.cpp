// Two devices, each a process of its own with a picker on its screen, find each other on loopback.

#include "LDPeerPickerFixture.h"

#include "players/support/LDServiceScene.h"

#include <iostream>

using namespace ludora;
using namespace ludora::test;

namespace {

/// A game after the picker: it takes the session's data and answers.
struct Player : LDSessionDataReceiveHandler {
    std::vector<std::string> received;
    void receiveDataFromPeerInSessionContext(const SysData& data, const std::string&, const Ref<LDSession>&,
                                             void*) override {
        received.emplace_back(data.view());
    }
    bool has(const std::string& text) const {
        return std::find(received.begin(), received.end(), text) != received.end();
    }
};

/// Runs one device of a scene: this program again, with only `test`, as the player `name`.
Child device(const std::string& test, const std::string& sessionID, const std::string& name) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return Child({self, "--gtest_also_run_disabled_tests", "--gtest_filter=PickerScene." + test},
                 {"PICKER_SCENE_SESSION=" + sessionID, "PICKER_SCENE_NAME=" + name, "LUDORA_PEER_LOOPBACK=1"});
}

/// Reads the child's lines until `line`; false when it ended first.
bool readUntil(Child& child, const std::string& line, std::string& log) {
    // An ended child reads as empty lines from then on.
    for (int empty = 0; empty < 50;) {
        std::string read = child.readLine();
        log += read + "\n";
        if (read == line)
            return true;
        empty = read.empty() ? empty + 1 : 0;
    }
    return false;
}

void finish(Child& child, std::string log, const char* who) {
    log += child.readAll();
    EXPECT_EQ(child.wait(), 0) << who << ":\n" << log;
}

/// A device of a scene: the picker on its own screen, the game's session named by the scene.
class PickerScene : public PickerFixture {
protected:
    void SetUp() override {
        PickerFixture::SetUp();
        game->sessionID = variable("PICKER_SCENE_SESSION");
        game->name = variable("PICKER_SCENE_NAME");
    }
    /// After the picker has handed the peer over: the game takes the picker down and plays.
    void play(const std::string& peer, bool starts) {
        picker->dismiss();
        settle();
        EXPECT_FALSE(picker->isVisible());
        auto player = std::make_shared<Player>();
        Ref<LDSession> session = game->connectedSession;
        ASSERT_TRUE(session);
        EXPECT_EQ(session->peersWithConnectionState(LDPeerStateConnected), std::vector<std::string>{peer});
        session->setDataReceiveHandlerWithContext(player, nullptr);
        Ref<SysError> error;
        if (starts) {
            ASSERT_TRUE(session->sendDataToPeersWithDataMode(SysData::fromString("play"), {peer},
                                                             LDSessionSendDataReliable, &error));
        }
        ASSERT_TRUE(until([&] { return player->has(starts ? "played" : "play"); }, std::chrono::seconds(15)));
        if (starts) {
            // The answer is in: the starter ends the session, which lets the other device go.
            session->disconnectFromAllPeers();
        } else {
            ASSERT_TRUE(session->sendDataToPeersWithDataMode(SysData::fromString("played"), {peer},
                                                             LDSessionSendDataReliable, &error));
            // This device stays until the starter, having read the answer, has ended the session; leaving
            // any sooner could take the answer down with it.
            ASSERT_TRUE(until([&] { return session->peersWithConnectionState(LDPeerStateConnected).empty(); },
                              std::chrono::seconds(15)));
        }
        EXPECT_EQ(std::count_if(game->calls.begin(), game->calls.end(),
                                [](const std::string& call) { return call.rfind("connected ", 0) == 0; }),
                  1);
    }
    std::string peerNamed(const std::string& name) {
        for (const std::string& peer : body()->peers())
            if (body()->currentSession()->displayNameForPeer(peer) == name)
                return peer;
        return {};
    }
};

} // namespace

TEST(LDPeerPickerScenes, ARefusalIsNamedThenTheSecondInvitationIsAcceptedAndBothPlay) {
    std::string sessionID = freshPickerSessionID();
    Child alice = device("DISABLED_Inviter", sessionID, "Alice");
    Child bob = device("DISABLED_Invitee", sessionID, "Bob");
    // Bob declines once Alice shows that she waits for him: a refusal any sooner could pass her waiting
    // panel before it is seen.
    std::string aliceLog, bobLog;
    EXPECT_TRUE(readUntil(alice, "waiting", aliceLog) && readUntil(bob, "invited", bobLog));
    bob.write("decline\n");
    finish(alice, aliceLog, "Alice");
    finish(bob, bobLog, "Bob");
}

TEST(LDPeerPickerScenes, TappingEachOtherAtOnceConnectsOnce) {
    std::string sessionID = freshPickerSessionID();
    Child alice = device("DISABLED_AtOnce", sessionID, "Alice");
    Child bob = device("DISABLED_AtOnce", sessionID, "Bob");
    std::string aliceLog, bobLog;
    bool ready = readUntil(alice, "ready", aliceLog) && readUntil(bob, "ready", bobLog);
    EXPECT_TRUE(ready);
    alice.write("go\n");
    bob.write("go\n");
    finish(alice, aliceLog, "Alice");
    finish(bob, bobLog, "Bob");
}

TEST_F(PickerScene, DISABLED_Inviter) {
    picker->show();
    ASSERT_TRUE(until([&] { return find("Bob") && !body()->isAnimating(); }, std::chrono::seconds(20)));
    std::string bob = peerNamed("Bob");
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    EXPECT_EQ(title(), "\u200EWaiting for Bob\u2026");
    std::cout << "waiting" << std::endl;
    ASSERT_TRUE(until([&] { return title() == "\u200EBob has declined your request."; }, std::chrono::seconds(20)));
    ASSERT_TRUE(reaches(LDPeerPickerStateDeclined));
    ASSERT_TRUE(tap("OK"));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(until([&] { return game->heard("connected " + bob); }, std::chrono::seconds(20)));
    play(bob, true);
}

TEST_F(PickerScene, DISABLED_Invitee) {
    picker->show();
    ASSERT_TRUE(until([&] { return title() == "\u200EAlice would like to connect." && !body()->isAnimating(); },
                      std::chrono::seconds(20)));
    std::string alice = *body()->pendingPeer();
    std::cout << "invited" << std::endl;
    std::string decline;
    std::getline(std::cin, decline);
    ASSERT_TRUE(tap("Decline"));
    ASSERT_TRUE(
        until([&] { return state() == LDPeerPickerStateInvited && !body()->isAnimating(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(tap("Accept"));
    ASSERT_TRUE(until([&] { return game->heard("connected " + alice); }, std::chrono::seconds(20)));
    play(alice, false);
}

TEST_F(PickerScene, DISABLED_AtOnce) {
    std::string other = game->name == "Alice" ? "Bob" : "Alice";
    picker->show();
    ASSERT_TRUE(until([&] { return find(other) && !body()->isAnimating(); }, std::chrono::seconds(20)));
    std::string peer = peerNamed(other);
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    ASSERT_TRUE(tap(other));
    // One side gives way and is invited by the other; its player accepts.
    ASSERT_TRUE(until(
        [&] {
            if (state() == LDPeerPickerStateInvited && !body()->isAnimating() &&
                body()->inviteView()->otherButton()->isEnabled())
                tap("Accept");
            return game->heard("connected " + peer);
        },
        std::chrono::seconds(30)));
    play(peer, game->name == "Alice");
}

TEST_F(PickerFixture, APeerThatVanishesDuringTheWaitLeavesAWorkingButton) {
    auto bob = device("Bob");
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    ASSERT_TRUE(bob->heard->waitFor("request " + body()->currentSession()->peerID()));
    bob.reset();
    ASSERT_TRUE(until([&] { return state() == LDPeerPickerStateLostConnection && !body()->isAnimating(); },
                      std::chrono::seconds(15)));
    ASSERT_TRUE(tap("OK"));
    EXPECT_TRUE(until([&] { return state() != LDPeerPickerStateLostConnection && !body()->isAnimating(); }));
    EXPECT_TRUE(picker->isVisible());
}
