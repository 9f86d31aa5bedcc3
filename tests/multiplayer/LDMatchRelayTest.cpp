/*
 * Feeds LDMatch the dictionaries that relay pushes and session callbacks carry, then reads back
 * the player's record with playerEventQueue, without linking to another device. In the tests that
 * need a record, preLoadInviterSessionToken runs first, because a push is matched against a record
 * that already exists and against the session token in it. Further tests look at what reaches the
 * log and at answers from players whom the match never reinvited.
 */
#include "LDMatchFixture.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/peer/LDSessionTypes.h"

using namespace ludora;
using namespace ludora::test;

namespace {

// Pushes carry binary values as base64 text while the record keeps the decoded bytes, so
// expectations compare with SysData::fromString of the plain text. "conn" goes in encoded and must
// come out as the bytes of "conn".
std::string base64(std::string_view text) {
    return SysBase64::encode(text);
}

// The short keys come back under long names in connectionInfo: "k" as relay-connection-id, "r" as
// relay-token-alloc-req and "o" as self-relay-port, so 4000 here is the 4000 expected below. "I"
// and "s" decide whether the push applies at all.
SysDictionary startPush(const std::string& player, const std::string& token, const std::string& connectionID) {
    return {{"I", player},
            {"s", base64(token)},
            {"c", 2},
            {"t", 1},
            {"k", base64(connectionID)},
            {"q", base64("alloc")},
            {"h", base64("self-ip")},
            {"o", 4000},
            {"H", base64("peer-ip")},
            {"O", 4001},
            {"r", base64("alloc-token")}};
}

// Here "q" ends up as relay-transaction-id-chan-bind, "V" as peer-relay-nat-port and "L" as
// client-data. "L" is the peer's own data, which has to stay apart from what this device stores.
SysDictionary updatePush(const std::string& player, const std::string& token) {
    return {{"I", player},
            {"s", base64(token)},
            {"c", 0x106},
            {"t", 1},
            {"k", base64("conn")},
            {"q", base64("chan-bind")},
            {"r", base64("bind-token")},
            {"U", base64("nat-ip")},
            {"V", 5000},
            {"L", base64("theirs")}};
}

// The pointer leads into the record that was passed in, so it holds only while that optional
// lives; a temporary will do when the value is compared in the same expression. Null stands for
// both a missing record and a missing key, hence the ASSERT_TRUE before the first dereference in
// the tests.
const SysValue* infoOf(const std::optional<LDMatchEventQueue>& record, const char* key) {
    if (!record)
        return nullptr;
    auto found = record->connectionInfo.find(key);
    return found == record->connectionInfo.end() ? nullptr : &found->second;
}

} // namespace

