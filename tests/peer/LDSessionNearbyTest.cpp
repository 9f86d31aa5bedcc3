/*
 * Checks how sessions with the same identifier find each other, invite, accept, deny, show
 * themselves busy and vanish, with no connection data passed by hand. Nearby wraps a session and
 * records its private delegate's reports as text lines, such as "state <peer> 0" for a peer in
 * sight and "request <peer>" for an invitation. The tests wait for those lines in the order of the
 * exchange and clear a recorder when the same line is expected twice. The last scene plays the
 * same exchange with separate programs, which get their role and session identifier through the
 * environment.
 */
#include "LDSRecorder.h"
#include "LDSSceneProgram.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSessionInternal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>

using namespace ludora;
using namespace ludora::test;

namespace {

// Sessions meet when their identifiers are equal, so a random one keeps tests, and other runs on
// the same machine, from seeing each other. The generator is static and seeded once, so each call
// continues the same sequence.
std::string freshSessionID() {
    static std::mt19937_64 random{std::random_device{}()};
    return "org.ludora.test." + std::to_string(random());
}

/// A nearby session as the peer picker drives it: private delegate only, no wireless switch.
struct Nearby {
    Ref<LDSessionInternal> session;
    std::shared_ptr<LDSRecorder> picker = std::make_shared<LDSRecorder>();

    Nearby(const std::string& sessionID, std::string name, std::int32_t mode = LDSessionModePeer) {
        session = make<LDSessionInternal>(sessionID, std::move(name), WeakRef<LDSession>(), mode);
        session->setWifiEnabled(false);
        // Set before the session becomes available, so that no early sighting of a peer can be
        // reported while there is no delegate.
        session->setPrivateDelegate(picker);
        session->setAvailable(true);
    }
    // Ends the session when the wrapper goes out of scope. A copy would share the session and
    // reset it for the original too, so this struct is built in place.
    ~Nearby() { session->reset(); }
    std::string id() const { return session->peerID(); }
    // Succeeds at once if the line is already recorded. Clear the picker first when a new
    // occurrence is meant.
    bool hears(const std::string& line) { return picker->waitFor(line); }
};

// `peer` is the one the failure is about, not the one that hears it: a.hears(failure(b, code))
// looks for B's identifier in A's recorder.
std::string failure(const Nearby& peer, LDSessionErrorCode code) {
    return "failed " + peer.id() + " " + std::to_string(code);
}

/// The first peer heard from with a line that starts with `prefix` ("request ", say).
std::optional<std::string> firstPeerWith(LDSRecorder& recorder, const std::string& prefix) {
    // Cuts out the word after the prefix. With "state " and the line "state 17 2", the space is
    // found at 8 and 8 - 6 gives the two characters "17". For "request 17" there is no further
    // space, and the huge length left by npos is clipped to the end of the line.
    for (const std::string& line : recorder.lines())
        if (line.rfind(prefix, 0) == 0)
            return line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
    return std::nullopt;
}

/// A visible peer of `session` that calls itself `name`.
std::optional<std::string> peerNamed(LDSessionInternal& session, const std::string& name) {
    // Looks only among available peers, and a busy one still counts as available. If two share a
    // name, the first in the list is returned.
    for (const std::string& peer : session.peersWithConnectionState(LDPeerStateAvailable))
        if (session.displayNameForPeer(peer) == name)
            return peer;
    return std::nullopt;
}

// What a program of the nearby scene plays, and in which session; set for the programs that the scene starts.
constexpr const char* kRoleVariable = "LUDORA_TEST_NEARBY_ROLE";
constexpr const char* kSessionVariable = "LUDORA_TEST_NEARBY_SESSION";

class LDSessionNearby : public testing::Test {
protected:
    void SetUp() override { LDSConnectivitySettings::setLoopbackOnly(true); }
    std::string sessionID = freshSessionID();
};

} // namespace

