// The matchmaker's peer-to-peer search: the peers it makes of the matched
// entries, its connection-data step, the combo search and preemptive relays.

#include "multiplayer/LDMultiplayerFixture.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmakerSearch.h"
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSConnectivitySettings.h"

#include <algorithm>

namespace ludora {
namespace {

// Tests the peer search at two levels. The plain tests pass tables of inputs straight to the
// functions that turn matched entries into peers and judge connection data. The fixture tests run
// searches on the shared matchmaker, with the daemon's answers scripted beforehand, then read back
// the requests it sent. Completions arrive through the main loop, so a fixture test starts its
// search, spins the loop until a call counter reaches one, and only then looks at the results.
// Matchmaker and preferences are shared objects, so state left in them would reach later tests.
const SysData kSession = SysData::fromString("session");

// Holds a value for each client-data key these tests read back under a peer key. The version is a
// 64-bit parameter so that a case can pass one too large for a byte.
SysDictionary fullClientData(std::int64_t version) {
    return SysDictionary{{"conn-blob", SysData::fromString("blob")},
                         {"push-token", SysData::fromString("push")},
                         {"nat-type", 1},
                         {"nat-ip", SysData(std::vector<std::uint8_t>{10, 0, 0, 1})},
                         {"match-version", version}};
}

TEST(LDMatchedPeers, TotalsVersionsAndPeerDictionaries) {
    // One absent key is enough: a peer built from this must be flagged as missing client data
    // although the other four values are there.
    SysDictionary noPushToken = fullClientData(1);
    noPushToken.erase("push-token");
    const struct {
        const char* name;
        SysArray entries;
        // Counts players, not entries: an entry adds its num-players, or 1 without that key. One
        // entry with 3 gives 3, two plain ones give 2.
        std::int64_t total;
        // The lowest version found, starting from 1. Versions 1 and 0 give 0, and absent client
        // data counts as 0. A peer flagged only for its push token still counts with its version.
        // 0x102 is 258 with a low byte of 2, so the result stays 1 either way.
        std::uint8_t version;
        // One flag per entry. Its length is also the expected number of peers, because a flagged
        // entry is kept and not dropped.
        std::vector<bool> missing;
    } cases[] = {
        {"none", {}, 0, 1, {}},
        {"versions 1 and 0",
         {SysDictionary{{"player-id", "G:1"}, {"client-data", fullClientData(1)}},
          SysDictionary{{"player-id", "G:2"}, {"client-data", fullClientData(0)}}},
         2,
         0,
         {false, false}},
        {"no client data", {SysDictionary{{"player-id", "G:1"}}}, 1, 0, {true}},
        {"a group of three",
         {SysDictionary{{"player-id", "G:1"}, {"num-players", 3}, {"client-data", fullClientData(1)}}},
         3,
         1,
         {false}},
        {"no push token", {SysDictionary{{"player-id", "G:1"}, {"client-data", noPushToken}}}, 1, 1, {true}},
        {"a version past one byte",
         {SysDictionary{{"player-id", "G:1"}, {"client-data", fullClientData(0x102)}}},
         1,
         1,
         {false}},
    };
    for (const auto& c : cases) {
        LDMatchedPeers matched = LDMatchedPeersFromEntries(c.entries, kSession);
        EXPECT_EQ(matched.total, c.total) << c.name;
        EXPECT_EQ(matched.version, c.version) << c.name;
        // Has to end the test on a mismatch, since the loop below uses one index for peers,
        // entries and flags.
        ASSERT_EQ(matched.peers.size(), c.missing.size()) << c.name;
        for (std::size_t i = 0; i < c.missing.size(); ++i) {
            const SysDictionary& peer = matched.peers[i];
            EXPECT_EQ(peer.count("missing-client-data") == 1, c.missing[i]) << c.name;
            EXPECT_EQ(peer.at("peer-id"), *c.entries[i]["player-id"]) << c.name;
            EXPECT_EQ(peer.at("session-token"), SysValue(kSession)) << c.name;
            // A null pointer means the entry has no num-players; the peer must then carry 1 rather
            // than lack the key.
            const SysValue* count = c.entries[i]["num-players"];
            EXPECT_EQ(peer.at("num-players"), count ? *count : SysValue(1)) << c.name;
        }
    }
    // The client data's values pass unchanged under the peer keys; an absent one leaves its key out.
    LDMatchedPeers one = LDMatchedPeersFromEntries(
        SysArray{SysDictionary{{"player-id", "G:1"}, {"client-data", noPushToken}}}, std::nullopt);
    const SysDictionary& peer = one.peers.at(0);
    EXPECT_EQ(peer.at("peer-blob"), SysValue(SysData::fromString("blob")));
    EXPECT_EQ(peer.at("peer-nat-type"), SysValue(1));
    EXPECT_EQ(peer.at("peer-nat-ip"), SysValue(SysData(std::vector<std::uint8_t>{10, 0, 0, 1})));
    EXPECT_EQ(peer.count("peer-push-token"), 0u);
    // No session token was passed in this time, so the key is absent instead of present with an
    // empty value.
    EXPECT_EQ(peer.count("session-token"), 0u);
}

// An error passed in decides first: the failure then has its code, 30500, even when data came too.
// Without one, data means no failure, and no data yields an error the function makes itself, with
// code 1.
TEST(LDMatchedPeers, ConnectionDataWithoutDataIsAFailure) {
    auto libraryError = SysError::make("LDSessionErrorDomain", 30500);
    const SysData data = SysData::fromString("blob");
    const struct {
        std::optional<SysData> data;
        Ref<SysError> error;
        std::optional<std::int64_t> code;
    } cases[] = {
        {std::nullopt, nullptr, 1}, // neither: never a success
        {std::nullopt, libraryError, 30500},
        {data, libraryError, 30500},
        {data, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        Ref<SysError> failure = LDConnectionDataFailure(c.data, c.error);
        EXPECT_EQ(failure ? std::optional<std::int64_t>(failure->code()) : std::nullopt, c.code);
        // The domain is checked only for the error made in the neither case; one passed in keeps
        // the domain it came with.
        if (failure && !c.error) {
            EXPECT_EQ(failure->domain(), LDErrorDomain);
        }
    }
}

class LDMatchmakerPeerSearchTest : public LDMultiplayerTest {
protected:
    // The loopback setting goes in before the base set-up, so whatever that set-up or the test
    // starts already finds it.
    void SetUp() override {
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDMultiplayerTest::SetUp();
    }
    // The relay preference lives in a shared object and would carry over into later tests. It is
    // switched off here because tear-down also runs after a failed assertion has cut a test short.
    void TearDown() override {
        LDPreferences::sharedPreferences()->setPreemptiveRelay(false);
        LDMultiplayerTest::TearDown();
    }

    // Four is the most a peer-to-peer search takes: the preconditions test expects a maximum of 8
    // to fail with code 13.
    static Ref<LDMatchRequest> twoToFour() {
        auto request = make<LDMatchRequest>();
        request->setMinPlayers(2);
        request->setMaxPlayers(4);
        return request;
    }
};

/// Connection data the peer library can read, for a matched device on loopback.
SysData loopbackBlob(std::uint16_t port) {
    LDSConnectionData data;
    // The same loopback address is given as the external one and in the list, so whichever the
    // peer library tries stays on this device.
    data.external = LDSAddress::loopback(port);
    data.addresses.push_back(LDSAddress::loopback(port));
    return *data.encode(1024);
}

SysDictionary entry(const char* playerID, bool relay) {
    SysDictionary clientData = fullClientData(1);
    // The plain text blob from fullClientData will do for tests that only copy it, but a search
    // that goes on to connect needs one that can be decoded.
    clientData["conn-blob"] = loopbackBlob(9);
    return SysDictionary{{"player-id", playerID}, {"relay", relay}, {"client-data", clientData}};
}

TEST_F(LDMatchmakerPeerSearchTest, FindSendsThisDevicesConnectionDataAndConnectsTheMatchedPeers) {
    LDPreferences::sharedPreferences()->setPreemptiveRelay(true);
    // Only the side whose identifier sorts first asks for the relay: "G:me" < "G:zz", but "G:a" < "G:me".
    answer("ld-request-match",
           LDAnswerWithResult(SysDictionary{{"matches", SysArray{entry("G:zz", true), entry("G:a", true)}},
                                            {"session-token", kSession},
                                            {"ticket", SysData::fromString("ticket")}}));
    // Keeps the relay request unanswered, so that its answer cannot change anything while the
    // requests are counted.
    hold("ld-invitation-relay-initiate");
    Ref<LDMatch> found;
    Ref<SysError> error;
    int calls = 0;
    LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
        twoToFour(), [&](const Ref<LDMatch>& match, const Ref<SysError>& e) {
            ++calls;
            found = match;
            error = e;
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    // The streamed description is evaluated only when the assertion fails, so a null error is
    // never dereferenced.
    ASSERT_FALSE(error) << error->description();
    ASSERT_TRUE(found);
    auto ids = found->allIDs();
    // Sorted because the test promises nothing about the order in which a match lists its players.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"G:a", "G:zz"}));

    auto searches = requestsFor("ld-request-match");
    ASSERT_EQ(searches.size(), 1u);
    SysDictionary body = bodyOf(searches[0]);
    const SysDictionary* clientData = body.at("client-data").dictionary();
    ASSERT_TRUE(clientData);
    EXPECT_EQ(clientData->at("client-data-version"), SysValue(1));
    // The version sent with the search has to agree with the one the finished match reports.
    EXPECT_EQ(clientData->at("match-version"), SysValue(found->version()));
    ASSERT_TRUE(clientData->at("conn-blob").data());
    EXPECT_EQ(clientData->at("nat-ip").data()->size(), 4u);
    EXPECT_EQ(body.count("num-players"), 0u) << "a new match counts nobody yet";

    ASSERT_TRUE(LDRunMainUntil([] { return !requestsFor("ld-invitation-relay-initiate").empty(); }));
    LDRunMainFor(std::chrono::milliseconds(50)); // the relay request is still held
    auto relays = requestsFor("ld-invitation-relay-initiate");
    // Both entries came with relay set, so one request instead of two shows that the identifier
    // order made the choice. The short wait before gives a wrong second request time to turn up.
    ASSERT_EQ(relays.size(), 1u);
    EXPECT_EQ(bodyOf(relays[0]).at("peer-id"), SysValue("G:zz"));
    release("ld-invitation-relay-initiate");
    found->disconnect();
}

TEST_F(LDMatchmakerPeerSearchTest, ACancelWhileTheSearchPreparesSendsNoSearch) {
    int calls = 0;
    Ref<SysError> error;
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    matchmaker->findMatchForRequestWithCompletionHandler(twoToFour(),
                                                         [&](const Ref<LDMatch>& match, const Ref<SysError>& e) {
                                                             ++calls;
                                                             error = e;
                                                             EXPECT_FALSE(match);
                                                         });
    // Runs before the main loop gets a turn, so the search is still collecting its connection data
    // and nothing has been sent for it.
    matchmaker->cancel();
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    EXPECT_EQ(error ? error->code() : 0, 2);
    idle();
    EXPECT_TRUE(requestsFor("ld-request-match").empty());
    // The cancel goes to the daemon even though no search went before it.
    EXPECT_EQ(requestsFor("ld-cancel-match").size(), 1u);
    // Read again after the idle wait, to catch a completion called a second time by the abandoned
    // preparation.
    EXPECT_EQ(calls, 1);
}

struct KeptDelegate : LDMatchDelegate {
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>&, const SysData&, const std::string&) override {}
};

TEST_F(LDMatchmakerPeerSearchTest, ComboSearchesReportTheTotal) {
    // One entry standing for two players, so a count of 2 can only come from num-players and not
    // from the number of entries.
    answer("ld-request-match", LDAnswerWithResult(SysDictionary{
                                   {"matches", SysArray{SysDictionary{{"player-id", "G:b"}, {"num-players", 2}}}},
                                   {"session-token", kSession}}));
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    // After Play with nobody invited there is no current match: a new one is made and nothing is told.
    struct Result {
        int calls = 0;
        // No report gives -1, so a count that was never written cannot pass for a real one.
        std::int64_t count = -1;
        Ref<LDMatch> match;
        Ref<SysError> error;
    } alone, withMatch;
    // The handler keeps a reference to the result passed in, so that result must outlive the
    // search; both are locals of the test, which waits for each call.
    auto record = [](Result& into) {
        return [&into](std::int64_t count, const Ref<LDMatch>& match, const Ref<SysError>& error) {
            ++into.calls;
            into.count = count;
            into.match = match;
            into.error = error;
        };
    };
    matchmaker->addPlayersToInviteWithMatchMatchRequestCompletionHandler(nullptr, twoToFour(), record(alone));
    ASSERT_TRUE(LDRunMainUntil([&] { return alone.calls == 1; }));
    EXPECT_FALSE(alone.error);
    EXPECT_EQ(alone.count, 2);
    EXPECT_TRUE(alone.match);

    // A current match without connected players is told nothing, and loses its delegate.
    auto current = make<LDMatch>();
    // The test holds its own reference to the end. A null delegate afterwards therefore means the
    // match let go of it, not that the object died.
    auto delegate = std::make_shared<KeptDelegate>();
    current->setDelegate(delegate);
    matchmaker->addPlayersToInviteWithMatchMatchRequestCompletionHandler(current, twoToFour(), record(withMatch));
    ASSERT_TRUE(LDRunMainUntil([&] { return withMatch.calls == 1; }));
    EXPECT_FALSE(withMatch.error);
    EXPECT_EQ(withMatch.count, 2);
    EXPECT_EQ(withMatch.match, current);
    EXPECT_EQ(current->delegate(), nullptr);
    auto searches = requestsFor("ld-request-match");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(bodyOf(searches[1]).at("num-players"), SysValue(1)) << "the current match counts the local player";
    alone.match->disconnect();
    current->disconnect();
}

} // namespace
} // namespace ludora
