/*
 * Drives pairs and small groups of connections and sessions over loopback links and checks what
 * each side is told. A Player makes its connection and fetches its connection data at once, but
 * gets a session only in open(), so a test decides what happens before one exists. Two players
 * normally meet when each calls connect() with the other's data and the same token. Reports land
 * as text lines in the player's LDSRecorder, and the wait helpers run the main queue in short
 * steps until a line turns up or a deadline passes. One scene spreads the players over separate
 * programs, which pass data and progress markers through files in a shared folder.
 */
#include "LDSPeerTestSupport.h"
#include "LDSRecorder.h"
#include "LDSSceneProgram.h"
#include "LDSUDPProxy.h"
#include "support/HeldCallback.h"
#include "support/TemporaryFolder.h"

#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSLinkHost.h"
#include "ludora/peer/LDSMessages.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSessionInternal.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

// Turns the asynchronous request into a plain call by running the main queue until the handler has
// answered, for at most five seconds. An empty SysData comes back both when the answer holds no
// data and when no answer came in time.
SysData connectionData(const Ref<LDConnection>& connection) {
    std::optional<SysData> data;
    bool answered = false;
    connection->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> d, Ref<SysError>) {
        data = std::move(d);
        answered = true;
    });
    SysMainQueue::runUntil([&] { return answered; }, std::chrono::seconds(5));
    return data.value_or(SysData());
}

// The token travels in the session info under LDSSessionTokenData. It has to be the same on both
// sides for two players to link directly; the tests with differing tokens depend on that.
SysDictionary tokenInfo(std::string token) {
    return {{LDSSessionTokenData, SysData::fromString(token)}};
}

/// One player's end of a match: its connection, its session and what the session tells it.
struct Player {
    std::string name;
    Ref<LDConnection> connection;
    // Fetched once in the constructor and handed to others by connect(). A test may replace it
    // first, as the relay test does, and the other side then works from the changed copy.
    SysData data;
    // Null until open() or the test itself sets it, so the connection can be mapped and linked
    // before any session is there to hear of it.
    Ref<LDSessionInternal> session;
    std::shared_ptr<LDSRecorder> recorder = std::make_shared<LDSRecorder>();

    explicit Player(std::string n)
        : name(std::move(n)) {
        connection = make<LDConnection>(name);
        data = connectionData(connection);
    }
    // A player that was never opened has no session to reset. One that a test has already reset is
    // reset again here, so a second reset must do no harm.
    ~Player() {
        if (session)
            session->reset();
    }
    // Sets up this side only. The other player has to make the matching call, unless a common
    // member is to introduce the two.
    void connect(const Player& other, std::string token = "match-token") {
        connection->connectParticipantsWithConnectionDataWithSessionInfo({{other.name, other.data}}, tokenInfo(token));
    }
    // The recorder serves both as the session's delegate and as its data handler, so state changes
    // and data end up in one list whose order can be compared.
    void open() {
        session = make<LDSessionInternal>(connection, WeakRef<LDSession>(), recorder);
        session->setDataReceiveHandlerWithContext(recorder, nullptr);
    }
    // An empty result means that the other player is not mapped to a peer yet, which is how
    // waitConnected() reads it.
    std::string peerOf(const Player& other) const {
        std::string peer;
        connection->convertParticipantIDToPeerID(other.name, &peer);
        return peer;
    }
    /// Waits until the other player is mapped to a peer and that peer is connected.
    bool waitConnected(const Player& other) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The peer is looked up anew on each turn because the mapping may appear only while
        // waiting, for example through an introduction. A recorded "state <peer> 2" line is
        // enough, so success means that the link came up, not that it is still up.
        while (peerOf(other).empty() || !recorder->has("state " + peerOf(other) + " 2")) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            SysMainQueue::runOnce(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool eventuallyHeard(const std::string& line, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        auto end = std::chrono::steady_clock::now() + deadline;
        // The line is looked for before the clock, so one that is already recorded succeeds at
        // once, whatever the deadline.
        while (!recorder->has(line)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            SysMainQueue::runOnce(std::chrono::milliseconds(5));
        }
        return true;
    }
};

// Files by which the programs of the mesh scene pass each other their connection data and their progress.
constexpr const char* kFolderVariable = "LUDORA_TEST_MESH_FOLDER";
constexpr const char* kPlayerVariable = "LUDORA_TEST_MESH_PLAYER";

// Writes under a ".part" name and renames afterwards, because readers in other programs poll for
// the final name and would otherwise find it half written. The stream is a temporary, destroyed at
// the end of its statement, so the contents are flushed and the file is closed before the rename.
void put(const std::filesystem::path& file, const SysData& contents) {
    std::filesystem::path part = file;
    part += ".part";
    std::ofstream(part, std::ios::binary) << contents.view();
    std::filesystem::rename(part, file);
}

// A file that cannot be opened gives nullopt, while an empty file gives an empty SysData that
// still counts as present. The ".meshed" and "done" markers are empty files and rely on this
// difference.
std::optional<SysData> take(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SysData::fromString(contents);
}

/// Waits, letting the main queue run, until `file` exists.
std::optional<SysData> awaitFile(const std::filesystem::path& file,
                                 std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    // Running the main queue instead of sleeping keeps this program's own connections answering
    // while it waits. If the deadline passes first, take() finds no file and the result is
    // nullopt.
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end)
        SysMainQueue::runOnce(std::chrono::milliseconds(10));
    return take(file);
}

