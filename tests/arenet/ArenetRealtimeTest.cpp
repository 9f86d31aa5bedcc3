// Auto-matching and invitations through the service's operations: what each
// side is answered and pushed, and what the service refuses.

#include "ArenetThreePlayers.h"

#include "arenet/ArenetCall.h"

#include "ludora/host/base/SysBase64.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace ludora::arenet::test {
namespace {

// Plays matches and invitations between three players, one of them with two devices, and checks
// both what a call answers and what is pushed to the other side. A test opens push connections
// first, then makes calls, then reads the notices; these are read in order and those passed over
// are gone, so the order of reading has to follow the order of sending. Identifiers and session
// tokens taken from one answer or notice feed the next call, which is how the tests show who may
// act on them. Where the service's own objects are used directly, the database lock is held for
// just that step.
class ArenetRealtimeTest : public ArenetThreePlayersTest {
protected:
    // The device names are set before the base set-up runs, so they are in place for whatever it
    // does with the devices. The tablet signs in after it, under Bob's account, which makes it his
    // second device.
    void SetUp() override {
        ann.device = "ann-phone";
        bob.device = "bob-phone";
        bobTablet.device = "bob-tablet";
        carl.device = "carl-phone";
        ArenetThreePlayersTest::SetUp();
        signIn(bobTablet, "bob@example.org");
    }

