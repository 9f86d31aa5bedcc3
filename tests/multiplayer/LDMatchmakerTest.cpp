// The matchmaker against the scripted daemon: hosted searches, preconditions,
// cancels and their order on the wire, activity and connectivity settings.

#include "multiplayer/LDMultiplayerFixture.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/multiplayer/requests/LDMatchPlayersDataRequest.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/players/LDDaemonNotices.h"

#include <algorithm>
#include <filesystem>

namespace ludora {
namespace {

// Drives the shared matchmaker against a scripted daemon and checks both what callers receive and
// what was sent. A typical test scripts an answer or holds the request, starts a search with a
// handler that counts its calls, spins the main loop until the count moves, and then compares
// results and request bodies. Holding a request keeps a search running long enough to cancel it,
// replace it or change its input. Counters, connectivity settings and the matchmaker itself
// outlive a test, so counters are compared with earlier readings and settings are cleared at the
// end. The settings test needs no daemon and calls static methods only.
Ref<LDMatchRequest> request(std::uint32_t minimum, std::uint32_t maximum) {
    auto made = make<LDMatchRequest>();
    made->setMinPlayers(minimum);
    made->setMaxPlayers(maximum);
    return made;
}

/// What a hosted search handed its caller.
struct HostedResult {
    int calls = 0;
    LDMatchmaker::PlayerIDs playerIDs;
    Ref<SysError> error;
    // The handler captures this object's address. The result must stay where it is and outlive the
    // search; a copy would not receive the answer.
    LDMatchmaker::PlayerIDsHandler handler() {
        return [this](const LDMatchmaker::PlayerIDs& ids, const Ref<SysError>& e) {
            ++calls;
            playerIDs = ids;
            error = e;
        };
    }
    // Zero stands for no error, so success and failure can be compared as plain numbers without
    // touching a null error.
    std::int64_t code() const { return error ? error->code() : 0; }
};

// Gives the entries nothing but a player identifier, which is enough for a hosted search because
// no peer connection is made from them. The session token and ticket are there for the log test to
// look for.
SysDictionary matchedAnswer(std::initializer_list<const char*> players) {
    SysArray matches;
    for (const char* player : players)
        matches.emplace_back(SysDictionary{{"player-id", player}});
    return SysDictionary{{"matches", std::move(matches)},
                         {"session-token", SysData::fromString("secret-session")},
                         {"ticket", SysData::fromString("secret-ticket")},
                         {"rid", "rid-1"}};
}

using LDMatchmakerTest = LDMultiplayerTest;

TEST_F(LDMatchmakerTest, HostedSearchAddsTheMatchedPlayersAfterTheExistingOnes) {
    answer("ld-request-match", LDAnswerWithResult(matchedAnswer({"G:C", "G:D"})));
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    HostedResult result;
    matchmaker->addPlayersForHostedMatchRequestExistingPlayerIDsCompletionHandler(request(2, 8), {"G:A", "G:B"},
                                                                                  result.handler());
    // Checked before the main loop runs: the call itself marks the search as running and builds
    // the request the next line reads.
    ASSERT_TRUE(matchmaker->isMatchingPlayers());
    // Two existing players plus the local one make 3, although the local player is not in the list
    // passed in.
    EXPECT_EQ(matchmaker->matchPlayersDataRequest()->connectedPeers, 3);
    ASSERT_TRUE(LDRunMainUntil([&] { return result.calls == 1; }));
    // The order counts here, so nothing is sorted: existing players first, then the matched ones
    // as the answer lists them.
    EXPECT_EQ(result.playerIDs, (std::vector<std::string>{"G:A", "G:B", "G:C", "G:D"}));
    EXPECT_EQ(result.code(), 0);
    EXPECT_FALSE(matchmaker->isMatchingPlayers());

    auto sent = requestsFor("ld-request-match");
    ASSERT_EQ(sent.size(), 1u);
    SysDictionary body = bodyOf(sent[0]);
    EXPECT_EQ(body.at("server-based"), SysValue(1));
    EXPECT_EQ(body.count("num-players"), 0u) << "a hosted body never counts the players";
    EXPECT_EQ(body.count("client-data"), 0u);
    EXPECT_EQ(sent[0].header.at("bucket-id"), SysValue(1));

    // A search that matched nobody is a success with only the players given.
    answer("ld-request-match", LDAnswerWithResult(SysDictionary{}));
    HostedResult alone;
    matchmaker->findPlayersForHostedMatchRequestWithCompletionHandler(request(2, 8), alone.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return alone.calls == 1; }));
    EXPECT_EQ(alone.code(), 0);
    // An empty list is not the same as no list. Success with nobody matched hands over a list
    // without elements, while the failures in the preconditions test hand over none.
    EXPECT_EQ(alone.playerIDs, std::vector<std::string>{});
}

