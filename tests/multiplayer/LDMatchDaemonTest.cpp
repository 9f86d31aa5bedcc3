// The match's requests against a scripted daemon: inviting the only opponent back, and relays.

#include "LDMatchFixture.h"

#include "players/LDLocalPlayerFixture.h"

#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/players/LDDaemonNotices.h"

#include <memory>

using namespace ludora;
using namespace ludora::test;

namespace {

class LDMatchDaemonTest : public LDLocalPlayerFixture {
protected:
    void SetUp() override {
        LDLocalPlayerFixture::SetUp();
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDSConnectivitySettings::setDirectLinksBlocked(false);
        LDSConnectivitySettings::setClientOptions({});
    }
    void postFromLocalPlayer(const char* name, SysDictionary info) {
        SysNotificationCenter::defaultCenter().post(name, LDLocalPlayer::localPlayer(), std::move(info));
    }
};

/// The value under `key`; null when there is none.
SysValue entry(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? SysValue() : found->second;
}

} // namespace

TEST_F(LDMatchDaemonTest, TheOnlyOpponentIsInvitedBackOnlyItsAnswerCountsAndItIsToldToStartAgain) {
    signIn(playerRecord("G:A", "ann"));
    answer("ld-get-profile-info", resultAnswer(SysArray{SysValue(playerRecord("G:B", "bob"))}));
    answer("ld-reconnect-send", resultAnswer({}));
    MatchEnd a("G:A");
    a.recorder->reinviteAnswer = true;
    a.match->setDelegate(a.recorder);
    a.match->setPushTokenForPlayer("G:B", SysData::fromString("push-B"));
    auto b = std::make_unique<MatchEnd>("G:B");
    b->match->setDelegate(b->recorder);
    a.connect(*b);
    b->connect(a);
    ASSERT_TRUE(a.recorder->waitFor("state G:B 1"));
    ASSERT_TRUE(b->recorder->waitFor("state G:A 1"));

    b.reset();
    ASSERT_TRUE(a.recorder->waitFor("state G:B 2"));
    ASSERT_TRUE(mainQueueUntil([&] { return !a.match->reinvitedPlayers().empty(); }));
    EXPECT_EQ(a.recorder->count("reinvite? G:B"), 1u);
    auto sent = requestsFor("ld-reconnect-send");
    ASSERT_EQ(sent.size(), 1u);
    SysDictionary body = bodyOf(sent[0]);
    EXPECT_EQ(entry(body, "reason"), SysValue(2));
    EXPECT_EQ(entry(body, "session-token"), SysValue(SysData::fromString("match-token")));
    SysValue peers = entry(body, "peers");
    ASSERT_TRUE(peers.array() && peers.array()->size() == 1);
    const SysDictionary* peer = (*peers.array())[0].dictionary();
    ASSERT_TRUE(peer);
    EXPECT_EQ(entry(*peer, "id"), SysValue("G:B"));
    EXPECT_EQ(entry(*peer, "push-token"), SysValue(SysData::fromString("push-B")));
    SysValue clientData = entry(body, "client-data");
    ASSERT_TRUE(clientData.dictionary());
    EXPECT_EQ(entry(*clientData.dictionary(), "B"), SysValue(a.blob));
    EXPECT_TRUE(entry(sent[0].header, "message").string());

    // The answer to another invitation is not this match's; it keeps listening for the real one.
    MatchEnd stranger("G:Q");
    postFromLocalPlayer(
        LDAcceptGameInviteNotification,
        {{"I", "G:Q"}, {LDMatchPeerBlobKey, stranger.blob}, {"session-token", SysData::fromString("x")}});
    postFromLocalPlayer(LDDeclineGameInviteNotification, {{"I", "G:Q"}});
    EXPECT_FALSE(a.match->playerEventQueue("G:Q"));
    EXPECT_EQ(a.match->reinvitedPlayers().size(), 1u);

    // B comes back on a restarted device end and accepts.
    MatchEnd back("G:B");
    auto invite = std::make_shared<MatchRecorder>();
    back.match->setInviteDelegate(invite);
    postFromLocalPlayer(LDAcceptGameInviteNotification, {{"I", "G:B"},
                                                         {LDMatchPeerBlobKey, back.blob},
                                                         {"session-token", SysData::fromString("match-token")},
                                                         {"invite-version", 1}});
    back.connect(a);
    ASSERT_TRUE(mainQueueUntil([&] { return a.recorder->count("state G:B 1") == 2; }));
    SysData done = LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeDone);
    ASSERT_TRUE(invite->waitFor("data G:A " + std::string(done.view())));
    EXPECT_TRUE(a.match->reinvitedPlayers().empty());
    EXPECT_EQ(a.match->version(), 1);
}

TEST_F(LDMatchDaemonTest, ARelayIsAskedForOnceAndNeverForAPeerWithMissingClientData) {
    signIn(playerRecord("G:A", "ann"));
    answer("ld-invitation-relay-initiate",
           resultAnswer(SysDictionary{{"relay-type", 1},
                                      {"relay-connection-id", SysData::fromString("c")},
                                      {"self-relay-port", 4000},
                                      {"relay-token-alloc-req", SysData::fromString("t")}}));
    MatchEnd a("G:A"), b("G:B"), c("G:C");
    SysDictionary partial = c.peerDictionary();
    partial[LDMatchMissingClientDataKey] = true;
    SysDictionary full = b.peerDictionary();
    full[LDMatchPeerPushTokenKey] = SysData::fromString("push-B");
    full[LDMatchSessionTokenKey] = SysData::fromString("tok");
    a.match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket({full, partial}, 1, SysData::fromString("tok"),
                                                                        std::nullopt);
    a.match->preemptRelay("G:C");
    a.match->preemptRelay("G:B");
    a.match->preemptRelay("G:B");
    ASSERT_TRUE(mainQueueUntil([&] {
        auto record = a.match->playerEventQueue("G:B");
        return record && record->hasInitRelayInfo;
    }));
    auto sent = requestsFor("ld-invitation-relay-initiate");
    ASSERT_EQ(sent.size(), 1u) << "once, and not for the peer whose client data is missing";
    SysDictionary body = bodyOf(sent[0]);
    EXPECT_EQ(entry(body, "peer-id"), SysValue("G:B"));
    EXPECT_EQ(entry(body, "peer-push-token"), SysValue(SysData::fromString("push-B")));
    EXPECT_EQ(entry(body, "self-blob"), SysValue(a.blob));
    EXPECT_EQ(entry(body, "session-token"), SysValue(SysData::fromString("tok")));
    auto record = a.match->playerEventQueue("G:B");
    EXPECT_EQ(record->connectionInfo["relay-connection-id"], SysValue(SysData::fromString("c")));
    EXPECT_EQ(record->connectionInfo["self-relay-port"], SysValue(4000));
}