class LDSessionMatch : public testing::Test {
protected:
    // These settings are static and shared by the whole program, so each test starts from known
    // values and may then change them before it makes its players.
    void SetUp() override {
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDSConnectivitySettings::setDirectLinksBlocked(false);
        LDSConnectivitySettings::setClientOptions({});
    }
    // Undoes a block or short time-outs left by a test, also when a failed ASSERT made it return
    // early.
    void TearDown() override {
        LDSConnectivitySettings::setDirectLinksBlocked(false);
        LDSConnectivitySettings::setClientOptions({});
    }
};

} // namespace

TEST_F(LDSessionMatch, EventsBeforeTheSessionExistsWaitAndThenArriveInOrder) {
    Player a("G:1"), b("G:2");
    a.connect(b);
    b.connect(a);
    b.open();
    ASSERT_TRUE(b.waitConnected(a));
    Ref<SysError> error;
    ASSERT_TRUE(b.session->sendDataToPeersWithDataMode(SysData::fromString("early"), {b.peerOf(a)}, 0, &error));
    ASSERT_TRUE(b.session->sendDataToPeersWithDataMode(SysData::fromString(""), {b.peerOf(a)}, 0, &error));

    // Only now does A get a session: the link came up and data came in before it.
    a.open();
    // Empty data is recorded as a line that ends in the space after the peer, so this waits for
    // the last of the two messages. The comparison below then requires exactly three lines: the
    // link, "early" and the empty message.
    ASSERT_TRUE(a.eventuallyHeard("data " + a.peerOf(b) + " "));
    EXPECT_EQ(a.recorder->lines(),
              (std::vector<std::string>{"state " + a.peerOf(b) + " 2", "data " + a.peerOf(b) + " early",
                                        "data " + a.peerOf(b) + " "}));
    std::string player;
    EXPECT_TRUE(a.connection->convertPeerIDToParticipantID(a.peerOf(b), &player));
    EXPECT_EQ(player, "G:2");
    // The session made late must also be able to send to the peer that was linked before it
    // existed.
    EXPECT_TRUE(a.session->sendDataToAllPeersWithDataMode(SysData::fromString("x"), 1, &error));
}

TEST_F(LDSessionMatch, AFloodOfEmptyMessagesWaitingForAHandlerIsHeldToABound) {
    Player a("G:1"), b("G:2");
    a.connect(b);
    b.connect(a);
    a.session = make<LDSessionInternal>(a.connection, WeakRef<LDSession>(), a.recorder); // no data handler yet
    b.open();
    ASSERT_TRUE(a.waitConnected(b));
    ASSERT_TRUE(b.waitConnected(a));
    // Empty messages add nothing to a count of payload bytes, so a limit on bytes alone would
    // never stop them; the number of waiting messages has to be limited as well.
    constexpr std::size_t kFlood = 70000;
    Ref<SysError> error;
    for (std::size_t i = 0; i < kFlood; ++i)
        ASSERT_TRUE(b.session->sendDataToPeersWithDataMode(SysData(), {b.peerOf(a)}, 0, &error));
    b.session->disconnectFromAllPeers();
    // The link goes down here after everything it carried, so all of the flood has come by then.
    ASSERT_TRUE(eventually([&] { return a.session->connectedPeers().empty(); }, std::chrono::seconds(60)));

    // Setting the handler lets the waiting messages out. Both the link and its loss happened
    // before this, so the backlog must outlive the link.
    a.session->setDataReceiveHandlerWithContext(a.recorder, nullptr);
    std::string down = "state " + a.peerOf(b) + " 3";
    ASSERT_TRUE(a.eventuallyHeard(down));
    // Counted only after the disconnect line, which is expected behind the held data. Some
    // messages must have been kept, but fewer than the 70000 sent; the exact limit is left open.
    std::size_t held = a.recorder->count("data " + a.peerOf(b) + " ");
    EXPECT_GT(held, 0u);
    EXPECT_LT(held, kFlood);
}