// Each case must fail through the completion, once the main loop runs, and never inside the call.
// Code 13 marks an unusable request: too many players, a minimum above the maximum, or none at
// all. Code 10 marks a restricted device and applies to hosted and peer-to-peer searches alike,
// here with a request that is otherwise valid.
TEST_F(LDMatchmakerTest, PreconditionsFailLaterAndSendNothing) {
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    const struct {
        Ref<LDMatchRequest> request;
        bool hosted;
        bool restricted;
        std::int64_t code;
    } cases[] = {
        {request(2, 8), false, false, 13}, // over the peer-to-peer limit of 4
        {request(3, 2), true, false, 13},  {nullptr, true, false, 13},
        {request(2, 4), true, true, 10},   {request(2, 4), false, true, 10},
    };
    // The matchmaker learns of the restriction from this file in the device folder, so a case
    // switches it on by writing the file before the call.
    const auto facts = SysDeviceFolder() / "device.json";
    for (const auto& c : cases) {
        if (c.restricted) {
            ASSERT_TRUE(SysJSON::writeFile(
                facts, SysDictionary{{"restrictions", SysDictionary{{"multiplayer", SysValue(2)}}}}));
        }
        int calls = 0;
        Ref<SysError> error;
        matchmaker->matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
            c.request, nullptr, std::nullopt, false, c.hosted,
            [&](std::int64_t count, const Ref<LDMatch>& match, const LDMatchmaker::PlayerIDs& ids,
                const Ref<SysError>& e) {
                ++calls;
                error = e;
                EXPECT_EQ(count, 0);
                EXPECT_EQ(match, nullptr);
                EXPECT_FALSE(ids);
            });
        EXPECT_EQ(calls, 0) << "reported asynchronously";
        // A refused request must not leave the matchmaker looking busy, not even before its
        // completion has run.
        EXPECT_FALSE(matchmaker->isMatchingPlayers());
        ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
        EXPECT_EQ(error ? error->code() : 0, c.code);
        // Lifts the restriction before the next case. Removing a file that was never written is no
        // error, so unrestricted cases can pass through here too.
        std::filesystem::remove(facts);
    }
    // Players cannot be added to no match.
    int added = 0;
    Ref<SysError> addError;
    matchmaker->addPlayersToMatchMatchRequestCompletionHandler(nullptr, request(2, 4), [&](const Ref<SysError>& e) {
        ++added;
        addError = e;
    });
    // The missing match is reported later as well, so a caller never sees its handler run inside
    // its own call.
    EXPECT_EQ(added, 0);
    ASSERT_TRUE(LDRunMainUntil([&] { return added == 1; }));
    EXPECT_EQ(addError ? addError->code() : 0, 17);
    // Gives a request sent by mistake time to arrive; without the wait the empty list below would
    // prove little.
    idle();
    EXPECT_TRUE(requestsFor("ld-request-match").empty());
}

