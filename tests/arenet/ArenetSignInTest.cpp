// Sign-in, tokens and account states, over HTTPS against a service on loopback.

#include "ArenetTestService.h"

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

// Signs devices in against a service that knows one game and one account, and checks both the HTTP
// status and the status inside the reply, which need not agree. A device keeps the token of its
// last successful sign-in and shows it in later calls, so the order of calls on one device
// matters. Tests that need a caller without a token, or with an older one, make a second device
// for it. The fixture is built anew for each test, so changed account states and failed attempts
// do not carry over.
class ArenetSignInTest : public testing::Test {
protected:
    void SetUp() override {
        service.loadGame(tilesGameJSON());
        playerID = service.addAccount("ann@example.org", "right horse", "Ann");
    }

    ArenetTestService service;
    // Needs the service's port and fingerprint, so it must stay declared after the service.
    ArenetTestDevice device{service.port(), service.fingerprint()};
    std::string playerID;
};

TEST_F(ArenetSignInTest, PasswordSignInAnswersPlayerGameLimitsAndAToken) {
    auto reply = device.signIn("ann@example.org", "right horse");
    ASSERT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.status(), 0);
    ASSERT_FALSE(device.token.empty());
    EXPECT_EQ(*reply.result()["playerID"]->string(), playerID);
    EXPECT_EQ(*reply.result()["alias"]->string(), "Ann");
    EXPECT_EQ(*reply.result()["accountName"]->string(), "ann@example.org");
    EXPECT_EQ(reply.result()["validPieces"]->int64Value(), 31);
    // A player without friends gets an empty list, not a missing one; the check for null comes
    // first because the next line dereferences it.
    ASSERT_NE(reply.result()["friends"], nullptr);
    EXPECT_TRUE(reply.result()["friends"]->array()->empty());
    EXPECT_EQ(*reply["accountName"].string(), "ann@example.org");
    const SysValue& game = reply["game"];
    EXPECT_EQ(*game["bundleIdentifier"]->string(), "org.example.tiles");
    EXPECT_EQ(*game["bundleVersion"]->string(), "1.0");
    EXPECT_EQ(*game["defaultCategory"]->string(), "classic");
    EXPECT_TRUE(game["hasAggregateLeaderboard"]->boolValue());
    // These totals follow from the game that tilesGameJSON() describes, so a change there has to
    // be matched here.
    EXPECT_EQ(game["numberOfCategories"]->int64Value(), 3);
    EXPECT_EQ(game["numberOfAchievements"]->int64Value(), 3);
    EXPECT_EQ(game["maxAchievementPoints"]->int64Value(), 85);
    EXPECT_TRUE(game["valid"]->boolValue());
    EXPECT_EQ(reply["limits"]["maxPlayersP2P"]->int64Value(), 4);
    EXPECT_EQ(reply["limits"]["maxPlayersHosted"]->int64Value(), 16);
    EXPECT_EQ(reply["limits"]["maxPlayersTurnBased"]->int64Value(), 16);
    EXPECT_FALSE(reply["sandboxed"].boolValue());
}

TEST_F(ArenetSignInTest, SilentSignInWithTheTokenAnswersTheSamePlayerWithoutANewToken) {
    device.signIn("ann@example.org", "right horse");
    auto reply = device.call("ld-authenticate-user");
    EXPECT_EQ(reply.status(), 0);
    EXPECT_EQ(*reply.result()["playerID"]->string(), playerID);
    // No token in the reply means that the device goes on using the one it has. A caller must not
    // take the null for a sign-out.
    EXPECT_TRUE(reply["token"].isNull());
}