TEST_F(LDMatchTest, RelayPushesApplyOnlyToARecordOfThisMatchAndStartOnce) {
    auto match = make<LDMatch>(std::string("G:me"));
    // This makes the record of "G:R" and gives it the token, so the dereferences of
    // playerEventQueue("G:R") below have something to reach.
    match->preLoadInviterSessionToken("G:R", SysData::fromString("tok-1"));

    // Each of the two pushes is wrong in one respect only: a known player with another token, then
    // the right token with an unknown player. Either mismatch alone must be enough to drop the
    // push.
    match->relayPush(startPush("G:R", "another match", "conn"));
    match->relayPush(startPush("G:stranger", "tok-1", "conn"));
    EXPECT_FALSE(match->playerEventQueue("G:R")->relayInitiated) << "another match's token";
    EXPECT_FALSE(match->playerEventQueue("G:stranger")) << "no record is made for a push";

    // An update that overtakes the start waits for it.
    match->relayPush(updatePush("G:R", "tok-1"));
    // The variable is a copy of the record as it stands now, so it has to be fetched again after
    // the next push.
    auto record = match->playerEventQueue("G:R");
    EXPECT_TRUE(record->hasUpdateRelayInfo);
    EXPECT_FALSE(record->hasInitRelayInfo);
    ASSERT_TRUE(infoOf(record, "relay-transaction-id-chan-bind"));
    EXPECT_EQ(*infoOf(record, "relay-transaction-id-chan-bind"), SysValue(SysData::fromString("chan-bind")));
    EXPECT_EQ(*infoOf(record, "peer-relay-nat-port"), SysValue(5000));

    // The start finds the earlier update already in the record and completes it: only now does
    // relayInitiated become true.
    match->relayPush(startPush("G:R", "tok-1", "conn"));
    record = match->playerEventQueue("G:R");
    EXPECT_TRUE(record->relayInitiated);
    EXPECT_TRUE(record->hasInitRelayInfo);
    EXPECT_EQ(*infoOf(record, "relay-connection-id"), SysValue(SysData::fromString("conn")));
    EXPECT_EQ(*infoOf(record, "relay-token-alloc-req"), SysValue(SysData::fromString("alloc-token")));
    EXPECT_EQ(*infoOf(record, "self-relay-port"), SysValue(4000));

    // The token is right again, so only the relay already under way can stop this push. Were it
    // applied, the connection identifier would change from "conn" to "second".
    match->relayPush(startPush("G:R", "tok-1", "second"));
    EXPECT_EQ(*infoOf(match->playerEventQueue("G:R"), "relay-connection-id"), SysValue(SysData::fromString("conn")))
        << "a relay starts once per record";
    EXPECT_FALSE(match->shouldStartRelay("G:R"));
    EXPECT_TRUE(match->shouldStartRelay("G:nobody")) << "without a record the answer is yes";
}

TEST_F(LDMatchTest, ThisDevicesRelayDataAndThePeersStayApart) {
    auto match = make<LDMatch>(std::string("G:me"));
    match->preLoadInviterSessionToken("G:R", SysData::fromString("tok"));
    match->updateRelayInfoFromCallbackForPlayer({{LDSRelayParameter_ClientData, SysData::fromString("mine")},
                                                 {LDSRelayParameter_Token, SysData::fromString("t")}},
                                                "G:R");
    // The update brings the peer's client data between two callbacks that bring this device's own.
    // With one shared key, the second callback would overwrite "theirs" with "mine again".
    match->relayPush(updatePush("G:R", "tok"));
    match->updateRelayInfoFromCallbackForPlayer({{LDSRelayParameter_ClientData, SysData::fromString("mine again")}},
                                                "G:R");
    auto record = match->playerEventQueue("G:R");
    ASSERT_TRUE(infoOf(record, "client-data"));
    EXPECT_EQ(*infoOf(record, "client-data"), SysValue(SysData::fromString("theirs")));
    EXPECT_EQ(*infoOf(record, "self-relay-client-data"), SysValue(SysData::fromString("mine again")));
    // The second callback had no token, so finding "t" shows that callbacks are merged into the
    // record and do not replace it.
    EXPECT_EQ(*infoOf(record, "relay-token-alloc-res"), SysValue(SysData::fromString("t")));
}

TEST_F(LDMatchTest, RelayStepsDoNothingForAPlayerWithoutARecord) {
    auto match = make<LDMatch>(std::string("G:me"));
    // These calls skip relayPush and its token check, so each method has to cope with an unknown
    // player by itself. None may create a record on the way, which allIDs would reveal.
    match->initRelayConnectionForPlayer("G:gone");
    match->updateRelayConnectionForPlayer("G:gone");
    match->acceptRelayResponsePlayerID({{"relay-type", 1}}, "G:gone");
    match->initRelayInfoFromPushForPlayer(startPush("G:gone", "t", "c"), "G:gone");
    EXPECT_TRUE(match->allIDs().empty());
}