TEST_F(LDSessionNearby, SessionsSeeEachOtherByNameDenyThenAcceptAndCarryData) {
    Nearby a(sessionID, "Alice"), b(sessionID, "Bob");
    ASSERT_TRUE(a.hears("state " + b.id() + " 0"));
    ASSERT_TRUE(b.hears("state " + a.id() + " 0"));
    EXPECT_EQ(a.session->displayNameForPeer(b.id()), "Bob");
    EXPECT_EQ(a.session->peersWithConnectionState(LDPeerStateAvailable), std::vector<std::string>{b.id()});

    // The same "request" line is awaited for both invitations, so it is cleared before each;
    // otherwise the denied one could pass for the second.
    b.picker->clear();
    a.session->connectToPeerWithTimeout(b.id(), 120.0);
    ASSERT_TRUE(b.hears("request " + a.id()));
    b.session->denyConnectionFromPeer(a.id());
    ASSERT_TRUE(a.hears(failure(b, LDSessionConnectionRefusedError)));
    // A refusal ends the invitation but not the sighting: the peer stays available and can be
    // invited again.
    EXPECT_EQ(a.session->peersWithConnectionState(LDPeerStateAvailable), std::vector<std::string>{b.id()});

    b.picker->clear();
    a.session->connectToPeerWithTimeout(b.id(), 120.0);
    ASSERT_TRUE(b.hears("request " + a.id()));
    Ref<SysError> error;
    ASSERT_TRUE(b.session->acceptConnectionFromPeer(a.id(), &error));
    ASSERT_TRUE(a.hears("state " + b.id() + " 2"));
    ASSERT_TRUE(b.hears("state " + a.id() + " 2"));

    // The game sets its data handler only after the picker is done: the data waits for it.
    ASSERT_TRUE(
        a.session->sendDataToAllPeersWithDataMode(SysData::fromString("hello"), LDSessionSendDataReliable, &error));
    auto game = std::make_shared<LDSRecorder>();
    // The predicate never holds, so this simply runs the main queue for 100 milliseconds, giving
    // the message time to arrive while B has no data handler.
    SysMainQueue::runUntil([] { return false; }, std::chrono::milliseconds(100));
    b.session->setDataReceiveHandlerWithContext(game, nullptr);
    EXPECT_TRUE(game->waitFor("data " + a.id() + " hello"));
    // Delegate and data handler calls must both come on the main thread, even for data that had
    // waited for its handler.
    EXPECT_TRUE(a.picker->onlyMainThread() && b.picker->onlyMainThread() && game->onlyMainThread());

    // A failed accept is followed by a connection failure.
    EXPECT_FALSE(b.session->acceptConnectionFromPeer("nobody", &error));
    EXPECT_TRUE(b.hears("failed nobody " + std::to_string(LDSessionPeerNotFoundError)));
}

TEST_F(LDSessionNearby, AThirdSeesABusySessionAndOnlyEqualIdentifiersMeet) {
    Nearby a(sessionID, "Alice"), c(sessionID, "Carol");
    Nearby stranger(freshSessionID(), "Stranger");
    ASSERT_TRUE(c.hears("state " + a.id() + " 0"));
    a.session->setBusy(true);
    ASSERT_TRUE(c.hears("busy " + a.id()));
    EXPECT_TRUE(c.session->isPeerBusy(a.id()));
    // Being busy is separate from the connection state, so the peer remains in the available list.
    EXPECT_EQ(c.session->peersWithConnectionState(LDPeerStateAvailable), std::vector<std::string>{a.id()});
    a.session->setBusy(false);
    // Polls the session because the "busy" line from before is still recorded and would satisfy
    // hears() at once.
    EXPECT_TRUE(SysMainQueue::runUntil([&] { return !c.session->isPeerBusy(a.id()); }, std::chrono::seconds(5)));
    // Placed after the exchanges with Alice, so that the stranger has had time to be seen if
    // identifiers were not compared.
    EXPECT_FALSE(c.picker->has("state " + stranger.id() + " 0"));

    a.session->setAvailable(false);
    EXPECT_TRUE(c.hears("state " + a.id() + " 1"));
}

