// Relay requests through the service's operations: who may ask, what each side is answered and pushed, and
// where a push goes while the other side has not fetched its match.

#include "ArenetThreePlayers.h"

#include "ludora/host/base/SysBase64.h"

#include <gtest/gtest.h>

#include <thread>

namespace ludora::arenet::test {
namespace {

// Puts Ann and Bob into one match and has them request a relay from the service, comparing what
// the asker is answered with what the other side is pushed. Set-up stops at a deliberate point:
// Bob has his match and its session token, while Ann's search is matched but not yet fetched. A
// push for her is therefore held and comes with her fetched match; once a side has its match,
// pushes arrive on its push connection. Carl is signed in but outside the match, which makes him
// the stranger in the refusal test.
class ArenetRelayOpsTest : public ArenetThreePlayersTest {
protected:
    void SetUp() override {
        ann.device = "ann-phone";
        bob.device = "bob-phone";
        carl.device = "carl-phone";
        ArenetThreePlayersTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before the searches run.
        if (HasFatalFailure())
            return;

        SysDictionary search{{"bucket-id", 0},
                             {"min-peers", 2},
                             {"max-peers", 2},
                             {"client-data", SysDictionary{{"conn-blob", SysData::fromString("blob")}}}};
        auto first = ann.call("ld-request-match", search);
        ASSERT_TRUE(first["waiting"].string());
        // Ann's waiting identifier is kept because it is what she later fetches her match with.
        annSearch = *first["waiting"].string();
        auto second = bob.call("ld-request-match", search);
        ASSERT_TRUE(second.result()["session-token"]);
        token = *second.result()["session-token"]->data();
    }

    // The parameter hides the member of the same name, so a test can pass a false token. The body
    // is complete; the refusal test removes one key to get a partial one.
    static SysDictionary initiate(const SysData& token, const std::string& peer) {
        return {{"session-token", token},
                {"self-nat-ip", SysData::fromString("\x7f\0\0\1")},
                {"self-blob", SysData::fromString("self")},
                {"peer-id", peer},
                {"peer-push-token", SysData::fromString("push")},
                {"peer-nat-type", 0},
                {"peer-nat-ip", SysData::fromString("\x7f\0\0\1")},
                {"peer-blob", SysData::fromString("peer")}};
    }