TEST_F(ArenetSignInTest, RefusalsCarryTheirStatus) {
    struct Case {
        const char* name;
        const char* password;
        int httpStatus;
        int status;
    };
    // A wrong password and an unknown name get the same answer, so a reply does not tell whether
    // an account exists. Two of the cases count against Ann's name, as case is ignored. The test
    // after this one shows a name being held back after three wrong passwords, so further cases
    // for her could change the expected HTTP status.
    const Case cases[] = {
        {"ann@example.org", "wrong horse", 200, 5011}, // maps to invalid credentials
        {"nobody@example.org", "right horse", 200, 5011},
        {"ANN@example.org", "wrong horse", 200, 5011}, // names compare without case
    };
    for (const Case& c : cases) {
        auto reply = device.signIn(c.name, c.password);
        EXPECT_EQ(reply.httpStatus, c.httpStatus) << c.name;
        EXPECT_EQ(reply.status(), c.status) << c.name;
        EXPECT_TRUE(device.token.empty());
        EXPECT_EQ(reply["limits"]["maxPlayersP2P"]->int64Value(), 4); // on refusals too
    }
    // No account and no token: not signed in.
    auto silent = device.call("ld-authenticate-user");
    // A missing sign-in is refused at the HTTP level as well, unlike wrong credentials, which come
    // back with HTTP 200 and the refusal in the body alone.
    EXPECT_EQ(silent.httpStatus, 401);
    EXPECT_EQ(silent.status(), 5000);
}

TEST_F(ArenetSignInTest, RepeatedWrongPasswordsSlowTheNameDown) {
    // All three wrong guesses are still answered as plain refusals; the limit shows from the
    // fourth attempt on.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(device.signIn("ann@example.org", "guess").status(), 5011);
    // Even the right password waits now, so guessing cannot go on at full speed.
    auto reply = device.signIn("ann@example.org", "right horse");
    // The HTTP status tells a caller to wait, which differs from the 200 with status 5011 that a
    // wrong password gets. No token is given, although the password is right.
    EXPECT_EQ(reply.httpStatus, 429);
    EXPECT_NE(reply.status(), 0);
    EXPECT_TRUE(device.token.empty());
    // Another name is not slowed down.
    service.addAccount("bob@example.org", "pw", "Bob");
    EXPECT_EQ(device.signIn("bob@example.org", "pw").status(), 0);
}

TEST_F(ArenetSignInTest, AnUnknownGameSignsInWithStatus5010AndAnInvalidGame) {
    ArenetTestDevice other(service.port(), service.fingerprint(), "org.example.unknown");
    auto reply = other.signIn("ann@example.org", "right horse");
    // The status is not 0, yet the reply still describes the game: it names the identifier the
    // caller sent and marks it as not valid. A caller that names no game gets status 0 and no game
    // entry at all.
    EXPECT_EQ(reply.status(), 5010);
    EXPECT_FALSE(reply["game"]["valid"]->boolValue());
    EXPECT_EQ(*reply["game"]["bundleIdentifier"]->string(), "org.example.unknown");
    // A caller that names no game signs in without one.
    ArenetTestDevice tool(service.port(), service.fingerprint(), "");
    auto plain = tool.signIn("ann@example.org", "right horse");
    EXPECT_EQ(plain.status(), 0);
    EXPECT_TRUE(plain["game"].isNull());
    EXPECT_FALSE(tool.token.empty());
}