TEST_F(LDSessionMatch, SendingToNobodySucceedsAndToAStrangerFails) {
    Player a("G:1");
    a.open();
    Ref<SysError> error;
    EXPECT_TRUE(a.session->sendDataToAllPeersWithDataMode(SysData::fromString("x"), 0, &error));
    // An empty list of peers counts as success, like sending to all when none is connected. Naming
    // one unknown peer makes the call fail.
    EXPECT_TRUE(a.session->sendDataToPeersWithDataMode(SysData::fromString("x"), {}, 0, &error));
    EXPECT_FALSE(a.session->sendDataToPeersWithDataMode(SysData::fromString("x"), {"nobody"}, 0, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), LDSSessionErrorDomain);
    // 5 << 20 is 5242880 bytes. The call fails for its size although no peer is connected, so the
    // size is checked even when there is nobody to send to. The same error variable is used again,
    // so the code below must come from this call.
    EXPECT_FALSE(a.session->sendDataToAllPeersWithDataMode(SysData(std::vector<std::uint8_t>(5 << 20)), 0, &error));
    EXPECT_EQ(error->code(), LDSessionDataTooBigError);
}

TEST_F(LDSessionMatch, MembersWhoKnowOnlyTheInviterEndAsAFullMeshAndAStrangerWithoutTheTokenIsRefused) {
    // Shortens the attempt's time-out so that the refusals expected further down come well within
    // the ten seconds that eventuallyHeard() allows.
    LDSConnectivitySettings::setClientOptions({{LDSICETimeout, 0.5}});
    Player a("G:A"), b("G:B"), c("G:C");
    a.open();
    b.open();
    c.open();
    a.connect(b);
    a.connect(c);
    b.connect(a);
    c.connect(a);
    // B and C never call connect() for each other. Each can map and reach the other only through
    // what A passes on.
    ASSERT_TRUE(b.waitConnected(c));
    ASSERT_TRUE(c.waitConnected(b));
    EXPECT_TRUE(a.waitConnected(b) && a.waitConnected(c));
    std::string player;
    EXPECT_TRUE(b.connection->convertPeerIDToParticipantID(b.peerOf(c), &player));
    EXPECT_EQ(player, "G:C");

    Player d("G:D");
    d.open();
    // A and D name each other but with different tokens, so both attempts must run into the
    // time-out, and A must never see D connected.
    a.connect(d, "match-token");
    d.connect(a, "another-token");
    EXPECT_TRUE(a.eventuallyHeard("failed " + a.peerOf(d) + " " + std::to_string(LDSessionTimedOutError)));
    EXPECT_TRUE(d.eventuallyHeard("failed " + d.peerOf(a) + " " + std::to_string(LDSessionTimedOutError)));
    EXPECT_FALSE(a.recorder->has("state " + a.peerOf(d) + " 2"));

    // A member dropped for everyone goes from every other member too, once.
    a.session->disconnectPeerFromAllPeers(a.peerOf(c));
    EXPECT_TRUE(b.eventuallyHeard("state " + b.peerOf(c) + " 3"));
    EXPECT_TRUE(a.eventuallyHeard("state " + a.peerOf(c) + " 3"));
    EXPECT_EQ(a.recorder->count("state " + a.peerOf(c) + " 3"), 1u);
}