TEST_F(LDSessionNearby, InvitingEachOtherAtOnceGivesWayOnOneSideAndEndsInOneLink) {
    Nearby a(sessionID, "Alice"), b(sessionID, "Bob");
    ASSERT_TRUE(a.hears("state " + b.id() + " 0") && b.hears("state " + a.id() + " 0"));
    // No link forms until both have invited: otherwise, on a busy machine, the first invitation may arrive
    // before the second is made, and the second side merely answers it.
    LDSConnectivitySettings::setDirectLinksBlocked(true);
    a.session->connectToPeerWithTimeout(b.id(), 120.0);
    b.session->connectToPeerWithTimeout(a.id(), 120.0);
    LDSConnectivitySettings::setDirectLinksBlocked(false);
    // Identifiers are compared as strings, so "9" is greater than "10". The side with the greater
    // one gives way: its own invitation fails as in progress, and it is then asked to answer the
    // other's.
    Nearby& yielder = a.id() > b.id() ? a : b;
    Nearby& waiter = a.id() > b.id() ? b : a;
    ASSERT_TRUE(yielder.hears(failure(waiter, LDSessionInProgressError)));
    ASSERT_TRUE(yielder.hears("request " + waiter.id()));
    // The side that keeps its invitation must not be asked as well, or both would have to accept.
    EXPECT_FALSE(waiter.picker->has("request " + yielder.id()));
    Ref<SysError> error;
    ASSERT_TRUE(yielder.session->acceptConnectionFromPeer(waiter.id(), &error));
    EXPECT_TRUE(waiter.hears("state " + yielder.id() + " 2"));
    EXPECT_TRUE(yielder.hears("state " + waiter.id() + " 2"));
    EXPECT_EQ(waiter.picker->count("state " + yielder.id() + " 2"), 1u);
}

TEST_F(LDSessionNearby, ACancelledOrUnansweredInvitationFailsInTheSessionDomain) {
    Nearby a(sessionID, "Alice"), b(sessionID, "Bob");
    ASSERT_TRUE(a.hears("state " + b.id() + " 0"));
    a.session->connectToPeerWithTimeout(b.id(), 120.0);
    ASSERT_TRUE(b.hears("request " + a.id()));
    // Withdrawn after B has been asked but before it has answered, so B must be told that there is
    // nothing left to accept.
    a.session->cancelConnectToPeer(b.id());
    EXPECT_TRUE(b.hears(failure(a, LDSessionCancelledError)));

    Nearby c(sessionID, "Carol");
    ASSERT_TRUE(a.hears("state " + c.id() + " 0"));
    // The time-out passes with Carol never answering. The two sides hear different codes for the
    // same end: the inviter that it timed out, the invited that it was cancelled.
    a.session->connectToPeerWithTimeout(c.id(), 0.5);
    ASSERT_TRUE(c.hears("request " + a.id()));
    EXPECT_TRUE(a.hears(failure(c, LDSessionTimedOutError)));
    EXPECT_TRUE(c.hears(failure(a, LDSessionCancelledError)));
}

TEST_F(LDSessionNearby, ASearchOnlySessionReachesAnAdvertiser) {
    Nearby advertiser(sessionID, "Host", LDSessionModeAdvertise), searcher(sessionID, "Guest", LDSessionModeSearch);
    ASSERT_TRUE(searcher.hears("state " + advertiser.id() + " 0"));
    searcher.session->connectToPeerWithTimeout(advertiser.id(), 120.0);
    ASSERT_TRUE(advertiser.hears("request " + searcher.id()));
    // The guest's name must be known by the time its request is reported, although the test never
    // waits for the advertiser to see the searcher.
    EXPECT_EQ(advertiser.session->displayNameForPeer(searcher.id()), "Guest");
    Ref<SysError> error;
    EXPECT_TRUE(advertiser.session->acceptConnectionFromPeer(searcher.id(), &error));
    EXPECT_TRUE(searcher.hears("state " + advertiser.id() + " 2"));
}

