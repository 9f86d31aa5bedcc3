/*
 * Runs both ends of a match in one process and compares what the delegates hear, as lines like
 * "state G:B 1" and "data G:B text". Calling connect on both ends makes a real link; other tests
 * connect one end and call the session's callbacks themselves, to get an exact order of events.
 * Much of it turns on a player's record, which keeps states and reliable data while no delegate is
 * set and hands them over in setDelegate. The expected player count runs alongside and must go
 * down once for each player, whichever way the news arrives.
 */
#include "LDMatchFixture.h"

#include "support/HeldCallback.h"

#include "ludora/multiplayer/LDSession.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

// States are left out, so a test can compare the order of the data without fixing where a state
// falls between.
std::vector<std::string> dataLines(MatchRecorder& recorder) {
    std::vector<std::string> data;
    for (const auto& line : recorder.lines())
        if (line.rfind("data ", 0) == 0)
            data.push_back(line);
    return data;
}

// Counting starts at 0: the prefix "r" with a count of 50 gives r0 to r49, so the last line ends
// in count - 1.
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(prefix + std::to_string(i));
    return lines;
}

/// A delegate whose first data call holds the link thread until released, or runs `inside` from there.
class HoldingDelegate : public MatchRecorder {
public:
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>& match, const SysData& data,
                                       const std::string& playerID) override {
        // The held callback sees the text first, and this is where the link thread may be stopped.
        // The recorder gets the line only if enter returns true.
        if (call.enter(std::string(data.view())))
            MatchRecorder::matchDidReceiveDataFromPlayer(match, data, playerID);
    }
    HeldCallback call;
};

} // namespace

TEST_F(LDMatchTest, ReliableDataArrivesInOrderUnreliableDataArrivesAndModeTwoIsDropped) {
    MatchEnd a("G:A"), b("G:B");
    // Both delegates are set before the link exists, so nothing is deferred and every line comes
    // straight from the link.
    a.match->setDelegate(a.recorder);
    b.match->setDelegate(b.recorder);
    a.connect(b);
    b.connect(a);
    ASSERT_TRUE(a.recorder->waitFor("state G:B 1"));
    ASSERT_TRUE(b.recorder->waitFor("state G:A 1"));
    EXPECT_EQ(a.match->expectedPlayerCount(), 0u);
    EXPECT_EQ(a.match->playerIDs(), std::vector<std::string>{"G:B"});

    Ref<SysError> error;
    // A player without a peer in the list is left out; the others still get the data.
    for (const auto& text : numbered("r", 50))
        ASSERT_TRUE(a.match->sendDataToPlayersWithDataMode(SysData::fromString(text), {"G:nobody", "G:B"},
                                                           LDMatchDataModeReliable, &error));
    // Two is neither of the known modes. The send still reports success and leaves nothing to
    // deliver, so the sender cannot tell from the result.
    ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("mode two"), 2, &error));
    // This follows the dropped message in the same ordered stream. Once it has arrived, "mode two"
    // can no longer be on its way, and the comparison below is final.
    ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("after"), 0, &error));
    ASSERT_TRUE(b.recorder->waitFor("data G:A after"));
    std::vector<std::string> expected;
    for (const auto& text : numbered("r", 50))
        expected.push_back("data G:A " + text);
    expected.push_back("data G:A after");
    EXPECT_EQ(dataLines(*b.recorder), expected);

    // Unreliable data may be lost on the way; it is sent until one arrives.
    bool heard = mainQueueUntil(
        [&] {
            // The condition itself does the sending, so every turn of the wait puts another packet
            // on the way. One of them getting through is enough.
            b.match->sendDataToAllPlayersWithDataMode(SysData::fromString("u"), LDMatchDataModeUnreliable, nullptr);
            return a.recorder->count("data G:B u") > 0;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(heard);
}

TEST_F(LDMatchTest, ReliableDataSentWhileTheLinkIsBeingMadeArrivesFirstAndInOrder) {
    // The matchmaker hands the game its match as soon as it has asked for the links, so the game may send at
    // once; the other side cannot admit this one yet, as it has not been told of it.
    MatchEnd a("G:A"), b("G:B");
    a.match->setDelegate(a.recorder);
    b.match->setDelegate(b.recorder);
    // Only A connects here. B knows nothing of A until its own connect further down, so everything
    // sent in between has to wait on A's side.
    a.connect(b);
    Ref<SysError> error;
    for (const auto& text : numbered("early", 20))
        ASSERT_TRUE(
            a.match->sendDataToAllPlayersWithDataMode(SysData::fromString(text), LDMatchDataModeReliable, &error));
    EXPECT_TRUE(
        a.match->sendDataToPlayersWithDataMode(SysData::fromString("named"), {"G:B"}, LDMatchDataModeReliable, &error))
        << (error ? error->description() : "");
    // From here on the waiting data can flow: early0 to early19, then "named". "late" is sent
    // after Connected and must not overtake them, which makes 22 lines in all.
    b.connect(a);
    ASSERT_TRUE(a.recorder->waitFor("state G:B 1"));
    ASSERT_TRUE(
        a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("late"), LDMatchDataModeReliable, &error));
    ASSERT_TRUE(b.recorder->waitFor("data G:A late"));
    std::vector<std::string> expected;
    for (const auto& text : numbered("early", 20))
        expected.push_back("data G:A " + text);
    expected.push_back("data G:A named");
    expected.push_back("data G:A late");
    EXPECT_EQ(dataLines(*b.recorder), expected);
}