TEST_F(LDMatchTest, LogLinesOfPushesAndRelaysHideTokens) {
    std::uint32_t bits = LDLogBits();
    // The log bits and the sink are process-wide. The old bits are kept so that they can be put
    // back for later tests.
    LDLogSetBitsForTesting(LDLogBitMatch);
    std::vector<std::string> lines;
    SysLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    auto match = make<LDMatch>(std::string("G:me"));
    match->preLoadInviterSessionToken("G:R", SysData::fromString("secret-session"));
    match->relayPush(startPush("G:R", "secret-session", "conn"));
    match->initRelayResponsePlayerID({{"relay-token-alloc-req", SysData::fromString("secret-alloc")}}, "G:R");
    // The sink refers to the local vector and must be gone before that is destroyed. Restoring
    // comes ahead of the assertions, because a failing ASSERT returns from the test at once.
    SysLog::setSink(nullptr);
    LDLogSetBitsForTesting(bits);

    ASSERT_FALSE(lines.empty());
    bool sawPush = false;
    for (const std::string& line : lines) {
        // A push would show its tokens in base64, so those are searched for in encoded form; the
        // token of the relay response was given as bytes and is searched for as plain text.
        EXPECT_EQ(line.find(base64("secret-session")), std::string::npos) << line;
        EXPECT_EQ(line.find(base64("alloc-token")), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-alloc"), std::string::npos) << line;
        if (line.find("userInfo:") != std::string::npos) {
            // Without this flag the test would also pass if no push had been logged at all.
            sawPush = true;
            EXPECT_NE(line.find(LDHiddenSecretText), std::string::npos) << line;
            EXPECT_NE(line.find(base64("conn")), std::string::npos) << "only secrets are hidden: " << line;
        }
    }
    EXPECT_TRUE(sawPush);
}

TEST(LDHiddenPushSecrets, HideThePushKeysAtAnyDepthOnlyInPushes) {
    SysDictionary push = {{"s", "session"},
                          {"r", "relay"},
                          {"P", "push"},
                          {"k", "kept"},
                          {"relay-pushes", SysArray{SysDictionary{{"s", "deep"}, {"peer-push-token", "t"}}}}};
    // The result is a new value and the input stays as it was, so the same dictionary can serve
    // for the comparison with LDHidingSecrets below.
    SysValue hidden = LDHidingPushSecrets(push);
    for (const char* key : {"s", "r", "P"})
        EXPECT_EQ(*hidden[key], SysValue(LDHiddenSecretText)) << key;
    EXPECT_EQ(*hidden["k"], SysValue("kept"));
    const SysValue& deep = (*hidden["relay-pushes"]->array())[0];
    EXPECT_EQ(*deep["s"], SysValue(LDHiddenSecretText));
    EXPECT_EQ(*deep["peer-push-token"], SysValue(LDHiddenSecretText));
    // Outside pushes a key named "s" or "r" is an ordinary one.
    SysValue plain = LDHidingSecrets(push);
    EXPECT_EQ(*plain["s"], SysValue("session"));
    EXPECT_EQ(*plain["r"], SysValue("relay"));
}

TEST_F(LDMatchTest, OnlyAReinvitedPlayersAnswerIsTaken) {
    MatchEnd a("G:A"), b("G:B");
    // The answer is complete, with player, blob and token, so the missing reinvitation is the one
    // reason left to ignore it. Not even a session may be made for it.
    SysDictionary info = {
        {"I", "G:B"}, {LDMatchPeerBlobKey, b.blob}, {LDMatchSessionTokenKey, SysData::fromString("t")}};
    a.match->reinviteeAcceptedNotification({"LDInviteeAcceptedGameInvite", nullptr, info});
    a.match->reinviteeDeclinedNotification({"LDInviteeDeclinedGameInvite", nullptr, info});
    EXPECT_TRUE(a.match->allIDs().empty()) << "the answer to another invitation connects nobody";
    EXPECT_EQ(a.match->expectedPlayerCount(), 0u);
    EXPECT_FALSE(a.match->session());
}