TEST_F(LDMatchmakerTest, ANewSearchCancelsTheRunningOneInWireOrder) {
    // With its answer held, the older search can end only through the newer one.
    hold("ld-request-match");
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    auto older = request(2, 4), newer = request(2, 4);
    // The group is what tells the two searches apart later: it is sent as bucket-id in the request
    // body.
    older->setPlayerGroup(1);
    newer->setPlayerGroup(2);
    HostedResult first, second;
    // No wait between the two: the older search may leave or be dropped, but never after its cancel.
    matchmaker->findPlayersForHostedMatchRequestWithCompletionHandler(older, first.handler());
    matchmaker->findPlayersForHostedMatchRequestWithCompletionHandler(newer, second.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return first.calls == 1; }));
    EXPECT_EQ(first.code(), 2);
    EXPECT_TRUE(matchmaker->isMatchingPlayers()) << "the end of the old search leaves the new one running";
    // Gives 0 for a body without a group, which matches neither search.
    auto groupOf = [](const LDScriptedDaemon::Request& r) {
        SysDictionary body = bodyOf(r);
        return body.count("bucket-id") ? body.at("bucket-id").int64Value() : 0;
    };
    // The first completion can run before the new search has reached the daemon, so its arrival is
    // awaited separately.
    ASSERT_TRUE(LDRunMainUntil([&] {
        auto all = requestsFor("ld-request-match");
        return std::any_of(all.begin(), all.end(), [&](const auto& r) { return groupOf(r) == 2; });
    }));
    LDRunMainFor(std::chrono::milliseconds(50)); // the new search is still held
    // Requests other than searches are listed under their own key, so an unexpected one breaks the
    // comparison instead of going unnoticed.
    std::vector<std::string> order;
    for (const auto& r : daemon->requests())
        order.push_back(r.key() == "ld-request-match" ? "search " + std::to_string(groupOf(r)) : r.key());
    // Two orders are right because the older search races with its own cancel. In both, the cancel
    // comes before search 2; sent after it, the cancel could hit the new search.
    const std::vector<std::string> sent{"search 1", "ld-cancel-match", "search 2"};
    const std::vector<std::string> dropped{"ld-cancel-match", "search 2"};
    EXPECT_TRUE(order == sent || order == dropped) << SysDescribe(SysArray(order.begin(), order.end()));

    // The answer is set while the new search is still held, so the release delivers this one.
    answer("ld-request-match", LDAnswerWithResult(matchedAnswer({"G:B"})));
    release("ld-request-match");
    ASSERT_TRUE(LDRunMainUntil([&] { return second.calls == 1; }));
    EXPECT_EQ(second.code(), 0);
    EXPECT_EQ(second.playerIDs, std::vector<std::string>{"G:B"});
    // The release must not reach the first handler again: its cancel was already its one answer.
    EXPECT_EQ(first.calls, 1);
}

TEST_F(LDMatchmakerTest, CancelEndsTheSearchWithCodeTwoAndCountsOnce) {
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    // Counters keep their value between tests, so only the difference from this reading means
    // anything.
    const auto before = LDUsageCounters::value("match.cancel");
    matchmaker->cancel(); // nothing runs
    EXPECT_EQ(LDUsageCounters::value("match.cancel"), before);

    hold("ld-request-match");
    const auto finds = LDUsageCounters::value("match.findHosted");
    HostedResult result;
    matchmaker->findPlayersForHostedMatchRequestWithCompletionHandler(request(2, 4), result.handler());
    EXPECT_EQ(LDUsageCounters::value("match.findHosted"), finds + 1);
    // The search must have reached the daemon before the cancel. Otherwise it might be dropped
    // unsent, and the two keys expected below would not both appear.
    ASSERT_TRUE(seen(1));
    matchmaker->cancel();
    matchmaker->cancel(); // already cancelled
    ASSERT_TRUE(LDRunMainUntil([&] { return result.calls == 1; }));
    EXPECT_EQ(result.code(), 2);
    EXPECT_FALSE(matchmaker->isMatchingPlayers());
    // Three cancels were called but one counts: the first found nothing running and the last found
    // the search already cancelled.
    EXPECT_EQ(LDUsageCounters::value("match.cancel"), before + 1);
    ASSERT_TRUE(seen(2));
    EXPECT_EQ(keysSeen(), (std::vector<std::string>{"ld-request-match", "ld-cancel-match"}));
    // The held search answers after all: its first answer, the cancel, stands.
    release("ld-request-match");
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(result.calls, 1);
}