TEST_F(LDMatchTest, DataWaitingForALinkHasABoundAndTheSendThatFindsNoRoomFails) {
    MatchEnd a("G:A"), b("G:B");
    a.connect(b);
    // Seven blocks of 2 MiB make 14 MiB and fit with their framing. The eighth would make 16 MiB
    // of data alone, and its framing pushes the total over the limit.
    SysData big(std::vector<std::uint8_t>(2 * 1024 * 1024, 7));
    Ref<SysError> error;
    int accepted = 0;
    // The cap of 10 ends the loop even if the limit is not enforced; the count of accepted sends
    // then gives it away.
    while (accepted < 10 && a.match->sendDataToAllPlayersWithDataMode(big, LDMatchDataModeReliable, &error))
        ++accepted;
    EXPECT_EQ(accepted, 7) << "16 MiB wait in all, framing included";
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), LDSessionNotConnectedError);
    // Unreliable data does not wait, and finds nobody to fail for.
    EXPECT_TRUE(
        a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("u"), LDMatchDataModeUnreliable, nullptr));
}

TEST_F(LDMatchTest, ADelegateSetLateGetsConnectedAndThenTheKeptDataInOrder) {
    MatchEnd a("G:A"), b("G:B");
    a.match->setDelegate(a.recorder);
    a.connect(b);
    b.connect(a);
    ASSERT_TRUE(a.recorder->waitFor("state G:B 1"));
    // B has no delegate that could report the connection, so it is awaited on the match itself.
    ASSERT_TRUE(b.waitConnected(a));
    // Unreliable data that finds no delegate is dropped. It goes first, down the same link as the reliable data,
    // so it has been handled by the time those are kept (sent last, it could land after the delegate is set).
    a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("unreliable"), LDMatchDataModeUnreliable, nullptr);
    for (const char* text : {"1", "2", "3"})
        ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString(text), 0, nullptr));
    // Three events mean that "1", "2" and "3" are kept and "unreliable" is not. Waiting for them
    // makes sure that the replay covers all three.
    ASSERT_TRUE(mainQueueUntil(
        [&] {
            auto record = b.match->playerEventQueue("G:A");
            return record && record->events.size() == 3;
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(b.match->expectedPlayerCount(), 1u) << "a deferred state is not counted off";

    b.match->setDelegate(b.recorder);
    // There is no waiting here: setDelegate must deliver what was kept before it returns, with the
    // state ahead of the data.
    EXPECT_EQ(b.recorder->lines(), (std::vector<std::string>{"state G:A 1", "data G:A 1", "data G:A 2", "data G:A 3"}));
    EXPECT_EQ(b.match->expectedPlayerCount(), 0u);
    EXPECT_EQ(b.match->opponentIDs(), std::vector<std::string>{"G:A"});

    // With the replay over, new data goes straight to the delegate and no longer into the record.
    ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("4"), 0, nullptr));
    ASSERT_TRUE(b.recorder->waitFor("data G:A 4"));
    // The deferred Connected is reported again at each setDelegate, and counted off only once.
    b.match->setDelegate(b.recorder);
    EXPECT_EQ(b.recorder->count("state G:A 1"), 2u);
    EXPECT_EQ(b.match->expectedPlayerCount(), 0u);
}

