// Profiles, friends and what each player may see or change.

#include "ArenetThreePlayers.h"

#include "ludora/host/base/SysDigest.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysString.h"

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

class ArenetSocialTest : public ArenetThreePlayersTest {
protected:
    void befriend(ArenetTestDevice& from, ArenetTestDevice& to, const std::string& toID, const std::string& fromID) {
        ASSERT_EQ(from.call("ld-request-friends", SysDictionary{{"player-ids", SysArray{toID}}}).status(), 0);
        ASSERT_EQ(to.call("ld-accept-friend-request", SysDictionary{{"player-id", fromID}}).status(), 0);
    }

    SysArray profiles(ArenetTestDevice& device, SysArray ids, int pieces) {
        auto reply = device.call("ld-get-profile-info",
                                 SysDictionary{{"player-ids", std::move(ids)}, {"profilePieces", pieces}});
        EXPECT_EQ(reply.status(), 0);
        return reply.result().array() ? *reply.result().array() : SysArray();
    }
};

TEST_F(ArenetSocialTest, ProfilesAnswerKnownPlayersAndHideStrangersPrivateFacts) {
    {
        ArenetDatabase& database = service.service().database();
        std::lock_guard guard(database.lock());
        database.prepare("UPDATE accounts SET first_name = 'Robert', last_name = 'Smith' WHERE alias = 'Bob'").run();
    }
    auto records = profiles(ann, {bobID, "G:unknown", bobID, annID}, 7);
    ASSERT_EQ(records.size(), 2u); // the unknown one is left out, the repeated one folds
    const SysValue* bobRecord = nullptr;
    const SysValue* own = nullptr;
    for (const SysValue& record : records)
        (*record["playerID"]->string() == bobID ? bobRecord : own) = &record;
    ASSERT_TRUE(bobRecord && own);
    // A stranger: alias yes, real names, account name and addresses no.
    EXPECT_EQ(*(*bobRecord)["alias"]->string(), "Bob");
    EXPECT_EQ((*bobRecord)["firstName"], nullptr);
    EXPECT_EQ((*bobRecord)["accountName"], nullptr);
    EXPECT_EQ((*bobRecord)["emailAddresses"], nullptr);
    // The player's own record is always whole, whatever the mask.
    EXPECT_EQ(*(*own)["accountName"]->string(), "ann@example.org");
    EXPECT_EQ((*own)["validPieces"]->int64Value(), 31);
    ASSERT_NE((*own)["emailAddresses"], nullptr);
    EXPECT_EQ(*(*(*own)["emailAddresses"]->array())[0]["address"]->string(), "ann@example.org");

    befriend(ann, bob, bobID, annID);
    records = profiles(ann, {bobID}, 7);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(*records[0]["firstName"]->string(), "Robert");
    EXPECT_EQ(records[0]["accountName"], nullptr); // still not a friend's to see
}

TEST_F(ArenetSocialTest, FriendRequestsReachPlayersAliasesAndVerifiedAddressesAndNameTheRest) {
    auto reply = ann.call("ld-request-friends", SysDictionary{{"msg", "hi"},
                                                              {"player-ids", SysArray{bobID}},
                                                              {"aliases", SysArray{"Carl", "Nobody"}},
                                                              {"email-addresses", SysArray{"nobody@example.org"}}});
    ASSERT_EQ(reply.status(), 0);
    EXPECT_EQ(reply.result()["player-id-results"]->array()->at(0)["status"]->int64Value(), 0);
    EXPECT_EQ(reply.result()["alias-results"]->array()->at(0)["status"]->int64Value(), 0);
    EXPECT_EQ(reply.result()["alias-results"]->array()->at(1)["status"]->int64Value(), 5005);
    EXPECT_EQ(reply.result()["email-address-results"]->array()->at(0)["status"]->int64Value(), 5050);
    for (ArenetTestDevice* device : {&bob, &carl}) {
        auto incoming = device->call("ld-get-incoming-friend-requests", SysDictionary());
        ASSERT_EQ(incoming.result().array()->size(), 1u);
        EXPECT_EQ(*incoming.result().array()->at(0)["playerID"]->string(), annID);
        EXPECT_EQ(*incoming.result().array()->at(0)["message"]->string(), "hi");
    }
    // By address: only an address that its account verified.
    reply = ann.call("ld-request-friends", SysDictionary{{"email-addresses", SysArray{"bob@example.org"}}});
    EXPECT_EQ(reply.result()["email-address-results"]->array()->at(0)["status"]->int64Value(), 0);
}