TEST_F(LDSessionMatch, AMemberWhoJoinedUnderAnotherTokenMeetsTheOthersThroughTheIntroduction) {
    // B came with the first search's token, C with a later search's: only A holds both.
    LDSConnectivitySettings::setClientOptions({{LDSICETimeout, 0.5}});
    Player a("G:A"), b("G:B"), c("G:C");
    a.open();
    b.open();
    c.open();
    a.connect(b, "first-token");
    b.connect(a, "first-token");
    // The first link must stand before A is told of C, so that the second token is added to a
    // running match and B is already a member when C arrives.
    ASSERT_TRUE(a.waitConnected(b) && b.waitConnected(a));
    a.connect(c, "second-token");
    c.connect(a, "second-token");
    ASSERT_TRUE(b.waitConnected(c));
    ASSERT_TRUE(c.waitConnected(b));
    Ref<SysError> error;
    // Seeing the state line is not enough: data sent by B has to reach C over the link that the
    // introduction made.
    ASSERT_TRUE(b.session->sendDataToAllPeersWithDataMode(SysData::fromString("hello"), 0, &error));
    EXPECT_TRUE(c.eventuallyHeard("data " + c.peerOf(b) + " hello"));
}

TEST_F(LDSessionMatch, AStalledAttemptAsksForARelayAndFailsAfterItsOwnTimeOut) {
    // With direct links blocked, the attempt can only stall, which is what brings out the wish for
    // a relay. B never opens a session, as only A's reports matter here.
    LDSConnectivitySettings::setDirectLinksBlocked(true);
    LDSConnectivitySettings::setClientOptions({{LDSICETimeout, 0.3}});
    Player a("G:1"), b("G:2");
    a.open();
    // B's data says that its outside port changes with the destination; A passes that on with the relay wish.
    LDSConnectionData changing = *LDSConnectionData::decode(b.data);
    changing.natType = 2;
    // Stored back into the player so that connect() hands A the changed data and the comparison
    // with the peer blob below is made against the same bytes. The NAT type set to 2 here must
    // come out again as LDSRelayParameter_PeerNatType.
    b.data = *changing.encode(1024);
    a.connect(b);
    b.connect(a);
    std::string peer = a.peerOf(b);
    ASSERT_TRUE(a.eventuallyHeard("relay " + peer + " " + LDSRelayInitiateInfo));
    SysValue relay(a.recorder->lastRelay);
    const SysValue* info = relay[LDSRelayInitiateInfo];
    ASSERT_TRUE(info && (*info)[LDSRelayParameter_PeerBlob]);
    EXPECT_EQ(*(*info)[LDSRelayParameter_PeerBlob]->data(), b.data);
    ASSERT_TRUE((*info)[LDSRelayParameter_PeerNatType]);
    EXPECT_EQ((*info)[LDSRelayParameter_PeerNatType]->int64Value(), 2);

    // Relay information without an endpoint to bind at starts nothing.
    bool initiated = true;
    a.connection->initiateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(
        "G:2", b.data, {{LDSRelayType, 1}, {LDSRelayParameter_ConnectionID, SysData::fromString("c")}}, &initiated);
    EXPECT_FALSE(initiated);
    // A relay that never takes the binding: no update, and the attempt fails after its own time-out.
    a.connection->initiateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(
        "G:2", b.data,
        {{LDSRelayType, 1},
         {LDSRelayParameter_ConnectionID, SysData::fromString("c")},
         {LDSRelayParameter_Token, SysData::fromString("a relay token")},
         {LDSRelayParameter_SelfRelayIP, SysData("\x7f\0\0\1", 4)},
         {LDSRelayParameter_SelfRelayPort, 9}},
        &initiated);
    EXPECT_TRUE(initiated);
    EXPECT_TRUE(a.eventuallyHeard("failed " + peer + " " + std::to_string(LDSessionTimedOutError)));
    // Checked after the failure has been heard, when the attempt is over and an update can no
    // longer be merely late.
    EXPECT_FALSE(a.recorder->has("relay " + peer + " " + LDSRelayUpdateInfo));
    // The mapping outlives the failure.
    std::string player;
    EXPECT_TRUE(a.connection->convertPeerIDToParticipantID(peer, &player));
}