TEST_F(LDMatchmakerTest, AnAcceptedInviteCancelsTheSearch) {
    hold("ld-request-match");
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    HostedResult result;
    matchmaker->findPlayersForHostedMatchRequestWithCompletionHandler(request(2, 4), result.handler());
    // The same notification with some other object must be ignored. The short spin that follows
    // gives a wrong reaction time to show.
    SysNotificationCenter::defaultCenter().post(LDAcceptedGameInviteNotification, make<SysObject>());
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_EQ(result.calls, 0) << "only the local player's notice counts";
    SysNotificationCenter::defaultCenter().post(LDAcceptedGameInviteNotification, LDLocalPlayer::localPlayer());
    ASSERT_TRUE(LDRunMainUntil([&] { return result.calls == 1; }));
    EXPECT_EQ(result.code(), 2);
    release("ld-request-match");
}

TEST_F(LDMatchmakerTest, TheRequestIsCopiedAtTheCall) {
    hold("ld-request-match");
    auto game = request(2, 4);
    game->setPlayerGroup(5);
    game->setPlayerAttributes(0x10);
    HostedResult result;
    LDMatchmaker::sharedMatchmaker()->findPlayersForHostedMatchRequestWithCompletionHandler(game, result.handler());
    // These changes come after the call but before the request is seen at the daemon. A search
    // that kept the caller's object could send group 6 and a maximum of 16 instead of 5 and 4.
    game->setPlayerGroup(6);
    game->setMaxPlayers(16);
    game->setAttributesSet(false);
    ASSERT_TRUE(seen(1));
    SysDictionary body = bodyOf(requestsFor("ld-request-match").at(0));
    EXPECT_EQ(body.at("bucket-id"), SysValue(5));
    EXPECT_EQ(body.at("max-peers"), SysValue(4));
    // The attributes 0x10 are sent as text with eight hex digits. Their presence also shows that
    // the later setAttributesSet(false) did not reach the copy.
    EXPECT_EQ(body.at("flags"), SysValue("0x00000010"));
    release("ld-request-match");
    // The handler writes into a local of this test, so the test waits for it before returning.
    ASSERT_TRUE(LDRunMainUntil([&] { return result.calls == 1; }));
}

TEST_F(LDMatchmakerTest, AnswerLogLinesHideTokensTicketsAndPushSecrets) {
    SysDictionary result = matchedAnswer({"G:B"});
    // Secrets sit at different depths of the answer: at the top level, inside an array of pushes
    // and inside an entry's client data. Hiding top-level keys alone would not be enough.
    result["relay-pushes"] = SysArray{
        SysDictionary{{"I", "G:B"}, {"s", "c2Zjq5odkx8yaKZf"}, {"r", "YmluZGluZw=="}, {"P", "cHVzaA=="}, {"c", 2}}};
    (*result["matches"].array())[0].dictionary()->emplace(
        "client-data", SysDictionary{{"push-token", SysData::fromString("secret-push")}});
    answer("ld-request-match", LDAnswerWithResult(result));
    HostedResult found;
    LDMatchmaker::sharedMatchmaker()->findPlayersForHostedMatchRequestWithCompletionHandler(request(2, 4),
                                                                                            found.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return found.calls == 1; }));
    // Without at least one such line the loop below would skip everything and pass.
    ASSERT_TRUE(logContains("response: ")) << "the answer is logged";
    // The session token is looked for in its printed form, since a log line would show the value's
    // description and not its raw bytes.
    const std::string secrets[] = {
        "c2Zjq5odkx8yaKZf", "YmluZGluZw==", "cHVzaA==", SysValue(SysData::fromString("secret-session")).description()};
    for (const auto& line : logLines()) {
        if (line.find("response: ") == std::string::npos)
            continue;
        EXPECT_NE(line.find("<hidden>"), std::string::npos) << line;
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // Hiding the whole answer would satisfy the checks above, so the player identifier must
        // still be readable.
        EXPECT_NE(line.find("G:B"), std::string::npos) << "the rest stays readable: " << line;
    }
}