TEST_F(LDMatchTest, DataThatArrivesWhileTheDelegateIsBeingSetIsNeitherLostNorReordered) {
    MatchEnd a("G:A"), b("G:B");
    a.connect(b);
    b.connect(a);
    ASSERT_TRUE(a.waitConnected(b));
    ASSERT_TRUE(b.waitConnected(a));
    const int count = 300;
    std::thread sender([&] {
        // The sends run on a thread of their own, so messages keep arriving while the main thread
        // sets the delegate.
        for (const auto& text : numbered("m", count))
            b.match->sendDataToAllPlayersWithDataMode(SysData::fromString(text), 0, nullptr);
    });
    // One kept message at least is needed, so that the replay has work to do while new data comes
    // in. A delivery that went past the replay would show as a wrong order, a dropped one as a
    // gap.
    ASSERT_TRUE(mainQueueUntil(
        [&] {
            auto record = a.match->playerEventQueue("G:B");
            return record && !record->events.empty();
        },
        std::chrono::seconds(10)));
    a.match->setDelegate(a.recorder);
    sender.join();
    ASSERT_TRUE(a.recorder->waitFor("data G:B m" + std::to_string(count - 1)));
    std::vector<std::string> expected;
    for (const auto& text : numbered("m", count))
        expected.push_back("data G:B " + text);
    EXPECT_EQ(dataLines(*a.recorder), expected);
}

TEST_F(LDMatchTest, TheOtherQuittingIsReportedOnceAndALaterFailureIsNoNews) {
    MatchEnd a("G:A");
    // This end lives on the heap so that the test can destroy it at a chosen moment, which is how
    // B quits.
    auto b = std::make_unique<MatchEnd>("G:B");
    a.match->setDelegate(a.recorder);
    b->match->setDelegate(b->recorder);
    a.connect(*b);
    b->connect(a);
    ASSERT_TRUE(a.recorder->waitFor("state G:B 1"));
    ASSERT_TRUE(b->recorder->waitFor("state G:A 1"));
    // The peer's name is fetched while B still exists; the calls below need it after B has gone.
    std::string peer = a.peerOf(*b);
    ASSERT_FALSE(peer.empty());

    b.reset();
    ASSERT_TRUE(a.recorder->waitFor("state G:B 2"));
    EXPECT_TRUE(a.match->allIDs().empty());
    // A failed attempt or a second disconnection after that must not count another player off.
    a.match->inviteeComboMatched(1);
    a.match->sessionConnectionWithPeerFailedWithError(nullptr, peer, nullptr);
    a.match->sessionPeerDidChangeState(nullptr, peer, LDPeerStateDisconnected);
    EXPECT_EQ(a.recorder->count("state G:B 2"), 1u);
    EXPECT_EQ(a.match->expectedPlayerCount(), 1u);
    EXPECT_TRUE(a.match->allIDs().empty());
    // Once the player connects again, its states are news again.
    a.match->sessionPeerDidChangeState(nullptr, peer, LDPeerStateConnected);
    a.match->sessionPeerDidChangeState(nullptr, peer, LDPeerStateDisconnected);
    EXPECT_EQ(a.recorder->count("state G:B 2"), 2u);
}

TEST_F(LDMatchTest, ADelegateSetAfterThePlayerLeftHearsOfItAndTheCountReachesZero) {
    MatchEnd a("G:A");
    auto b = std::make_unique<MatchEnd>("G:B");
    b->match->setDelegate(b->recorder);
    a.connect(*b);
    b->connect(a);
    ASSERT_TRUE(a.waitConnected(*b));
    ASSERT_TRUE(b->recorder->waitFor("state G:A 1"));
    b.reset();
    // The record keeps one deferred state, not a history: Disconnected takes the place of the
    // Connected that was waiting there.
    ASSERT_TRUE(mainQueueUntil(
        [&] {
            auto record = a.match->playerEventQueue("G:B");
            return record && record->deferedPlayerState == LDMatchPlayerStateDisconnected;
        },
        std::chrono::seconds(15)));
    EXPECT_EQ(a.match->expectedPlayerCount(), 1u);

    a.match->setDelegate(a.recorder);
    // The delegate hears of the departure and never of the connection before it. The player is
    // still counted off, from 1 to 0, since it will not come any more.
    EXPECT_EQ(a.recorder->lines(), std::vector<std::string>{"state G:B 2"});
    EXPECT_EQ(a.match->expectedPlayerCount(), 0u);
    EXPECT_TRUE(a.match->allIDs().empty());
    // A deferred Connected is repeated at each setDelegate, but this state is not, as the player's
    // record has gone with the report.
    a.match->setDelegate(a.recorder);
    EXPECT_EQ(a.recorder->lines().size(), 1u) << "reported once";
}