TEST_F(ArenetSocialTest, AcceptAndRemovePushTheFriendListChangeToBothPlayers) {
    ArenetTestPush annPush(service.port(), service.fingerprint(), ann.token);
    ArenetTestPush bobPush(service.port(), service.fingerprint(), bob.token);
    ASSERT_TRUE(annPush.connected() && bobPush.connected());
    ASSERT_EQ(ann.call("ld-request-friends", SysDictionary{{"player-ids", SysArray{bobID}}}).status(), 0);
    // Nobody may accept a request that was never sent.
    EXPECT_NE(carl.call("ld-accept-friend-request", SysDictionary{{"player-id", annID}}).status(), 0);
    ASSERT_EQ(bob.call("ld-accept-friend-request", SysDictionary{{"player-id", annID}}).status(), 0);
    for (ArenetTestPush* push : {&annPush, &bobPush}) {
        auto notice = push->next();
        ASSERT_TRUE(notice);
        EXPECT_EQ(*SysValue(*notice)["name"]->string(), "LDInvalidatedCacheNotificationName");
        EXPECT_EQ(*(*SysValue(*notice)["userInfo"])["LDBagKey"]->string(), "ld-get-friend-player-ids");
    }
    auto friends = ann.call("ld-get-friend-player-ids", SysDictionary());
    EXPECT_EQ(friends.result(), SysValue(SysArray{bobID}));
    EXPECT_EQ(bob.call("ld-get-friend-player-ids", SysDictionary()).result(), SysValue(SysArray{annID}));

    ASSERT_EQ(bob.call("ld-remove-friend", SysDictionary{{"player-id", annID}}).status(), 0);
    EXPECT_TRUE(annPush.next());
    EXPECT_TRUE(bobPush.next());
    EXPECT_EQ(ann.call("ld-get-friend-player-ids", SysDictionary()).result(), SysValue(SysArray()));
    // Carl's push heard nothing of it: notices go only to the players concerned.
    ArenetTestPush carlPush(service.port(), service.fingerprint(), carl.token);
    EXPECT_FALSE(carlPush.next(std::chrono::milliseconds(200)));
}

TEST_F(ArenetSocialTest, OnlyFriendsSeeAPlayersFriendsGamesAndAchievements) {
    befriend(ann, bob, bobID, annID);
    befriend(bob, carl, carlID, bobID);
    // Ann and Carl are strangers; Bob is the friend of both.
    EXPECT_EQ(ann.call("ld-get-friend-player-ids", SysDictionary{{"player-id", bobID}}).status(), 0);
    EXPECT_NE(ann.call("ld-get-friend-player-ids", SysDictionary{{"player-id", carlID}}).status(), 0);
    auto common = ann.call("ld-get-friend-player-ids", SysDictionary{{"player-id", carlID}, {"common-friends", true}});
    EXPECT_EQ(common.result(), SysValue(SysArray{bobID}));
    SysDictionary game{{"bundle-id", "org.example.tiles"}};
    EXPECT_EQ(
        ann.call("ld-get-player-achievements", SysDictionary{{"game", game}, {"friend-player-id", bobID}}).status(), 0);
    EXPECT_NE(
        ann.call("ld-get-player-achievements", SysDictionary{{"game", game}, {"friend-player-id", carlID}}).status(),
        0);
    EXPECT_NE(
        ann.call("ld-get-games-played", SysDictionary{{"games-played", SysArray{game}}, {"friend-player-id", carlID}})
            .status(),
        0);
    auto recommendations = ann.call("ld-get-friend-recommendations", SysDictionary());
    ASSERT_EQ(recommendations.result().array()->size(), 1u);
    EXPECT_EQ(*recommendations.result().array()->at(0)["playerID"]->string(), carlID);
}