    /// A push connection of the device, once the service holds it.
    std::unique_ptr<ArenetTestPush> pushOf(const ArenetTestDevice& device) {
        // The lock is held only for the lookup and released when the lambda returns. The wait
        // further down must not hold it, as the service may need it to take in the new connection.
        auto account = [&] {
            std::lock_guard guard(service.service().database().lock());
            return ArenetAccounts::redeem(service.service().database(), device.token, 0)->account.id;
        }();
        // The count is taken before connecting and then watched for a change, because Bob may
        // already have another device connected. Waiting for a count above zero would return too
        // early for his second one.
        std::size_t before = service.service().push().connectionCount(account);
        auto push =
            std::make_unique<ArenetTestPush>(service.port(), service.fingerprint(), device.token, device.device);
        EXPECT_TRUE(push->connected());
        // Waits at most 500 times 10 milliseconds, five seconds in all, and then returns the
        // connection regardless.
        for (int i = 0; i < 500 && service.service().push().connectionCount(account) == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return push;
    }

    /// The next notice of that name; others on the way are skipped. None when it did not come.
    static std::optional<SysDictionary> noticeNamed(ArenetTestPush& push, const std::string& name) {
        // A notice that is skipped is consumed, so a later call cannot find it. The five seconds
        // start again with each notice; asking for one that should not come therefore costs at
        // least that long.
        while (auto notice = push.next(std::chrono::seconds(5))) {
            SysValue all(*notice);
            if (*all["name"]->string() == name)
                return *all["userInfo"]->dictionary();
        }
        return std::nullopt;
    }

    // Entries in the extra dictionary replace whole top-level entries. Giving client-data, for
    // example, drops the default blob and versions with it; nothing is merged inside.
    static SysDictionary search(int least, int most, SysDictionary extra = {}) {
        SysDictionary body{{"bucket-id", 0},
                           {"min-peers", least},
                           {"max-peers", most},
                           {"client-data", SysDictionary{{"client-data-version", 1},
                                                         {"match-version", 1},
                                                         {"conn-blob", SysData::fromString("blob")},
                                                         {"nat-ip", SysData::fromString("\x7f\0\0\1")}}}};
        for (auto& [key, value] : extra)
            body[key] = value;
        return body;
    }

    /// The device's push token, as the service hands it to others.
    SysData pushTokenOf(const ArenetTestDevice& device) {
        // The lock covers both steps, from the device's sign-in token to the account and from
        // there to the device's note.
        std::lock_guard guard(service.service().database().lock());
        auto account = ArenetAccounts::redeem(service.service().database(), device.token, 0)->account.id;
        return ArenetDevices::note(service.service().database(), account, device.device)->pushToken;
    }

    // Returns the invitation's identifier, or an empty string when the answer has none. The status
    // is expected to be 0, so a call meant to fail in part has to be written out, as one test
    // below does.
    std::string invite(ArenetTestDevice& from, const std::vector<std::string>& players, SysDictionary header = {}) {
        SysArray peers;
        for (const auto& player : players)
            peers.emplace_back(SysDictionary{{"raw-id", player}});
        header.emplace("message", "a game?");
        auto reply = from.call("ld-invitation-initiate",
                               SysDictionary{{"peers", std::move(peers)},
                                             {"blob-type", 1},
                                             {"self-blob", SysData::fromString("ann-blob")},
                                             {"self-nat-ip", SysData::fromString("\x0a\0\0\1")}},
                               header);
        EXPECT_EQ(reply.status(), 0);
        return reply.result()["rid"] ? *reply.result()["rid"]->string() : std::string();
    }

    // It can be built from the service here because base class members exist before those of the
    // derived class.
    ArenetTestDevice bobTablet{service.port(), service.fingerprint()};
};

TEST_F(ArenetRealtimeTest, ASearchWaitsUntilItsMatchFormsAndEachSideLearnsTheOther) {
    auto annPush = pushOf(ann);
    auto first = ann.call("ld-request-match", search(2, 2));
    ASSERT_EQ(first.status(), 0);
    EXPECT_TRUE(first.result().isNull()) << "no match yet";
    // A search without a match is a success with a null result. The identifier to wait on stands
    // beside the result in the reply, not inside it.
    ASSERT_TRUE(first["waiting"].string());
    std::string annSearch = *first["waiting"].string();

    auto second = bob.call("ld-request-match", search(2, 2));
    ASSERT_EQ(second.status(), 0);
    const SysValue& bobAnswer = second.result();
    ASSERT_TRUE(bobAnswer["matches"]) << "the second search is answered at once";
    ASSERT_EQ(bobAnswer["matches"]->array()->size(), 1u);
    const SysValue& annEntry = (*bobAnswer["matches"]->array())[0];
    EXPECT_EQ(*annEntry["player-id"]->string(), annID);
    EXPECT_EQ(annEntry["num-players"]->int64Value(), 1);
    // The service adds what only it knows to each client data.
    EXPECT_EQ(*(*annEntry["client-data"])["push-token"]->data(), pushTokenOf(ann));
    // The blob is plain text that no probe has seen, so the service reports 0.
    EXPECT_EQ((*annEntry["client-data"])["nat-type"]->int64Value(), 0);
    EXPECT_EQ(*(*annEntry["client-data"])["conn-blob"]->data(), SysData::fromString("blob"));

    // The notice carries only the search's identifier here; the match itself has to be fetched
    // with it.
    auto ready = noticeNamed(*annPush, "x-ld-match-ready");
    ASSERT_TRUE(ready);
    EXPECT_EQ(*SysValue(*ready)["rid"]->string(), annSearch);
    // Only the device that searched may fetch the answer.
    EXPECT_NE(bob.call("ld-await-match", SysDictionary{{"rid", annSearch}}).status(), 0);
    auto fetched = ann.call("ld-await-match", SysDictionary{{"rid", annSearch}});
    ASSERT_EQ(fetched.status(), 0);
    // Both sides must hold the same session token, although Bob got it as a direct answer and Ann
    // by a later fetch.
    EXPECT_EQ(*fetched.result()["session-token"], *bobAnswer["session-token"]);
    EXPECT_EQ(*(*fetched.result()["matches"]->array())[0]["player-id"]->string(), bobID);
    // Both searches were made in bucket 0 and still count after they were matched. Bucket 5 has
    // seen none, and leaving the bucket out gives the count of 2 again.
    EXPECT_EQ(ann.call("ld-get-flow-rate", SysDictionary{{"bucket-id", 0}}).result().int64Value(), 2);
    EXPECT_EQ(ann.call("ld-get-flow-rate", SysDictionary{{"bucket-id", 5}}).result().int64Value(), 0);
    EXPECT_EQ(ann.call("ld-get-flow-rate").result().int64Value(), 2);
}

TEST_F(ArenetRealtimeTest, ACancelledSearchMeetsNobodyAndMalformedSearchesAreRefused) {
    ASSERT_EQ(ann.call("ld-cancel-match").status(), 0) << "nothing to cancel is fine";
    auto first = ann.call("ld-request-match", search(2, 2));
    ASSERT_TRUE(first["waiting"].string());
    ASSERT_EQ(ann.call("ld-cancel-match").status(), 0);
    // Bob's search would complete a pair if Ann's were still waiting; a null result shows that it
    // was removed. Her old identifier must then be of no use either.
    auto second = bob.call("ld-request-match", search(2, 2));
    EXPECT_TRUE(second.result().isNull());
    EXPECT_NE(ann.call("ld-await-match", SysDictionary{{"rid", *first["waiting"].string()}}).status(), 0);

    // Each row changes one thing in a search that would otherwise be accepted, so a refusal can be
    // put down to that one rule. The rows on player counts break different rules: 1 is below the
    // least of two, 3 is above its own maximum of 2, and 5 is more than peer-to-peer allows.
    const std::pair<const char*, SysDictionary> refused[] = {
        {"fewer than two", search(1, 2)},
        {"minimum above maximum", search(3, 2)},
        {"too many for peer-to-peer", search(2, 5)},
        {"flags that are no mask", search(2, 2, {{"flags", "0xnothex"}})},
        {"more players than the maximum", search(2, 2, {{"num-players", 3}})},
        {"connection data too large",
         search(2, 2, {{"client-data", SysDictionary{{"conn-blob", SysData(std::vector<std::uint8_t>(5000))}}}})},
        {"client data of the wrong kind", search(2, 2, {{"client-data", "text"}})},
    };
    // Carl has no search waiting, and none of these may leave one behind, as they have to be
    // refused outright.
    for (const auto& [name, body] : refused)
        EXPECT_EQ(carl.call("ld-request-match", body).status(), ArenetStatus::InvalidParameter) << name;
}

TEST_F(ArenetRealtimeTest, AnInvitationAcceptedOutsideTheGameReachesBothSidesWithTheirKeys) {
    auto annPush = pushOf(ann);
    auto bobPush = pushOf(bob);
    std::string inviteID = invite(ann, {bobID});
    ASSERT_FALSE(inviteID.empty());
    auto prompt = noticeNamed(*bobPush, "x-ld-invitation");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(*SysValue(*prompt)["invite-id"]->string(), inviteID);
    // The invitation can be found by asking as well as by push, so a device that missed the notice
    // still learns of it. Carl's empty list shows that it is kept for the invited player alone.
    auto listed = bob.call("ld-get-pending-invitations").result();
    ASSERT_EQ(listed.array()->size(), 1u);
    EXPECT_EQ(*(*listed.array())[0]["alias"]->string(), "Ann");
    EXPECT_EQ(*(*listed.array())[0]["message"]->string(), "a game?");
    EXPECT_TRUE(carl.call("ld-get-pending-invitations").result().array()->empty());

    // A device of another player cannot answer for Bob.
    EXPECT_NE(carl.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", true}}).status(), 0);
    ASSERT_EQ(bob.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", true}}).status(), 0);
    auto accepted = noticeNamed(*bobPush, "LDAcceptedGameInvite");
    ASSERT_TRUE(accepted);
    // The keys are gathered into a set and compared as a whole, so an extra key fails the test
    // just as a missing one does.
    std::set<std::string> keys;
    for (const auto& [key, value] : *accepted)
        keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"x-ld-bundle-id", "invite-id", "message", "originatorPlayer", "peer-id",
                                           "server-based", "session-token", "peer-blob", "peer-nat-ip",
                                           "peer-push-token", "peer-nat-type", "invite-version"}));
    SysValue invite(*accepted);
    EXPECT_EQ(*invite["x-ld-bundle-id"]->string(), "org.example.tiles");
    EXPECT_EQ(invite["invite-version"]->int64Value(), 1);
    EXPECT_EQ(*invite["peer-id"]->string(), annID);
    EXPECT_EQ(*invite["peer-blob"]->data(), SysData::fromString("ann-blob"));
    // Bob is given Ann's push token and connection data with the invite, so the game needs no
    // further call to learn how to reach her.
    EXPECT_EQ(*invite["peer-push-token"]->data(), pushTokenOf(ann));
    EXPECT_EQ(*(*invite["originatorPlayer"])["alias"]->string(), "Ann");