TEST_F(LDMatchTest, PacketsGoByTypeAndNothingFromAnUnmappedPeerCounts) {
    MatchEnd a("G:A"), b("G:B");
    auto invite = std::make_shared<MatchRecorder>();
    a.match->setDelegate(a.recorder);
    a.match->setInviteDelegate(invite);
    a.connect(b); // B never links back; the test plays the session itself
    std::string peer = a.peerOf(b);
    ASSERT_FALSE(peer.empty());
    // With no real link behind it, the callback is what makes the match take B for connected. The
    // peer's name must be the one that the match mapped to "G:B" when it connected.
    a.match->sessionPeerDidChangeState(nullptr, peer, LDPeerStateConnected);
    ASSERT_EQ(a.recorder->lines(), std::vector<std::string>{"state G:B 1"});
    a.recorder->clear();

    auto packet = [&](std::uint8_t type, std::string_view text) {
        // The match under test frames the packets itself, so they have the header that it expects
        // to read.
        return a.match->packetData(type, SysData::fromString(text));
    };
    auto receive = [&](const SysData& data, const std::string& from) {
        a.match->receiveDataFromPeerInSessionContext(data, from, nullptr, nullptr);
    };
    const std::string stranger = "0123456789abcdef";
    receive(packet(LDMatchPacketTypeReliable, "reliable"), peer);
    receive(packet(LDMatchPacketTypeUnreliable, "unreliable"), peer);
    receive(packet(LDMatchPacketTypeInviteData, "invite"), peer);
    receive(packet(0, "type zero"), peer);
    receive(packet(0x41, "unknown type"), peer);
    // These bytes do not make a framed packet. In a match of version 1 that means dropping them;
    // the same kind of input is accepted once the version is 0.
    receive(SysData::fromString("too short"), peer);
    receive(packet(LDMatchPacketTypeReliable, "from a stranger"), stranger);
    receive(packet(LDMatchPacketTypeInviteData, "invite from a stranger"), stranger);
    // The length is given because a view made from the bare literal would end at the zero byte and
    // be empty, which is the other case, tested just below.
    receive(packet(LDMatchPacketTypeVersion, std::string_view("\x00", 1)), stranger);
    EXPECT_EQ(a.match->version(), 1) << "a stranger cannot change the version";
    receive(packet(LDMatchPacketTypeVersion, ""), peer);
    EXPECT_EQ(a.match->version(), 1) << "an empty version packet is dropped";
    receive(packet(LDMatchPacketTypeVersion, "\x03"), peer);
    // The packet from a known peer is taken as it is, even when it raises the version from 1 to 3.
    EXPECT_EQ(a.match->version(), 3);
    EXPECT_EQ(a.recorder->lines(), (std::vector<std::string>{"data G:B reliable", "data G:B unreliable"}));
    EXPECT_EQ(invite->lines(), std::vector<std::string>{"data G:B invite"});

    // A version-0 match takes everything as raw data, and a framed packet's payload without its header.
    a.match->setVersion(0);
    a.recorder->clear();
    receive(packet(LDMatchPacketTypeReliable, "framed"), peer);
    receive(SysData::fromString("raw"), peer);
    // At version 0 this is data like any other. It reaches the delegate as the third line and
    // leaves the version alone; the stranger's bytes after it add no line.
    receive(packet(LDMatchPacketTypeVersion, "\x01"), peer);
    receive(SysData::fromString("stranger's raw"), stranger);
    EXPECT_EQ(a.match->version(), 0) << "version 0 is never left";
    EXPECT_EQ(a.recorder->lines().size(), 3u);
    EXPECT_EQ(a.recorder->lines()[0], "data G:B framed");
    EXPECT_EQ(a.recorder->lines()[1], "data G:B raw");
}