TEST_F(ArenetSocialTest, ForgedOrMissingTokensChangeNothing) {
    struct Case {
        const char* name;
        std::string authorization;
    };
    const Case cases[] = {{"no token", ""},
                          {"forged token", "Bearer " + std::string(43, 'A')},
                          {"not a bearer", "Basic " + ann.token},
                          {"token with junk", "Bearer " + ann.token + "x"}};
    auto body = SysPropertyList::dataFromValue(SysDictionary{{"body", SysDictionary{{"player-status", "pwned"}}}},
                                               SysPropertyList::Format::Binary);
    for (const Case& c : cases) {
        ArenetTestDevice intruder(service.port(), service.fingerprint());
        auto reply = intruder.post("/v1/op/ld-set-player-status", std::string(body->view()), c.authorization);
        EXPECT_EQ(reply.httpStatus, 401) << c.name;
        EXPECT_EQ(reply.status(), 5000) << c.name;
    }
    auto own = profiles(ann, {annID}, 1);
    EXPECT_EQ(own[0]["status"], nullptr);
    // A player's operations change only that player's own data.
    ASSERT_EQ(bob.call("ld-set-player-status", SysDictionary{{"player-status", "mine"}}).status(), 0);
    EXPECT_EQ(profiles(ann, {annID}, 1)[0]["status"], nullptr);
    EXPECT_EQ(*profiles(ann, {bobID}, 1)[0]["status"]->string(), "mine");
}

TEST_F(ArenetSocialTest, UnderagePlayersMayNotSetStatusOrPhoto) {
    service.setState("ann@example.org", ArenetAccountState::Underage);
    EXPECT_NE(ann.call("ld-set-player-status", SysDictionary{{"player-status", "hi"}}).status(), 0);
    EXPECT_NE(ann.call("ld-set-profile-image", SysDictionary{{"image-data", noisePicture(8, 8, 1)}}).status(), 0);
    EXPECT_EQ(profiles(ann, {annID}, 1)[0]["photos"], nullptr);
}

TEST_F(ArenetSocialTest, AddingAnAddressNeedsAFreshPasswordAndAFreeAddress) {
    // Ann signed in with her password just now.
    EXPECT_EQ(ann.call("ld-add-email", SysDictionary{{"email", "bob@example.org"}}).status(), 5037);
    EXPECT_EQ(ann.call("ld-add-email", SysDictionary{{"email", "not an address"}}).status(), 5036);
    EXPECT_EQ(ann.call("ld-add-email", SysDictionary{{"email", "ann@new.example.org"}}).status(), 0);
    {
        // An hour later the password must be typed again.
        ArenetDatabase& database = service.service().database();
        std::lock_guard guard(database.lock());
        database.prepare("UPDATE tokens SET password_checked = password_checked - 3600").run();
    }
    auto reply = ann.call("ld-add-email", SysDictionary{{"email", "ann@other.example.org"}});
    EXPECT_EQ(reply.httpStatus, 200); // the token stays good
    EXPECT_EQ(reply.status(), 5000);
    auto check = ann.call(
        "ld-authenticate-user",
        SysDictionary{{"username", "ann@example.org"}, {"password", password}, {"validatePasswordOnly", true}});
    ann.token = *check["token"].string();
    EXPECT_EQ(ann.call("ld-add-email", SysDictionary{{"email", "ann@other.example.org"}}).status(), 0);
}

TEST_F(ArenetSocialTest, ContactsMatchByUpperCaseDigestOfVerifiedAddresses) {
    auto digest = [](const std::string& address) {
        auto bytes = SysDigest::sha1(address.data(), address.size());
        return SysHexString(bytes->data(), bytes->size());
    };
    auto reply =
        ann.call("ld-send-contacts",
                 SysDictionary{{"added-emails", SysArray{digest("bob@example.org"), digest("zed@example.org")}},
                               {"removed-emails", SysArray()},
                               {"persist", true},
                               {"return-player-ids", true},
                               {"emails-hashed", true}});
    EXPECT_EQ(reply.result(), SysValue(SysArray{bobID}));
}