TEST_F(LDSessionNearby, AnInvitationToASessionThatGoesAwayFailsWithoutWaitingForItsTimeOut) {
    Nearby a(sessionID, "Alice");
    // Held in an optional so that the test can end this session early, and built in place because
    // of the destructor.
    std::optional<Nearby> b(std::in_place, sessionID, "Bob");
    std::string bob = b->id();
    ASSERT_TRUE(a.hears("state " + bob + " 0"));
    a.session->connectToPeerWithTimeout(bob, 120.0);
    ASSERT_TRUE(b->hears("request " + a.id()));
    // Resets the optional, which destroys Nearby and so resets its session. The identifier was
    // copied beforehand because it is needed after that.
    b.reset();
    // Six seconds against an invitation time-out of 120: a failure heard here can only come from
    // the other side's disappearance.
    EXPECT_TRUE(a.picker->waitFor("failed " + bob + " " + std::to_string(LDSessionConnectionFailedError),
                                  std::chrono::seconds(6)));
    EXPECT_EQ(a.session->displayNameForPeer(bob), "Bob");
}

TEST_F(LDSessionNearby, WhenTheSideThatGaveWayDeniesTheOtherHearsOneRefusal) {
    Nearby a(sessionID, "Alice"), b(sessionID, "Bob");
    ASSERT_TRUE(a.hears("state " + b.id() + " 0") && b.hears("state " + a.id() + " 0"));
    // No link forms until both have invited: otherwise, on a busy machine, the first invitation may arrive
    // before the second is made, and the second side merely answers it.
    LDSConnectivitySettings::setDirectLinksBlocked(true);
    a.session->connectToPeerWithTimeout(b.id(), 120.0);
    b.session->connectToPeerWithTimeout(a.id(), 120.0);
    LDSConnectivitySettings::setDirectLinksBlocked(false);
    Nearby& yielder = a.id() > b.id() ? a : b;
    Nearby& waiter = a.id() > b.id() ? b : a;
    ASSERT_TRUE(yielder.hears("request " + waiter.id()));
    yielder.session->denyConnectionFromPeer(waiter.id());
    ASSERT_TRUE(waiter.hears(failure(yielder, LDSessionConnectionRefusedError)));
    // Leaves half a second for a second failure to turn up before counting. Lines are matched
    // without the code, so a repeat with another reason would count too.
    SysMainQueue::runUntil([] { return false; }, std::chrono::milliseconds(500));
    std::size_t failures = 0;
    for (const std::string& line : waiter.picker->lines())
        failures += line.rfind("failed " + yielder.id(), 0) == 0;
    EXPECT_EQ(failures, 1u);

    // Each may invite the other again afterwards.
    yielder.picker->clear();
    waiter.picker->clear();
    yielder.session->connectToPeerWithTimeout(waiter.id(), 120.0);
    EXPECT_TRUE(waiter.hears("request " + yielder.id()));
}