TEST_F(LDMatchTest, ConnectingRecordsUsablePeersCountsTheirPlayersAndLowersTheVersion) {
    MatchEnd a("G:A"), b("G:B"), c("G:C");
    // B stands for two players and has an address that the second connect will replace. The next
    // two dictionaries have unusable player numbers, 0 and -4.
    SysDictionary first = b.peerDictionary();
    first[LDMatchNumPlayersKey] = 2;
    first[LDMatchPeerNatIPKey] = SysData::fromString("old");
    SysDictionary zero = c.peerDictionary();
    zero[LDMatchNumPlayersKey] = 0;
    SysDictionary negative = {{LDMatchPeerIDKey, "G:N"}, {LDMatchPeerBlobKey, c.blob}, {LDMatchNumPlayersKey, -4}};
    a.match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket(
        {first, {{LDMatchPeerIDKey, "G:noblob"}}, {{LDMatchPeerBlobKey, b.blob}}, zero, negative}, 1,
        SysData::fromString("token"), std::nullopt);
    // B adds 2, and the 0 and the -4 count as 1 each, which makes 4. The entry without a blob and
    // the one without an identifier add nothing and get no record.
    EXPECT_EQ(a.match->expectedPlayerCount(), 4u);
    auto ids = a.match->allIDs();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"G:B", "G:C", "G:N"}));
    ASSERT_TRUE(a.match->session());

    auto record = a.match->playerEventQueue("G:B");
    ASSERT_TRUE(record);
    // Each record also receives this side's own blob, version and address, beside what the peer's
    // dictionary brought.
    EXPECT_EQ(record->connectionInfo[LDMatchSelfBlobKey], SysValue(a.blob));
    EXPECT_EQ(record->connectionInfo[LDMatchVersionKey], SysValue(1));
    EXPECT_TRUE(record->connectionInfo.count(LDMatchSelfNatIPKey));

    // Connecting again merges the new values and counts again; a lower version is told and taken.
    SysDictionary again = b.peerDictionary();
    again[LDMatchPeerNatIPKey] = SysData::fromString("new");
    a.match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket({again}, 0, std::nullopt, std::nullopt);
    // This dictionary has no player number, so the repeated connect adds 1 to the 4, although the
    // record still says 2 from the first time.
    EXPECT_EQ(a.match->expectedPlayerCount(), 5u);
    EXPECT_EQ(a.match->version(), 0);
    record = a.match->playerEventQueue("G:B");
    EXPECT_EQ(record->connectionInfo[LDMatchPeerNatIPKey], SysValue(SysData::fromString("new")));
    EXPECT_EQ(record->connectionInfo[LDMatchNumPlayersKey], SysValue(2)) << "kept from the first dictionary";
    EXPECT_EQ(record->connectionInfo[LDMatchVersionKey], SysValue(0));
    // The version packet took sequence number 1.
    EXPECT_EQ(LDMatchPacket(a.match->packetData(LDMatchPacketTypeReliable, SysData())).sequenceNumber(), 2u);

    // A negative number is ignored, so the count cannot be lowered this way: it stays at 5, and
    // the 2 that follows makes it 7.
    a.match->inviteeComboMatched(-3);
    EXPECT_EQ(a.match->expectedPlayerCount(), 5u);
    a.match->inviteeComboMatched(2);
    EXPECT_EQ(a.match->expectedPlayerCount(), 7u);
}

TEST_F(LDMatchTest, ASendBeforeTheFirstConnectFailsWithoutAnError) {
    MatchEnd a("G:A");
    Ref<SysError> error;
    // Before the first connect there is no session to wait for. The send fails with a bare false
    // and leaves the error unset, unlike a full queue, which gives a code.
    EXPECT_FALSE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("x"), 0, &error));
    EXPECT_FALSE(a.match->sendDataToPlayersWithDataMode(SysData::fromString("x"), {"G:B"}, 0, &error));
    EXPECT_FALSE(error);
    // The attempt to send must not create a session as a side effect either.
    EXPECT_FALSE(a.match->session());
    EXPECT_TRUE(a.match->playerIDs().empty());
}