TEST_F(LDSessionMatch, DisconnectingReportsLocallyAndDeliversQueuedData) {
    Player a("G:1"), b("G:2");
    a.open();
    b.open();
    a.connect(b);
    b.connect(a);
    ASSERT_TRUE(a.waitConnected(b) && b.waitConnected(a));
    Ref<SysError> error;
    ASSERT_TRUE(a.session->sendDataToAllPeersWithDataMode(SysData::fromString("goodbye"), 0, &error));
    // Called straight after the send, with no wait between them, so the message may still be
    // queued. Closing must let it through first: B has to hear "goodbye" as well as the
    // disconnect.
    a.session->disconnectFromAllPeers();
    EXPECT_TRUE(a.eventuallyHeard("state " + a.peerOf(b) + " 3"));
    EXPECT_TRUE(b.eventuallyHeard("data " + b.peerOf(a) + " goodbye"));
    EXPECT_TRUE(b.eventuallyHeard("state " + b.peerOf(a) + " 3"));
    EXPECT_TRUE(a.session->peersWithConnectionState(LDPeerStateConnected).empty());
}

TEST_F(LDSessionMatch, AReinvitedPlayerComesBackUnderItsIdentifierWithNewConnectionData) {
    Player a("G:1");
    a.open();
    std::string firstPeer;
    {
        Player b("G:2");
        b.open();
        a.connect(b);
        b.connect(a);
        ASSERT_TRUE(a.waitConnected(b));
        firstPeer = a.peerOf(b);
        // Lets A notice soon that B is gone even if no farewell reaches it, well before the wait
        // below gives up.
        a.session->setDisconnectTimeout(0.5);
    }
    ASSERT_TRUE(a.eventuallyHeard("state " + firstPeer + " 3"));
    // The same player name with a new connection, and so with new connection data. A must give it
    // a new peer, while the old peer still converts back to "G:2".
    Player again("G:2");
    again.open();
    a.connect(again);
    again.connect(a);
    ASSERT_TRUE(a.waitConnected(again));
    EXPECT_NE(a.peerOf(again), firstPeer);
    std::string player;
    EXPECT_TRUE(a.connection->convertPeerIDToParticipantID(firstPeer, &player));
    EXPECT_EQ(player, "G:2");
}

TEST_F(LDSessionMatch, OverALossyReorderingPathDataArrivesOnceInOrderAndACutPeerIsReportedOnce) {
    Player a("G:1"), b("G:2");
    a.open();
    b.open();
    // A reaches B only through a proxy that loses and reorders a tenth of the datagrams each way.
    auto proxy = std::make_unique<LDSUDPProxy>(LDSAddress::loopback(b.connection->linkHost()->port()),
                                               LDSUDPProxy::Faults{0.10, 0.10, false, false});
    // Only the address list is replaced; the key stays B's own, so A still links with B and not
    // with the proxy.
    LDSConnectionData viaProxy = *LDSConnectionData::decode(b.data);
    viaProxy.addresses = {proxy->address()};
    a.connection->connectParticipantsWithConnectionDataWithSessionInfo({{"G:2", *viaProxy.encode(1024)}},
                                                                       tokenInfo("match-token"));
    // Keeps A's key but has no addresses, so B cannot open a direct path round the proxy and can
    // only answer what comes through it.
    SysData unreachable = *LDSConnectionData{LDSConnectionData::decode(a.data)->key}.encode(1024);
    b.connection->connectParticipantsWithConnectionDataWithSessionInfo({{"G:1", unreachable}},
                                                                       tokenInfo("match-token"));
    ASSERT_TRUE(a.waitConnected(b) && b.waitConnected(a));

    Ref<SysError> error;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(a.session->sendDataToAllPeersWithDataMode(SysData::fromString(std::to_string(i)), 0, &error));
    // If data arrives in order, number 99 is the last line. Comparing the whole list then shows a
    // lost, repeated or swapped message alike: one state line followed by 0 to 99, 101 lines in
    // all.
    ASSERT_TRUE(b.eventuallyHeard("data " + b.peerOf(a) + " 99", std::chrono::seconds(20)));
    std::vector<std::string> expected = {"state " + b.peerOf(a) + " 2"};
    for (int i = 0; i < 100; ++i)
        expected.push_back("data " + b.peerOf(a) + " " + std::to_string(i));
    EXPECT_EQ(b.recorder->lines(), expected);

    // A short time-out only for the cut: while the data crawls through the lossy path on a busy
    // machine, a second without an answer is no lost peer.
    a.session->setDisconnectTimeout(1.0);
    auto cut = std::chrono::steady_clock::now();
    // Destroying the proxy cuts the path in both directions without either side closing the link,
    // so A can learn of it only by the time-out.
    proxy.reset();
    ASSERT_TRUE(a.eventuallyHeard("state " + a.peerOf(b) + " 3"));
    // The time-out counts from the oldest datagram still unanswered, which the lossy path may have left
    // waiting a little before the cut; a peer reported lost at once would be a fault.
    EXPECT_GE(std::chrono::steady_clock::now() - cut, std::chrono::milliseconds(300));
    // This wait is meant to run its full half second: a link that was up ends as a disconnect, not
    // as a failed attempt. It also gives a second disconnect report time to arrive before the
    // count below.
    EXPECT_FALSE(a.eventuallyHeard("failed " + a.peerOf(b) + " " + std::to_string(LDSessionTimedOutError),
                                   std::chrono::milliseconds(500)));
    EXPECT_EQ(a.recorder->count("state " + a.peerOf(b) + " 3"), 1u);
}