// Scene: separate programs with no daemon find each other by name; a first invitation is denied, a second
// accepted and carries data both ways, a third program sees both as busy, and a killed one is reported once.
TEST_F(LDSessionNearby, ProgramsOfTheirOwnMeetCarryDataSeeEachOtherBusyAndAKilledOneIsReportedOnce) {
    Nearby alice(sessionID, "Alice");
    auto program = [&](const char* role) {
        return std::make_unique<SceneProgram>(
            "LDSessionNearbyProgram.DISABLED_Plays",
            std::map<std::string, std::string>{{kRoleVariable, role}, {kSessionVariable, sessionID}});
    };
    auto bobProgram = program("bob");
    ASSERT_TRUE(bobProgram->started());
    std::optional<std::string> bob;
    // The predicate also stores what it finds, so `bob` holds the peer's identifier once the wait
    // succeeds.
    ASSERT_TRUE(SysMainQueue::runUntil([&] { return (bob = peerNamed(*alice.session, "Bob")).has_value(); },
                                       std::chrono::seconds(20)));

    alice.session->connectToPeerWithTimeout(*bob, 120.0);
    ASSERT_TRUE(alice.picker->waitFor("failed " + *bob + " " + std::to_string(LDSessionConnectionRefusedError),
                                      std::chrono::seconds(20)));
    // Bob's program denies the first request and accepts the next, so this call must follow the
    // refusal, not run alongside it.
    alice.session->connectToPeerWithTimeout(*bob, 120.0);
    ASSERT_TRUE(alice.picker->waitFor("state " + *bob + " 2", std::chrono::seconds(20)));

    alice.session->setDataReceiveHandlerWithContext(alice.picker, nullptr);
    Ref<SysError> error;
    ASSERT_TRUE(alice.session->sendDataToPeersWithDataMode(SysData::fromString("ping"), {*bob},
                                                           LDSessionSendDataReliable, &error));
    ASSERT_TRUE(alice.picker->waitFor("data " + *bob + " pong", std::chrono::seconds(20)));
    // Has to come before Carol starts waiting, as her program ends well only if she sees both
    // Alice and Bob as busy.
    alice.session->setBusy(true);

    auto carolProgram = program("carol");
    ASSERT_TRUE(carolProgram->started());
    EXPECT_TRUE(carolProgram->succeeds());

    // A killed program is reported once, after the disconnect time-out.
    alice.session->setDisconnectTimeout(1.0);
    bobProgram->kill();
    auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(alice.picker->waitFor("state " + *bob + " 3", std::chrono::seconds(10)));
    // Being killed, Bob sends no farewell, so the loss must be found by the one-second time-out.
    // Half of that is the lower bound, to leave room for silence that began a little before the
    // kill.
    EXPECT_GE(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(500));
    // Runs for longer than the time-out, so that a second report from another round of it would be
    // caught by the count.
    SysMainQueue::runUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_EQ(alice.picker->count("state " + *bob + " 3"), 1u);
}

// The other programs of that scene; run only when the scene starts them.
TEST(LDSessionNearbyProgram, DISABLED_Plays) {
    const char* role = std::getenv(kRoleVariable);
    const char* sessionID = std::getenv(kSessionVariable);
    ASSERT_TRUE(role && sessionID);
    LDSConnectivitySettings::setLoopbackOnly(true);
    auto within = std::chrono::seconds(20);
    if (std::string(role) == "bob") {
        Nearby bob(sessionID, "Bob");
        std::optional<std::string> alice;
        ASSERT_TRUE(SysMainQueue::runUntil([&] { return (alice = firstPeerWith(*bob.picker, "request ")).has_value(); },
                                           within));
        bob.session->denyConnectionFromPeer(*alice);
        // Follows the denial before the main queue runs again, so it removes the first request and
        // cannot swallow the second.
        bob.picker->clear();
        ASSERT_TRUE(bob.picker->waitFor("request " + *alice, within));
        Ref<SysError> error;
        ASSERT_TRUE(bob.session->acceptConnectionFromPeer(*alice, &error));
        // Alice may send "ping" as soon as she sees the link, before this handler is set; the wait
        // below relies on the session keeping the message until then.
        bob.session->setDataReceiveHandlerWithContext(bob.picker, nullptr);
        ASSERT_TRUE(bob.picker->waitFor("data " + *alice + " ping", within));
        ASSERT_TRUE(bob.session->sendDataToAllPeersWithDataMode(SysData::fromString("pong"), LDSessionSendDataReliable,
                                                                &error));
        // Set only after "pong" has been handed to the session, so that Carol sees Bob as busy
        // once the exchange is done.
        bob.session->setBusy(true);
        // Stays until the scene kills it.
        SysMainQueue::runUntil([] { return false; }, std::chrono::seconds(60));
    } else {
        Nearby carol(sessionID, "Carol");
        auto busy = [&](const std::string& name) {
            std::optional<std::string> peer = peerNamed(*carol.session, name);
            // A peer not yet in sight counts as not busy, so the wait goes on until both are
            // visible by name and marked busy.
            return peer && carol.session->isPeerBusy(*peer);
        };
        ASSERT_TRUE(SysMainQueue::runUntil([&] { return busy("Alice") && busy("Bob"); }, within));
    }
}