TEST_F(ArenetSocialTest, ContactsSentForRecommendationsAreKeptForTheSenderOnce) {
    auto digest = [](const std::string& address) {
        auto bytes = SysDigest::sha1(address.data(), address.size());
        return SysHexString(bytes->data(), bytes->size());
    };
    auto kept = [&](const std::string& account) {
        ArenetDatabase& database = service.service().database();
        std::lock_guard guard(database.lock());
        auto rows = database.prepare("SELECT count(*) FROM contact_digests WHERE account = "
                                     "(SELECT id FROM accounts WHERE player_id = ?)");
        rows.with(account);
        rows.step();
        return rows.integer(0);
    };
    // As the web screen sends them: duplicates possible, nothing asked back.
    auto reply = ann.call("ld-send-contacts",
                          SysDictionary{{"added-emails", SysArray{digest("zed@example.org"), digest("zed@example.org"),
                                                                  digest("amy@example.org"), "not a digest"}},
                                        {"removed-emails", SysArray()},
                                        {"persist", true},
                                        {"return-player-ids", false},
                                        {"emails-hashed", true}});
    EXPECT_EQ(reply.status(), 0);
    EXPECT_EQ(kept(annID), 2);
    EXPECT_EQ(kept(bobID), 0);
    ann.call("ld-send-contacts", SysDictionary{{"added-emails", SysArray()},
                                               {"removed-emails", SysArray{digest("amy@example.org")}},
                                               {"persist", true}});
    EXPECT_EQ(kept(annID), 1);
}

TEST_F(ArenetSocialTest, RequestsByAddressNeedAVerifiedAddressOfTheSendersOwn) {
    auto check = ann.call(
        "ld-authenticate-user",
        SysDictionary{{"username", "ann@example.org"}, {"password", password}, {"validatePasswordOnly", true}});
    ann.token = *check["token"].string();
    // The new address takes the verified one's place, and no mail verifies it.
    ASSERT_EQ(ann.call("ld-add-email", SysDictionary{{"email", "ann@other.example.org"}}).status(), 0);
    auto reply = ann.call("ld-request-friends",
                          SysDictionary{{"email-addresses", SysArray{"bob@example.org", "nobody@example.org"}},
                                        {"player-ids", SysArray{carlID, ""}}});
    ASSERT_EQ(reply.status(), 0);
    const SysArray& byAddress = *reply.result()["email-address-results"]->array();
    ASSERT_EQ(byAddress.size(), 2u);
    EXPECT_EQ(byAddress[0]["status"]->int64Value(), 5050);
    EXPECT_EQ(byAddress[1]["status"]->int64Value(), 5050);
    const SysArray& byPlayer = *reply.result()["player-id-results"]->array();
    ASSERT_EQ(byPlayer.size(), 2u);
    EXPECT_EQ(byPlayer[0]["status"]->int64Value(), 0);
    EXPECT_EQ(byPlayer[1]["status"]->int64Value(), 5005);
    EXPECT_TRUE(bob.call("ld-get-incoming-friend-requests", SysDictionary()).result().array()->empty());
}

TEST_F(ArenetSocialTest, TheOwnRecordComesWholeWithItsFriendsAndTheFinderItsFourKeys) {
    befriend(ann, bob, bobID, annID);
    auto records = profiles(ann, {annID}, 6);
    ASSERT_EQ(records.size(), 1u);
    const SysValue& own = records[0];
    ASSERT_NE(own["friends"], nullptr);
    EXPECT_EQ(*own["friends"], SysValue(SysArray{bobID}));
    EXPECT_EQ(*own["accountName"]->string(), "ann@example.org");
    ASSERT_NE(own["emailAddresses"], nullptr);
    ASSERT_NE(own["underage"], nullptr);

    auto meta = ann.call("ld-find-friends-meta", SysDictionary());
    ASSERT_EQ(meta.status(), 0);
    EXPECT_EQ(meta.result()["friend-finder-visible"]->int64Value(), 1);
    for (const char* key : {"button-title", "button-usage-help", "section-title"}) {
        ASSERT_NE(meta.result()[key], nullptr) << key;
        EXPECT_FALSE(meta.result()[key]->string()->empty()) << key;
    }
}

} // namespace
} // namespace ludora::arenet::test