    // Waits until the service counts the new connection, so that a push sent right afterwards has
    // somewhere to go. The wait ends after 500 rounds of 10 ms, about five seconds; the connection
    // is then returned anyway and the missing push fails the test later.
    std::unique_ptr<ArenetTestPush> pushOf(const ArenetTestDevice& device, std::int64_t account) {
        std::size_t before = service.service().push().connectionCount(account);
        auto push =
            std::make_unique<ArenetTestPush>(service.port(), service.fingerprint(), device.token, device.device);
        for (int i = 0; i < 500 && service.service().push().connectionCount(account) == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return push;
    }

    // Finds the account through the token the device signed in with, holding the database lock for
    // the lookup.
    std::int64_t accountOf(const ArenetTestDevice& device) {
        std::lock_guard guard(service.service().database().lock());
        return ArenetAccounts::redeem(service.service().database(), device.token, 0)->account.id;
    }

    /// The relay push that reached the device's push connection.
    static std::optional<SysDictionary> relayPush(ArenetTestPush& push) {
        // Notices of other kinds are skipped. The five seconds apply to each notice, not to the
        // whole search, and an empty result means that none came in that time.
        while (auto notice = push.next(std::chrono::seconds(5))) {
            SysValue all(*notice);
            if (*all["name"]->string() != "x-ld-relay")
                continue;
            const SysValue& info = *all["userInfo"];
            EXPECT_EQ(*info["bundle-id"]->string(), "org.example.tiles") << "the push names its game for arenad";
            return *info["push"]->dictionary();
        }
        return std::nullopt;
    }

    // Pushes carry binary values as base64 text, while answers carry them as data, so they are
    // decoded before the two are compared.
    static SysData base64(const SysValue& push, const char* key) { return *SysBase64::decode(*push[key]->string()); }

    std::string annSearch;
    SysData token;
};

TEST_F(ArenetRelayOpsTest, BothSidesGetOneRelayAndEachIsPushedItsOwnEnd) {
    // Ann has not fetched her match yet: Bob's push for her waits in her answer.
    auto bobAsked = bob.call("ld-invitation-relay-initiate", initiate(token, annID));
    ASSERT_EQ(bobAsked.status(), 0);
    const SysValue& bobRelay = bobAsked.result();
    for (const char* key : {"relay-type", "relay-connection-id", "relay-transaction-id-alloc", "self-relay-ip",
                            "self-relay-port", "peer-relay-ip", "peer-relay-port", "relay-token-alloc-req"})
        EXPECT_TRUE(bobRelay[key]) << key;
    // The loopback address as four raw bytes; the explicit length keeps the zero bytes in the
    // string.
    EXPECT_EQ(*bobRelay["self-relay-ip"]->data(), SysData::fromString(std::string("\x7f\0\0\1", 4)));

    auto fetched = ann.call("ld-await-match", SysDictionary{{"rid", annSearch}});
    ASSERT_TRUE(fetched.result()["relay-pushes"]);
    // One entry, as Bob has asked once.
    ASSERT_EQ(fetched.result()["relay-pushes"]->array()->size(), 1u);
    SysValue push = (*fetched.result()["relay-pushes"]->array())[0];
    EXPECT_EQ(*push["I"]->string(), bobID);
    EXPECT_EQ(base64(push, "s"), token);
    EXPECT_EQ(push["c"]->int64Value(), 2);
    EXPECT_EQ(base64(push, "k"), *bobRelay["relay-connection-id"]->data());
    EXPECT_EQ(base64(push, "H"), *bobRelay["self-relay-ip"]->data());
    // Both sides describe the same two ends, mirrored. If Bob is answered 5001 for himself and
    // 5002 for his peer, Ann's push has 5001 under "O" and 5002 under "o", and her own answer
    // below must give 5002 as her port.
    EXPECT_EQ(push["O"]->int64Value(), bobRelay["self-relay-port"]->int64Value()) << "the peer's end is bob's";
    EXPECT_EQ(push["o"]->int64Value(), bobRelay["peer-relay-port"]->int64Value());
    EXPECT_NE(base64(push, "r"), *bobRelay["relay-token-alloc-req"]->data()) << "ann gets her own token";

    // Ann asks too, now that both have their matches: the same relay, and Bob's device is pushed.
    auto bobPush = pushOf(bob, accountOf(bob));
    auto annAsked = ann.call("ld-invitation-relay-initiate", initiate(token, bobID));
    ASSERT_EQ(annAsked.status(), 0);
    EXPECT_EQ(*annAsked.result()["relay-connection-id"], *bobRelay["relay-connection-id"]);
    EXPECT_EQ(annAsked.result()["self-relay-port"]->int64Value(), push["o"]->int64Value());
    // Asking does not issue a new token: Ann's answer repeats the one already pushed to her, and
    // Bob's push below repeats the one from his first answer.
    EXPECT_EQ(*annAsked.result()["relay-token-alloc-req"]->data(), base64(push, "r"));
    auto pushed = relayPush(*bobPush);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(*SysValue(*pushed)["I"]->string(), annID);
    EXPECT_EQ(base64(SysValue(*pushed), "r"), *bobRelay["relay-token-alloc-req"]->data());

    // An update tells the other side where this end sends from, and its relay data.
    SysDictionary update{{"session-token", token},
                         {"peer-id", bobID},
                         {"peer-push-token", SysData::fromString("push")},
                         {"relay-connection-id", *bobRelay["relay-connection-id"]->data()},
                         {"self-relay-nat-ip", SysData::fromString(std::string("\x0a\0\0\x07", 4))},
                         {"self-relay-nat-port", 4242},
                         {"self-relay-blob", SysData::fromString("ann's relay data")}};
    ASSERT_EQ(ann.call("ld-invitation-relay-update", update).status(), 0);
    auto updated = relayPush(*bobPush);
    ASSERT_TRUE(updated);
    SysValue change(*updated);
    // The pushes caused by an initiate and by an update differ in this value: 2 in the first one
    // above, 6 here.
    EXPECT_EQ(change["c"]->int64Value(), 6);
    EXPECT_EQ(base64(change, "k"), *bobRelay["relay-connection-id"]->data());
    EXPECT_EQ(base64(change, "L"), SysData::fromString("ann's relay data"));
    EXPECT_EQ(base64(change, "U"), SysData::fromString(std::string("\x0a\0\0\x07", 4)));
    EXPECT_EQ(change["V"]->int64Value(), 4242);
    // Two requests and an update later there is still a single allocation, shared by both sides.
    EXPECT_EQ(service.service().relay().allocationCount(), 1u);
}

TEST_F(ArenetRelayOpsTest, OnlyMembersOfTheMatchMayAskAndOnlyForEachOther) {
    struct Case {
        const char* what;
        ArenetTestDevice* caller;
        SysDictionary body;
        int status;
    };
    // Right in every other respect, so that the missing key alone causes the refusal.
    SysDictionary partial = initiate(token, annID);
    partial.erase("peer-blob");
    // Who may ask is answered with 5053: the caller must belong to the token's match and name the
    // other member, not itself. An incomplete body from a true member gives 5035.
    std::vector<Case> cases = {
        {"a stranger holding the token", &carl, initiate(token, annID), 5053},
        {"a member naming a stranger", &bob, initiate(token, "G:1234"), 5053},
        {"a member naming itself", &bob, initiate(token, bobID), 5053},
        {"another session token", &bob, initiate(SysData::fromString("guessed"), annID), 5053},
        {"a partial body", &bob, partial, 5035},
        {"no body", &bob, {}, 5035},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.caller->call("ld-invitation-relay-initiate", c.body).status(), c.status) << c.what;
    // None of the refused requests may leave a relay allocated.
    EXPECT_EQ(service.service().relay().allocationCount(), 0u);

    // A real relay is set up first, so the refusals below are not due to there being none.
    ASSERT_EQ(bob.call("ld-invitation-relay-initiate", initiate(token, annID)).status(), 0);
    SysDictionary update{
        {"session-token", token}, {"peer-id", annID}, {"relay-connection-id", SysData::fromString("x")}};
    EXPECT_EQ(bob.call("ld-invitation-relay-update", update).status(), 5035) << "a relay it was not given";
    // The same body gets 5035 for Bob but 5053 for Carl, so membership is settled before the rest
    // of the body counts.
    EXPECT_EQ(carl.call("ld-invitation-relay-update", update).status(), 5053);
}

} // namespace
} // namespace ludora::arenet::test