TEST_F(LDMatchmakerTest, ActivityIsTheAnswersNumber) {
    // The answer depends on the body: 42 when a group is named, otherwise a response that carries
    // no number.
    answer("ld-get-flow-rate", [](const SysDictionary& body) {
        return body.count("bucket-id") ? LDAnswerWithResult(42) : LDResponse::response();
    });
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    std::vector<std::int64_t> activity;
    matchmaker->queryPlayerGroupActivityWithCompletionHandler(
        3, [&](std::int64_t value, const Ref<SysError>&) { activity.push_back(value); });
    // The second query starts only after the first has reported, which fixes the order of both the
    // values and the requests.
    ASSERT_TRUE(LDRunMainUntil([&] { return activity.size() == 1; }));
    matchmaker->queryActivityWithCompletionHandler(
        [&](std::int64_t value, const Ref<SysError>&) { activity.push_back(value); });
    ASSERT_TRUE(LDRunMainUntil([&] { return activity.size() == 2; }));
    // The second value is 0 because an answer without a number is reported as no activity.
    EXPECT_EQ(activity, (std::vector<std::int64_t>{42, 0}));
    auto sent = requestsFor("ld-get-flow-rate");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(bodyOf(sent[0]), (SysDictionary{{"bucket-id", 3}}));
    EXPECT_EQ(bodyOf(sent[1]), SysDictionary{});
}

TEST(LDMatchmakerSettings, ConnectivitySettingsFromTheStoreBag) {
    const SysDictionary full{{"ld-natprobe-main0", "10.0.0.1"},  {"ld-natprobe-main1", "10.0.0.2"},
                             {"ld-natprobe-cohort", "10.0.0.3"}, {"ld-rvx", "10.0.0.4"},
                             {"ld-p2p-ice-timeout", 5},          {"ld-p2p-nat-type-timeout", 6},
                             {"ld-p2p-blob-size-max", 700}};
    // Works on a copy, so full stays complete for the later cases and for the value checks at the
    // end.
    auto without = [&](const char* key) {
        SysDictionary values = full;
        values.erase(key);
        return values;
    };
    // The addresses depend on each other and the options do not. Without main0 no address is set
    // at all. Without cohort the two main ones stay, but the rvx address goes too although the bag
    // has it. A missing timeout drops just its own option.
    const struct {
        SysDictionary bag;
        std::vector<std::string> addresses;
        std::vector<std::string> options;
    } cases[] = {
        {full,
         {LDSNatProbeServerMain0Address, LDSNatProbeServerMain1Address, LDSNatProbeServerCohortAddress,
          LDSRVXServerAddress},
         {LDSICETimeout, LDSNATCheckTimeout, LDSConnectionBlobMaxBytes}},
        {without("ld-natprobe-main0"), {}, {LDSICETimeout, LDSNATCheckTimeout, LDSConnectionBlobMaxBytes}},
        {without("ld-natprobe-cohort"),
         {LDSNatProbeServerMain0Address, LDSNatProbeServerMain1Address},
         {LDSICETimeout, LDSNATCheckTimeout, LDSConnectionBlobMaxBytes}},
        {without("ld-p2p-ice-timeout"),
         {LDSNatProbeServerMain0Address, LDSNatProbeServerMain1Address, LDSNatProbeServerCohortAddress,
          LDSRVXServerAddress},
         {LDSNATCheckTimeout, LDSConnectionBlobMaxBytes}},
    };
    // Only keys are compared, in sorted order, so the dictionary's own order plays no part.
    auto keysOf = [](const SysDictionary& dictionary) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : dictionary)
            keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    for (const auto& c : cases) {
        // Each call must replace the earlier settings. The second case expects no addresses right
        // after the first has set four, so leftovers would show.
        LDMatchmaker::setConnectivitySettings(c.bag);
        auto addresses = c.addresses, options = c.options;
        std::sort(addresses.begin(), addresses.end());
        std::sort(options.begin(), options.end());
        EXPECT_EQ(keysOf(LDSConnectivitySettings::serverAddresses()), addresses);
        EXPECT_EQ(keysOf(LDSConnectivitySettings::clientOptions()), options);
    }
    LDMatchmaker::setConnectivitySettings(full);
    EXPECT_EQ(LDSConnectivitySettings::serverAddresses().at(LDSRVXServerAddress), SysValue("10.0.0.4"));
    EXPECT_EQ(LDSConnectivitySettings::clientOptions().at(LDSConnectionBlobMaxBytes), SysValue(700));
    // The settings are static and outlast the test; an empty bag keeps these addresses from
    // reaching later ones.
    LDMatchmaker::setConnectivitySettings({});
}

} // namespace
} // namespace ludora