    // The stored invite is fetched once, on that device only.
    EXPECT_TRUE(bobTablet.call("ld-get-accepted-invite").result().isNull());
    auto stored = bob.call("ld-get-accepted-invite");
    ASSERT_EQ(stored.status(), 0);
    EXPECT_EQ(*stored.result()["session-token"], *invite["session-token"]);
    // An invite already taken is not an error: the status stays 0 and the result is null, the same
    // as when there was none.
    auto again = bob.call("ld-get-accepted-invite");
    EXPECT_EQ(again.status(), 0);
    EXPECT_TRUE(again.result().isNull());

    // The game accepts: the inviter learns of it with the invitee's side.
    SysDictionary acceptance{{"session-token", *invite["session-token"]},
                             {"self-blob", SysData::fromString("bob-blob")},
                             {"self-nat-ip", SysData::fromString("\x0a\0\0\2")}};
    // Carl sends the right session token and is still refused. Holding the token is not enough;
    // the caller must be one of the invited.
    EXPECT_NE(carl.call("ld-invitation-accept", acceptance).status(), 0) << "not invited";
    // The version goes in as a header of the call and comes out again in the notice to the
    // inviter, as checked below.
    auto answer = bob.call("ld-invitation-accept", acceptance, SysDictionary{{"invite-version", 1}});
    ASSERT_EQ(answer.status(), 0);
    ASSERT_TRUE(answer.result()["self-ticket"]);
    auto joined = noticeNamed(*annPush, "LDInviteeAcceptedGameInvite");
    ASSERT_TRUE(joined);
    SysValue notice(*joined);
    EXPECT_EQ(*notice["I"]->string(), bobID);
    // The invitee's push token travels twice in this notice: here as base64 text, and further down
    // as raw data under its long name.
    EXPECT_EQ(*notice["P"]->string(), SysBase64::encode(pushTokenOf(bob)));
    EXPECT_EQ(*notice["session-token"], *invite["session-token"]);
    EXPECT_EQ(notice["invite-version"]->int64Value(), 1);
    // The ticket pushed to Ann is the one Bob was given in his answer, so both sides end up with
    // the same.
    EXPECT_EQ(*notice["rvx-ticket"], *answer.result()["self-ticket"]);
    EXPECT_EQ(*notice["peer-blob"]->data(), SysData::fromString("bob-blob"));
    EXPECT_EQ(*notice["peer-push-token"]->data(), pushTokenOf(bob));
    EXPECT_TRUE(notice["peer-nat-type"] && notice["peer-nat-ip"]);
    EXPECT_EQ(*ann.call("ld-get-invite-session-token").result().data(), *invite["session-token"]->data());
}

TEST_F(ArenetRealtimeTest, DeclinesWithdrawalsAndUnreachablePlayers) {
    auto annPush = pushOf(ann);
    auto bobPush = pushOf(bob);
    auto tabletPush = pushOf(bobTablet);
    // Bob has two devices, Carl one; a player without an account cannot be reached.
    SysArray peers{SysDictionary{{"raw-id", bobID}}, SysDictionary{{"raw-id", "G:nobody"}}};
    // The list mixes a player who can be reached with one who has no account. The invitation must
    // go out to the first in spite of the second.
    auto initiated =
        ann.call("ld-invitation-initiate", SysDictionary{{"peers", peers},
                                                         {"self-blob", SysData()},
                                                         {"self-nat-ip", SysData::fromString(std::string(4, '\0'))}});
    EXPECT_EQ(initiated.status(), ArenetStatus::Internal) << "the result stands beside the error";
    const SysArray& results = *initiated.result()["peers"]->array();
    // Results are per device, not per player: two for Bob and one for the unknown player make
    // three, in the order of the request.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0]["status"]->int64Value(), 0);
    EXPECT_EQ(results[1]["status"]->int64Value(), 0);
    EXPECT_NE(results[2]["status"]->int64Value(), 0);
    std::string inviteID = *initiated.result()["rid"]->string();

    // A device that cannot take part does not decline for the player until every device has said so.
    ASSERT_EQ(
        bobTablet.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", false}, {"reason", 2}})
            .status(),
        0);
    // The phone is the last of Bob's devices to answer, so his decline is complete only now. The
    // notice has to name the reason 2 and carry the phone's push token, not the tablet's.
    ASSERT_EQ(bob.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", false}, {"reason", 2}})
                  .status(),
              0);
    auto declined = noticeNamed(*annPush, "LDInviteeDeclinedGameInvite");
    ASSERT_TRUE(declined);
    SysValue decline(*declined);
    EXPECT_EQ(decline["y"]->int64Value(), 2);
    EXPECT_EQ(*decline["I"]->string(), bobID);
    EXPECT_EQ(*decline["P"]->string(), SysBase64::encode(pushTokenOf(bob))) << "the last device to answer";
    EXPECT_EQ(*decline["x-ld-bundle-id"]->string(), "org.example.tiles");

    // A withdrawal reaches the listed player's devices and drops what they stored.
    std::string second = invite(ann, {bobID, carlID});
    ASSERT_EQ(bob.call("ld-answer-invitation", SysDictionary{{"invite-id", second}, {"accept", true}}).status(), 0);
    // Only Bob is listed, though the invitation also went to Carl. The rest of it must stay as it
    // is.
    ASSERT_EQ(ann.call("ld-invitation-cancel", SysDictionary{{"peers", SysArray{bobID}}, {"reason", 0}}).status(), 0);
    // Bob accepted on his phone, but the withdrawal goes to the tablet as well, since both were
    // invited. The notice is compared as a whole: it holds the invitation's identifier and nothing
    // else.
    for (ArenetTestPush* push : {bobPush.get(), tabletPush.get()}) {
        auto withdrawn = noticeNamed(*push, "LDInviterCancelledGameInvite");
        ASSERT_TRUE(withdrawn);
        EXPECT_EQ(*withdrawn, (SysDictionary{{"invite-id", second}}));
    }
    // His acceptance had stored an invite to be fetched. The withdrawal has to clear it, or the
    // game would later start from an invitation that no longer stands.
    EXPECT_TRUE(bob.call("ld-get-accepted-invite").result().isNull());
    EXPECT_TRUE(bob.call("ld-get-pending-invitations").result().array()->empty());
    EXPECT_EQ(carl.call("ld-get-pending-invitations").result().array()->size(), 1u) << "not listed: still invited";
    // Once the game starts, the invitation is over.
    ASSERT_TRUE(ann.call("ld-get-invite-session-token").result().data());
    // This call has no body, so no player is listed; the header alone ends the invitation.
    // Afterwards its session token can no longer be fetched.
    ASSERT_EQ(ann.call("ld-invitation-cancel", {}, SysDictionary{{"cancel", true}}).status(), 0);
    EXPECT_TRUE(ann.call("ld-get-invite-session-token").result().isNull());
}

TEST_F(ArenetRealtimeTest, AnInvitationLeftUnansweredIsDeclinedOnceForThePlayer) {
    auto annPush = pushOf(ann);
    std::string inviteID = invite(ann, {bobID, carlID});
    // Carl gives no reason, and the inviter is told 1. As he has a single device, one answer
    // settles it for him.
    ASSERT_EQ(carl.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", false}}).status(), 0);
    auto carlDeclined = noticeNamed(*annPush, "LDInviteeDeclinedGameInvite");
    ASSERT_TRUE(carlDeclined);
    EXPECT_EQ(SysValue(*carlDeclined)["y"]->int64Value(), 1);
    {
        // The service's invitations are called directly here, so the test must hold the database
        // lock itself. The block ends before the next network call, which could not be served
        // while the lock is held.
        std::lock_guard guard(service.service().database().lock());
        auto& invitations = service.service().invitations();
        // The time is passed in, so nothing has to be waited for. Ten seconds from now is too
        // early; that plus the allowed time lies past the limit.
        double soon = SysDate::now().secondsSince1970 + 10;
        EXPECT_EQ(invitations.expireUnanswered(service.service(), soon), 0u) << "not yet";
        double later = soon + ArenetInvitations::UnansweredSeconds;
        // The count is of devices, two for Bob. Carl's is not among them because he has already
        // answered, and a second run at the same time finds nothing left to expire.
        EXPECT_EQ(invitations.expireUnanswered(service.service(), later), 2u) << "both of Bob's devices";
        EXPECT_EQ(invitations.expireUnanswered(service.service(), later), 0u);
    }
    auto unanswered = noticeNamed(*annPush, "LDInviteeDeclinedGameInvite");
    ASSERT_TRUE(unanswered);
    // Silence has a reason of its own: 3 here, against 1 for Carl's plain refusal.
    EXPECT_EQ(SysValue(*unanswered)["y"]->int64Value(), 3);
    EXPECT_EQ(*SysValue(*unanswered)["I"]->string(), bobID);
    EXPECT_FALSE(noticeNamed(*annPush, "LDInviteeDeclinedGameInvite")) << "once for the player, none for Carl";
    EXPECT_TRUE(bob.call("ld-get-pending-invitations").result().array()->empty());
    // Once the time has run out, a late acceptance must be refused, because the inviter has
    // already been told that Bob declined.
    EXPECT_NE(bob.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", true}}).status(), 0);
}

TEST_F(ArenetRealtimeTest, TokensActOnlyForThoseWhoTakePart) {
    // Carl's connection is opened before anything happens, so the check at the end covers the
    // whole test.
    auto carlPush = pushOf(carl);
    std::string inviteID = invite(ann, {bobID});
    ASSERT_EQ(bob.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", true}}).status(), 0);
    SysValue stored = bob.call("ld-get-accepted-invite").result();
    SysData token = *stored["session-token"]->data();
    // Names one device by player and push token, here Bob's tablet.
    SysArray bobDevice{SysDictionary{{"id", bobID}, {"push-token", pushTokenOf(bobTablet)}}};
    // Carl holds no part in it, so neither withdraws nor re-invites with its token.
    EXPECT_NE(carl.call("ld-target-cancel-invitation", SysDictionary{{"session-token", token}, {"peers", bobDevice}})
                  .status(),
              0);
    // The peer is Ann, who began the original invitation, so the roles are turned round: Bob is
    // now the one who invites, with new connection data.
    SysDictionary reconnect{{"session-token", token},
                            {"reason", 2},
                            {"peers", SysArray{SysDictionary{{"id", annID}, {"push-token", pushTokenOf(ann)}}}},
                            {"client-data", SysDictionary{{"B", SysData::fromString("bob-again")},
                                                          {"A", SysData::fromString("\x0a\0\0\2")}}}};
    EXPECT_NE(carl.call("ld-reconnect-send", reconnect).status(), 0);
    // Bob, who took part, invites Ann back under the same token; she accepts outside the game.
    auto annPush = pushOf(ann);
    ASSERT_EQ(bob.call("ld-reconnect-send", reconnect).status(), 0);
    auto prompt = noticeNamed(*annPush, "x-ld-invitation");
    ASSERT_TRUE(prompt);
    // Inviting again makes an invitation with its own identifier, and it is answered like a first
    // one. The session token, compared below, stays the old one, so both players return to the
    // same session.
    std::string again = *SysValue(*prompt)["invite-id"]->string();
    ASSERT_EQ(ann.call("ld-answer-invitation", SysDictionary{{"invite-id", again}, {"accept", true}}).status(), 0);
    SysValue reinvite = ann.call("ld-get-accepted-invite").result();
    EXPECT_EQ(*reinvite["session-token"]->data(), token);
    EXPECT_EQ(*reinvite["peer-blob"]->data(), SysData::fromString("bob-again"));
    EXPECT_EQ(reinvite["invite-version"]->int64Value(), 1);
    // A short wait is enough, since the notice to Ann has long arrived by now and one sent to Carl
    // with it would be here too.
    EXPECT_FALSE(carlPush->next(std::chrono::milliseconds(100))) << "Carl hears nothing of it";
}

TEST_F(ArenetRealtimeTest, HostedSearchesGiveIdentifiersAndCountTheInviteesWhoAccepted) {
    // Three hosted searchers learn the other two, by identifier only.
    SysDictionary three{{"bucket-id", 4}, {"min-peers", 3}, {"max-peers", 3}, {"server-based", 1}};
    ASSERT_TRUE(bob.call("ld-request-match", three)["waiting"].string());
    ASSERT_TRUE(carl.call("ld-request-match", three)["waiting"].string());
    // Bob and Carl already wait in the same bucket, so Ann is the third of three and gets the
    // match in her answer.
    auto last = ann.call("ld-request-match", three);
    ASSERT_TRUE(last.result()["matches"]);
    const SysArray& others = *last.result()["matches"]->array();
    ASSERT_EQ(others.size(), 2u);
    // The order of the entries is left open: each may be either of the other two. Neither carries
    // client data, as hosted players do not connect to each other through it.
    for (const SysValue& entry : others) {
        EXPECT_TRUE(*entry["player-id"]->string() == bobID || *entry["player-id"]->string() == carlID);
        EXPECT_FALSE(entry["client-data"]);
    }

    // A host counts the players who accepted its hosted invitation.
    std::string inviteID = invite(ann, {bobID, carlID}, SysDictionary{{"hosted", true}});
    ASSERT_EQ(bob.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", true}}).status(), 0);
    SysDictionary hosted{{"bucket-id", 0}, {"min-peers", 3}, {"max-peers", 3}, {"server-based", 1}};
    // The host counts as one and Bob, who accepted, as another: two of the three needed, so the
    // search waits.
    auto waiting = ann.call("ld-request-match", hosted);
    ASSERT_EQ(waiting.status(), 0);
    EXPECT_TRUE(waiting["waiting"].string()) << "the host and one invitee are two of three";
    ASSERT_EQ(carl.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", true}}).status(), 0);
    // The same search again, after Carl's acceptance: one host and two invitees make three. The
    // match is complete with an empty list of players, because nobody was found beyond those
    // already invited.
    auto full = ann.call("ld-request-match", hosted);
    ASSERT_EQ(full.status(), 0);
    ASSERT_TRUE(full.result()["matches"]) << "three now, with nobody new";
    EXPECT_TRUE(full.result()["matches"]->array()->empty());
}

TEST_F(ArenetRealtimeTest, PlayersToInviteAreKeptUntilTheGameTakesThem) {
    auto tabletPush = pushOf(bobTablet);
    EXPECT_TRUE(bob.call("ld-get-players-to-invite").result().isNull());
    // A list with a player who has no account is refused.
    EXPECT_NE(bob.call("ld-set-players-to-invite",
                       SysDictionary{{"bundle-id", "org.example.tiles"}, {"playersToInvite", SysArray{"G:nobody"}}})
                  .status(),
              0);
    // Bob's phone stores the list, while the notices are read on his tablet: other devices of the
    // player hear of it too.
    ASSERT_EQ(bob.call("ld-set-players-to-invite",
                       SysDictionary{{"bundle-id", "org.example.tiles"}, {"playersToInvite", SysArray{annID, carlID}}})
                  .status(),
              0);
    auto notice = noticeNamed(*tabletPush, "LDPlayersToInviteNotification");
    ASSERT_TRUE(notice);
    // The notice names the game and nothing more. The players themselves have to be fetched.
    EXPECT_EQ(*notice, (SysDictionary{{"x-ld-bundle-id", "org.example.tiles"}}));
    // A turn-based game hears of them as a turn event notice with no event queued.
    auto turnNotice = noticeNamed(*tabletPush, "LDAcceptedTurnBasedGameEvent");
    ASSERT_TRUE(turnNotice);
    EXPECT_EQ(*turnNotice, (SysDictionary{{"x-ld-bundle-id", "org.example.tiles"}}));
    EXPECT_TRUE(bob.call("ld-get-accepted-turnbased-event").result().isNull());
    // A sign-in of the game announces them again, both ways.
    ASSERT_EQ(bobTablet.signIn("bob@example.org", password).status(), 0);
    // The two notices are read in the order they are sent. Asked for the other way round, the
    // first would be skipped and lost.
    EXPECT_TRUE(noticeNamed(*tabletPush, "LDPlayersToInviteNotification"));
    EXPECT_TRUE(noticeNamed(*tabletPush, "LDAcceptedTurnBasedGameEvent"));
    // The list was stored from the phone and is taken by the tablet, in the order it was given. It
    // belongs to the player and not to one device, so the phone finds nothing afterwards.
    auto taken = bobTablet.call("ld-get-players-to-invite").result();
    ASSERT_TRUE(taken.array());
    EXPECT_EQ(*taken.array(), (SysArray{annID, carlID}));
    EXPECT_TRUE(bob.call("ld-get-players-to-invite").result().isNull()) << "a fetch consumes";
}

} // namespace
} // namespace ludora::arenet::test