TEST_F(LDSessionMatch, APlayerWhoseConnectionDataCannotBeReadFailsAndStaysMapped) {
    Player a("G:1");
    a.open();
    for (const SysData& bad : {SysData(), SysData::fromString("not connection data")}) {
        // Both rounds use the same player, so the failure from the first must be removed or it
        // could satisfy the second.
        a.recorder->clear();
        a.connection->connectParticipantsWithConnectionDataWithSessionInfo({{"G:3", bad}}, tokenInfo("match-token"));
        std::string peer;
        // The mapping has to exist as soon as the connect call returns, before the failure has
        // been reported.
        ASSERT_TRUE(a.connection->convertParticipantIDToPeerID("G:3", &peer));
        EXPECT_TRUE(a.eventuallyHeard("failed " + peer + " " + std::to_string(LDSessionInvalidParameterError)));
        std::string player;
        EXPECT_TRUE(a.connection->convertPeerIDToParticipantID(peer, &player));
        EXPECT_EQ(player, "G:3");
    }
}

namespace {

/// A data handler whose first call holds until the test lets it go, and which writes down what it hears.
struct HoldingHandler : LDSessionDataReceiveHandler {
    void receiveDataFromPeerInSessionContext(const SysData& data, const std::string&, const Ref<LDSession>&,
                                             void*) override {
        call.enter(std::string(data.view()));
    }
    HeldCallback call;
};

/// Runs `work` on the link thread of `player` after whatever it is doing now, and waits for it.
void afterTheLinkThread(Player& player) {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    player.connection->linkHost()->post([&] {
        std::lock_guard guard(lock);
        done = true;
        changed.notify_all();
    });
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return done; }));
}

} // namespace

TEST_F(LDSessionMatch, ResetOrAReleasedHandlerOnAnotherThreadWaitsForTheCallUnderWay) {
    const std::pair<const char*, std::function<void(LDSessionInternal&)>> cases[] = {
        {"reset",
         [](LDSessionInternal& session) {
             session.reset();
         }},
        {"clearing the handler",
         [](LDSessionInternal& session) {
             session.setDataReceiveHandlerWithContext({}, nullptr);
         }},
    };
    for (const auto& [name, operation] : cases) {
        SCOPED_TRACE(name);
        Player a("G:1"), b("G:2");
        a.open();
        b.open();
        auto handler = std::make_shared<HoldingHandler>();
        // Watches the handler without keeping it alive, so the end of the case can tell whether
        // the session still holds a reference.
        WeakRef<HoldingHandler> weakHandler = handler;
        b.session->setDataReceiveHandlerWithContext(handler, nullptr);
        a.connect(b);
        b.connect(a);
        ASSERT_TRUE(a.waitConnected(b) && b.waitConnected(a));
        Ref<SysError> error;
        ASSERT_TRUE(a.session->sendDataToAllPeersWithDataMode(SysData::fromString("held"), 0, &error));
        // Sent while "held" is to block the delivery, so that there is a message behind it which
        // must not be handed over once the operation has taken effect.
        ASSERT_TRUE(a.session->sendDataToAllPeersWithDataMode(SysData::fromString("late"), 0, &error));
        ASSERT_TRUE(handler->call.waitHeld());
        // The delivery is held in the middle of its call while another thread resets or lets go.
        EXPECT_FALSE(handler->call.operationReturnsWhileHeld([&, &operation = operation] { operation(*b.session); }))
            << "returned while a call was under way";
        // Lets the link thread finish its present work first, so that a wrongly delivered "late"
        // would already be in the list when it is checked.
        afterTheLinkThread(b);
        EXPECT_FALSE(handler->call.returnedWhileHeld());
        EXPECT_EQ(handler->call.heard(), std::vector<std::string>{"held"}); // nothing after the operation
        // Nothing of the session holds the handler any more: it goes here, with the last reference.
        handler.reset();
        EXPECT_TRUE(weakHandler.expired());
    }
}