TEST_F(ArenetSignInTest, AccountStatesRefuseSignInAndOperationsWithTheirStatus) {
    struct Case {
        ArenetAccountState state;
        int status;
    };
    const Case cases[] = {{ArenetAccountState::Authorize, 5029},
                          {ArenetAccountState::Disabled, 5046},
                          {ArenetAccountState::ChangePassword, 5047},
                          {ArenetAccountState::Blocked, 5048}};
    // Signed in while the account is still in order, so this device holds a token from before the
    // changes and can show below that an existing token is refused as well.
    device.signIn("ann@example.org", "right horse");
    for (const Case& c : cases) {
        service.setState("ann@example.org", c.state);
        // A new device for each state, so that an empty token afterwards comes from this refusal
        // and not from an earlier one.
        ArenetTestDevice fresh(service.port(), service.fingerprint());
        auto reply = fresh.signIn("ann@example.org", "right horse");
        EXPECT_EQ(reply.status(), c.status);
        EXPECT_TRUE(fresh.token.empty());
        // The two states that a page clears name the account; only the authorise page gets a token.
        bool named = c.status == 5029 || c.status == 5047;
        EXPECT_EQ(reply["playerID"].string() != nullptr, named) << c.status;
        EXPECT_EQ(reply["accountName"].string() != nullptr, named) << c.status;
        EXPECT_EQ(reply["pendingToken"].string() != nullptr, c.status == 5029) << c.status;
        ASSERT_NE(reply["alertDictionary"]["title"], nullptr);
        EXPECT_NE(reply["alertDictionary"]["button"], nullptr);
        // The device that held the account before is refused too.
        EXPECT_EQ(device.call("ld-authenticate-user").status(), c.status);
        EXPECT_EQ(device.call("ld-get-friend-player-ids", SysDictionary()).status(), c.status);
    }
    // Underage is a mark on the account and not a refusal. The token from before the loop works
    // again here, so the four refusing states held it back without revoking it.
    service.setState("ann@example.org", ArenetAccountState::Underage);
    auto reply = device.call("ld-authenticate-user");
    EXPECT_EQ(reply.status(), 0);
    EXPECT_TRUE(reply.result()["underage"]->boolValue());
}

TEST_F(ArenetSignInTest, SignOutRevokesTheToken) {
    device.signIn("ann@example.org", "right horse");
    std::string token = device.token;
    EXPECT_EQ(device.call("ld-logout-user").status(), 0);
    auto reply = device.call("ld-get-profile-info", SysDictionary{{"player-ids", SysArray{playerID}}});
    // The same pair of answers that a device without any token gets, so a caller handles both
    // cases alike.
    EXPECT_EQ(reply.httpStatus, 401);
    EXPECT_EQ(reply.status(), 5000);
}

TEST_F(ArenetSignInTest, ANewPasswordSignInReplacesTheDevicesEarlierToken) {
    device.signIn("ann@example.org", "right horse");
    // Copied before the second sign-in, which overwrites the device's token.
    std::string first = device.token;
    device.signIn("ann@example.org", "right horse");
    ASSERT_NE(device.token, first);
    ArenetTestDevice stale(service.port(), service.fingerprint());
    // Plays the same device still holding its earlier token, which the newer sign-in has ended.
    stale.token = first;
    EXPECT_EQ(stale.call("ld-authenticate-user").httpStatus, 401);
}

TEST_F(ArenetSignInTest, PasswordCheckGivesAFreshTokenAndChangesNothingElse) {
    service.addAccount("bob@example.org", "bob's", "Bob");
    device.signIn("ann@example.org", "right horse");
    // The same operation as a sign-in, but the flag asks for the password check alone. The calling
    // device is a parameter, because the answer depends on whether it shows a token.
    auto check = [&](ArenetTestDevice& from, const char* name, const char* password) {
        return from.call("ld-authenticate-user",
                         SysDictionary{{"username", name}, {"password", password}, {"validatePasswordOnly", true}});
    };
    // arenad sends a password check without its token.
    ArenetTestDevice tokenless(service.port(), service.fingerprint());
    auto own = check(tokenless, "ann@example.org", "right horse");
    EXPECT_EQ(own.status(), 0);
    // The caller gets a token but neither player nor game, which a full sign-in would have sent.
    ASSERT_NE(own["token"].string(), nullptr);
    EXPECT_TRUE(own.result().isNull());
    EXPECT_TRUE(own["game"].isNull());
    EXPECT_EQ(check(tokenless, "ann@example.org", "wrong").status(), 5011);
    // A device that shows its token may check only its own account.
    EXPECT_EQ(check(device, "bob@example.org", "bob's").status(), 5011);
    tokenless.token = *own["token"].string();
    EXPECT_EQ(tokenless.call("ld-authenticate-user").status(), 0);
    // Both tokens work side by side: unlike a new sign-in on the same device, a password check
    // does not end the earlier token.
    EXPECT_EQ(device.call("ld-authenticate-user").status(), 0);
}

} // namespace
} // namespace ludora::arenet::test