TEST_F(LDMatchTest, WhileOnlyTheInviteDelegateListensStatesGoToItAndGameDataWaitsForTheGame) {
    MatchEnd a("G:A"), b("G:B");
    auto invite = std::make_shared<MatchRecorder>();
    a.match->setInviteDelegate(invite);
    // B does not connect back, so the only state and data in this test are those that the test
    // passes in.
    a.connect(b);
    std::string peer = a.peerOf(b);
    ASSERT_FALSE(peer.empty());
    a.match->sessionPeerDidChangeState(nullptr, peer, LDPeerStateConnected);
    auto receive = [&](std::uint8_t type, std::string_view text) {
        a.match->receiveDataFromPeerInSessionContext(a.match->packetData(type, SysData::fromString(text)), peer,
                                                     nullptr, nullptr);
    };
    receive(LDMatchPacketTypeReliable, "kept");
    // Reliable data waits for the game, unreliable data does not, and the invite delegate is given
    // neither of them.
    receive(LDMatchPacketTypeUnreliable, "dropped");
    receive(LDMatchPacketTypeInviteData, "for the screen");
    EXPECT_EQ(invite->lines(), (std::vector<std::string>{"state G:B 1", "data G:B for the screen"}));
    // An invite delegate counts as a listener here. Had nobody been listening, the state would
    // have been deferred and the count would have stayed at 1.
    EXPECT_EQ(a.match->expectedPlayerCount(), 0u) << "a state the invite delegate heard is counted off";

    // The game hears no replay of that state, but gets the data that waited.
    a.match->setDelegate(a.recorder);
    EXPECT_EQ(a.recorder->lines(), std::vector<std::string>{"data G:B kept"});
}

TEST_F(LDMatchTest, ClearingADelegateOnAnotherThreadWaitsForTheCallUnderWayButNotFromInsideIt) {
    // Both setters make the same promise: once one returns on another thread, the old delegate
    // gets no further call and may be destroyed.
    const std::pair<const char*, std::function<void(LDMatch&)>> setters[] = {
        {"the delegate",
         [](LDMatch& match) {
             match.setDelegate({});
         }},
        {"the invite delegate",
         [](LDMatch& match) {
             match.setInviteDelegate({});
         }},
    };
    for (const auto& [name, setter] : setters) {
        SCOPED_TRACE(name);
        bool invite = std::string(name) == "the invite delegate";
        MatchEnd a("G:A"), b("G:B");
        auto holder = std::make_shared<HoldingDelegate>();
        // Data of a version-0 match goes to the invite delegate while no game delegate listens.
        invite ? b.match->setInviteDelegate(holder) : b.match->setDelegate(holder);
        // Version 0 is needed in the invite round, because framed game data of a later version
        // would wait for the game instead of reaching the invite delegate.
        a.connect(b, invite ? 0 : 1);
        b.connect(a, invite ? 0 : 1);
        ASSERT_TRUE(a.waitConnected(b) && b.waitConnected(a));
        ASSERT_TRUE(mainQueueUntil([&] { return b.match->opponentIDs().size() == 1 || invite; }));
        ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("held"), 0, nullptr));
        // The link thread now stands inside the delegate's call, which is the moment at which the
        // setter has to be tried.
        ASSERT_TRUE(holder->call.waitHeld());
        // The name is captured through an initializer, since C++17 does not let a lambda capture a
        // structured binding directly.
        EXPECT_FALSE(holder->call.operationReturnsWhileHeld([&, &setter = setter] { setter(*b.match); }))
            << "returned while a call was under way";
        EXPECT_FALSE(holder->call.returnedWhileHeld());
        // No delegate is left by now, so these two go into the record. Finding exactly two events
        // there shows that they were neither lost nor given to the old delegate.
        ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("late"), 0, nullptr));
        ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("later"), 0, nullptr));
        ASSERT_TRUE(mainQueueUntil([&] {
            auto record = b.match->playerEventQueue("G:A");
            return record && record->events.size() == 2;
        })) << "kept for the next delegate";
        EXPECT_EQ(holder->call.heard(), std::vector<std::string>{"held"});
    }

    // From inside its own call, on the delivering thread, clearing returns at once.
    MatchEnd a("G:A"), b("G:B");
    auto holder = std::make_shared<HoldingDelegate>();
    // The clearing happens on the thread that makes the call. Waiting there for the call to end
    // would be waiting for itself, so the setter has to notice this and return.
    holder->call.inside = [&] {
        b.match->setDelegate({});
    };
    b.match->setDelegate(holder);
    a.connect(b);
    b.connect(a);
    ASSERT_TRUE(a.waitConnected(b) && b.waitConnected(a));
    ASSERT_TRUE(a.match->sendDataToAllPlayersWithDataMode(SysData::fromString("first"), 0, nullptr));
    EXPECT_TRUE(holder->call.waitInsideReturned());
}