TEST_F(LDSessionMatch, AResetFromInsideACallbackDoesNotWaitForItself) {
    Player a("G:1"), b("G:2");
    a.open();
    b.open();
    auto handler = std::make_shared<HoldingHandler>();
    // Runs inside the delivery of the first message. A reset that waited for every call under way
    // would wait here for the call it was made from and never return.
    handler->call.inside = [&] {
        b.session->reset();
    };
    b.session->setDataReceiveHandlerWithContext(handler, nullptr);
    a.connect(b);
    b.connect(a);
    ASSERT_TRUE(a.waitConnected(b) && b.waitConnected(a));
    Ref<SysError> error;
    ASSERT_TRUE(a.session->sendDataToAllPeersWithDataMode(SysData::fromString("first"), 0, &error));
    // b's reset may already have closed the link, and then this send fails: either way it must not arrive.
    a.session->sendDataToAllPeersWithDataMode(SysData::fromString("second"), 0, &error);
    ASSERT_TRUE(handler->call.waitInsideReturned());
    EXPECT_EQ(handler->call.heard(), std::vector<std::string>{"first"});
}

TEST(LDSConnection, ExternalAddressBearsEmptyAndMalformedData) {
    // Four zero bytes stand for no known address. The result keeps that length for absent, empty
    // and unreadable input, so a caller never gets an empty value here.
    SysData none(std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(LDConnection::externalAddressForSelfConnectionData(std::nullopt), none);
    EXPECT_EQ(LDConnection::externalAddressForSelfConnectionData(SysData()), none);
    EXPECT_EQ(LDConnection::externalAddressForSelfConnectionData(SysData::fromString("LC\1garbage")), none);
}

// Scene: three programs, of which two know only the first, end as a full mesh.
TEST_F(LDSessionMatch, ProgramsThatKnowOnlyTheInviterEndAsAFullMesh) {
    TemporaryFolder folder;
    Player a("G:A");
    a.open();
    // Must be written before any program starts, because the programs read the inviter's file once
    // with take() and do not wait for it.
    put(folder.path() / "G:A", a.data);
    std::vector<std::unique_ptr<SceneProgram>> programs;
    for (const char* player : {"G:B", "G:C"}) {
        programs.push_back(std::make_unique<SceneProgram>(
            "LDSessionMatchProgram.DISABLED_Joins",
            std::map<std::string, std::string>{{kFolderVariable, folder.path().string()}, {kPlayerVariable, player}}));
        ASSERT_TRUE(programs.back()->started());
    }
    // Both programs are already running by now. A waits for each one's data, then invites it;
    // awaitFile() keeps A's main queue going meanwhile.
    for (const char* player : {"G:B", "G:C"}) {
        std::optional<SysData> data = awaitFile(folder.path() / player);
        ASSERT_TRUE(data) << player;
        a.connection->connectParticipantsWithConnectionDataWithSessionInfo({{player, *data}}, tokenInfo("match-token"));
    }
    for (const char* player : {"G:B", "G:C"})
        ASSERT_TRUE(awaitFile(folder.path() / (std::string(player) + ".meshed"))) << player;
    EXPECT_EQ(a.session->connectedPeers().size(), 2u);
    // Written only after A's peers have been counted, since the programs leave when they see it
    // and their links would go with them.
    put(folder.path() / "done", SysData());
    for (auto& program : programs)
        EXPECT_TRUE(program->succeeds());
}

// A member of that scene: it is given only the inviter, and must meet the other member through it.
TEST(LDSessionMatchProgram, DISABLED_Joins) {
    const char* folderName = std::getenv(kFolderVariable);
    const char* name = std::getenv(kPlayerVariable);
    ASSERT_TRUE(folderName && name);
    std::filesystem::path folder = folderName;
    LDSConnectivitySettings::setLoopbackOnly(true);
    Player self(name);
    std::optional<SysData> inviter = take(folder / "G:A");
    ASSERT_TRUE(inviter);
    self.connection->connectParticipantsWithConnectionDataWithSessionInfo({{"G:A", *inviter}},
                                                                          tokenInfo("match-token"));
    self.open();
    // Published last: when A finds the file and invites this player, the player is already
    // expecting A and has a session.
    put(folder / name, self.data);

    std::string other = std::string(name) == "G:B" ? "G:C" : "G:B";
    auto meshed = [&] {
        std::string peer;
        // Two connected peers could only be the inviter and the other member, yet the other is
        // also looked up by name. Its data was never given to this program, so the mapping must
        // have come from the introduction.
        return self.session->connectedPeers().size() == 2 &&
               self.connection->convertParticipantIDToPeerID(other, &peer) &&
               self.recorder->has("state " + peer + " 2");
    };
    ASSERT_TRUE(eventually(meshed, std::chrono::seconds(20)));
    put(folder / (std::string(name) + ".meshed"), SysData());
    // Stays until the others have met it too.
    ASSERT_TRUE(awaitFile(folder / "done", std::chrono::seconds(30)));
}

TEST_F(LDSessionMatch, AMemberCannotIntroducePlayersWithoutEnd) {
    Player a("G:A");
    a.open();
    // A member that speaks the link itself, so that it can say what it likes.
    auto mallory = make<LDSLinkHost>(LDSKeyPair::generate(), true);
    mallory->setIdentity("G:M", "G:M");
    // Events from A are dropped; the test looks only at what A makes of the messages.
    mallory->setSink([](std::vector<LDSLinkEvent>&) {});
    auto dataFor = [](const LDSPublicKey& key, std::uint16_t port) {
        LDSConnectionData data;
        data.key = key;
        data.addresses = {LDSAddress::loopback(port)};
        return data.encode(1024).value();
    };
    std::optional<LDSConnectionData> self = LDSConnectionData::decode(a.data);
    ASSERT_TRUE(self);
    a.connection->connectParticipantsWithConnectionDataWithSessionInfo(
        {{"G:M", dataFor(mallory->keys().publicKey, mallory->port())}}, tokenInfo("match-token"));
    mallory->expect(self->key, {"G:A", "match-token", self->addresses});
    // The link must be up before anything is sent. Both sides expect each other under the same
    // token, as two players would.
    ASSERT_TRUE(eventually([&] { return mallory->isUp(self->key); }));

    auto send = [&](const std::vector<std::uint8_t>& message) {
        ASSERT_TRUE(mallory->send(self->key, LDSReliableChannel, message.data(), message.size(), true));
    };
    // Each introduction has a new player name and a fresh key, so none can be taken for a repeat
    // of another.
    for (int i = 0; i < 200; ++i) {
        SysData fake = dataFor(LDSKeyPair::generate().publicKey, 9);
        send(LDSMessageWriter(LDSMessageKind::Introduction)
                 .text("G:F" + std::to_string(i))
                 .text(fake.view())
                 .text("match-token")
                 .result());
    }
    // Sent on the same channel behind the 200 introductions. Once A reports it, the introductions
    // have been dealt with, and the missing mapping of the last one is a decision and not a delay.
    std::string end = "after the introductions";
    send(LDSMessageWriter(LDSMessageKind::Data)
             .bytes(reinterpret_cast<const std::uint8_t*>(end.data()), end.size())
             .result());
    ASSERT_TRUE(a.eventuallyHeard("data " + LDSPeerIDForKey(mallory->keys().publicKey) + " " + end));

    std::string peer;
    // The first made-up player is accepted and the last is not, so A stops somewhere before 200;
    // the exact limit is left open.
    EXPECT_TRUE(a.connection->convertParticipantIDToPeerID("G:F0", &peer));
    EXPECT_FALSE(a.connection->convertParticipantIDToPeerID("G:F199", &peer));
    mallory->close();
}
