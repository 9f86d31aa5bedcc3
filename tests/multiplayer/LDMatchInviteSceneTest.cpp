// An invitation between two devices in processes of their own, through the library, their daemons and one
// service: Ann invites Bob, who accepts outside the game with the device tool; his game gets the invite with
// her message and the two connect at version 1. Bob's game is killed; Ann's match invites him back, he
// accepts again, and his restarted game is connected again and told to start. The games do here what the
// matchmaker screens do with the requests.

#include "multiplayer/support/LDMatchScene.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/requests/LDAcceptGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDSendGameInviteDataRequest.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDPlayer.h"

#include <csignal>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

const char* const inviteMessage = "a game of tiles?";

SysValue entry(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? SysValue() : found->second;
}

std::optional<SysData> dataEntry(const SysDictionary& dictionary, const char* key) {
    SysValue value = entry(dictionary, key);
    return value.data() ? std::optional<SysData>(*value.data()) : std::nullopt;
}

/// This device's connection data for `match`.
SysData connectionDataOf(const Ref<LDMatch>& match) {
    std::optional<SysData> blob;
    bool done = false;
    match->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> data, Ref<SysError> error) {
        EXPECT_FALSE(error);
        blob = std::move(data);
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return blob.value_or(SysData());
}

/// The player with `identifier`, as the service describes it.
Ref<LDPlayer> loadPlayer(const std::string& identifier) {
    Ref<LDPlayer> player;
    bool done = false;
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
        {identifier}, [&](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error) {
            EXPECT_FALSE(error);
            if (players && players->size() == 1)
                player = players->front();
            done = true;
        });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return player;
}

/// The peer dictionary of the other side, from an accepted invite or an accepted notice, with `peerID` first.
SysDictionary peerFrom(const SysDictionary& info, const std::string& peerID) {
    SysDictionary peer{{LDMatchPeerIDKey, peerID}};
    for (const char* key : {LDMatchPeerBlobKey, LDMatchPeerPushTokenKey, LDMatchPeerNatTypeKey, LDMatchPeerNatIPKey,
                            LDMatchSessionTokenKey})
        if (auto value = entry(info, key); !value.isNull())
            peer[key] = value;
    return peer;
}

/// Bob's game takes the invite that its handler is handed, as the invited matchmaker screen does, and joins
/// Ann's match; the invite must carry `message`. Returns the match, whose invite delegate is `invited`.
Ref<LDMatch> acceptTheInvite(const std::shared_ptr<SceneMatchDelegate>& invited, const std::string& ann,
                             const std::string& message) {
    Ref<LDInvite> invite;
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(
        [&](const Ref<LDInvite>& accepted, const LDMatchmaker::PlayerIDs&) { invite = accepted; });
    EXPECT_TRUE(sceneRunUntil([&] { return bool(invite); }, std::chrono::seconds(90))) << "no invite came";
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(nullptr);
    if (!invite)
        return nullptr;
    EXPECT_EQ(invite->inviter(), ann);
    EXPECT_EQ(invite->message(), message);
    EXPECT_FALSE(invite->isHosted());
    const SysDictionary dictionary = invite->inviteDictionary().value_or(SysDictionary{});

    auto match = make<LDMatch>();
    match->setInviteDelegate(invited);
    SysData blob = connectionDataOf(match);
    auto request = make<LDAcceptGameInviteDataRequest>();
    request->invite = invite;
    request->connectionData = blob;
    request->inviteVersion = static_cast<std::uint8_t>(entry(dictionary, LDMatchInviteVersionKey).uint64Value());
    EXPECT_EQ(request->inviteVersion, 1);
    std::optional<SysData> token = dataEntry(dictionary, LDMatchSessionTokenKey);
    match->preLoadInviterSessionToken(ann, token);
    Ref<LDResponse> answer;
    request->setCompletionBlock([&](const Ref<LDResponse>& response) { answer = response; });
    request->send();
    EXPECT_TRUE(sceneRunUntil([&] { return bool(answer); }));
    if (!answer || answer->error) {
        ADD_FAILURE() << "the acceptance failed";
        return nullptr;
    }
    SysDictionary result = request->acceptGameInviteResponse.value_or(SysDictionary{});
    if (auto pushToken = dataEntry(dictionary, LDMatchPeerPushTokenKey))
        match->setPushTokenForPlayer(ann, *pushToken);
    match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket(
        {peerFrom(dictionary, ann)}, request->inviteVersion, token, dataEntry(result, "self-ticket"));
    LDLocalPlayer::localPlayer()->setAcceptedInvite(nullptr);
    return match;
}

} // namespace

TEST(LDMatchInviteDevice, DISABLED_AnnInvitesAndInvitesBack) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string bob = scenePlayerOf("bob");
    auto match = make<LDMatch>();
    auto delegate = std::make_shared<SceneMatchDelegate>();
    delegate->reinviteAnswer = true;
    match->setDelegate(delegate);

    // What the inviting screen does: send the invitation, then connect to the invitee who accepted.
    std::optional<SysDictionary> accepted;
    SysSubscription acceptance = SysNotificationCenter::defaultCenter().addObserver(
        LDAcceptGameInviteNotification, LDLocalPlayer::localPlayer().get(),
        [&](const SysNotification& notice) { accepted = notice.userInfo; });
    auto request = make<LDSendGameInviteDataRequest>();
    Ref<LDPlayer> player = loadPlayer(bob);
    ASSERT_TRUE(player);
    request->players = {player};
    request->message = inviteMessage;
    request->connectionData = connectionDataOf(match);
    Ref<LDResponse> answer;
    request->setCompletionBlock([&](const Ref<LDResponse>& response) { answer = response; });
    request->send();
    SCENE_UNTIL(answer);
    ASSERT_FALSE(answer->error) << answer->error->description();
    sceneLeave("ann-invited");

    SCENE_UNTIL(accepted);
    acceptance.cancel(); // the screen is done with it once the game starts
    EXPECT_EQ(entry(*accepted, LDMatchNoticePlayerKey), SysValue(bob));
    std::optional<SysData> pushToken = dataEntry(*accepted, LDMatchPeerPushTokenKey);
    ASSERT_TRUE(pushToken);
    match->setPushTokenForPlayer(bob, *pushToken);
    auto version = static_cast<std::uint8_t>(entry(*accepted, LDMatchInviteVersionKey).uint64Value());
    match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket({peerFrom(*accepted, bob)}, version,
                                                                      dataEntry(*accepted, LDMatchSessionTokenKey),
                                                                      dataEntry(*accepted, LDMatchRvxTicketKey));
    SCENE_UNTIL(delegate->heard("state " + bob + " 1"));
    EXPECT_EQ(match->version(), 1);
    Ref<SysError> error;
    ASSERT_TRUE(match->sendDataToAllPlayersWithDataMode(sceneBytes("first game"), LDMatchDataModeReliable, &error));
    sceneAwait("bob-heard");

    // Bob's game goes away; Ann's delegate agrees to invite him back, and his new game joins again.
    SCENE_UNTIL(delegate->heard("state " + bob + " 2"));
    SCENE_UNTIL(!match->reinvitedPlayers().empty());
    EXPECT_EQ(delegate->count("reinvite? " + bob), 1u);
    sceneLeave("ann-reinvited");
    SCENE_UNTIL(delegate->count("state " + bob + " 1") == 2);
    SCENE_UNTIL(match->reinvitedPlayers().empty());
    EXPECT_EQ(match->version(), 1);
    ASSERT_TRUE(match->sendDataToAllPlayersWithDataMode(sceneBytes("second game"), LDMatchDataModeReliable, &error));
    sceneAwait("bob-back");
    match->disconnect();
}

TEST(LDMatchInviteDevice, DISABLED_BobAcceptsOutsideTheGame) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string ann = scenePlayerOf("ann");
    auto invited = std::make_shared<SceneMatchDelegate>();
    auto match = acceptTheInvite(invited, ann, inviteMessage);
    ASSERT_TRUE(match);
    SCENE_UNTIL(invited->heard("state " + ann + " 1"));
    EXPECT_EQ(match->version(), 1);

    // The game takes over from the screen.
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    SCENE_UNTIL(delegate->heard("data " + ann + " first game"));
    sceneLeave("bob-heard");
    // The scene kills this game now.
    sceneRunUntil([] { return false; }, std::chrono::seconds(120));
}

TEST(LDMatchInviteDevice, DISABLED_BobComesBack) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string ann = scenePlayerOf("ann");
    auto invited = std::make_shared<SceneMatchDelegate>();
    auto match = acceptTheInvite(invited, ann, LDLocalizedString("GAME_RECONNECT_MESSAGE"));
    ASSERT_TRUE(match);
    SCENE_UNTIL(invited->heard("state " + ann + " 1"));
    SysData done = LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeDone);
    SCENE_UNTIL(invited->heard("data " + ann + " " + std::string(done.view())));
    EXPECT_EQ(match->version(), 1);

    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    SCENE_UNTIL(delegate->heard("data " + ann + " second game"));
    sceneLeave("bob-back");
}

namespace {

/// Waits until an invitation from Ann waits on the device, accepts it with the device tool and answers its
/// identifier.
std::string acceptWithTheDeviceTool(const std::vector<std::string>& environment, const std::string& message) {
    std::string inviteID = sceneAcceptWithTheDeviceTool(environment, "ann", message, std::chrono::seconds(90));
    EXPECT_FALSE(inviteID.empty()) << "no invitation came";
    return inviteID;
}

} // namespace

TEST_F(LDMatchServiceScene, AnInviteeWhoAcceptsOutsideTheGameConnectsAndIsInvitedBackAfterItsGameDied) {
    addAccounts({"ann", "bob"});
    auto ann = start("LDMatchInviteDevice", "DISABLED_AnnInvitesAndInvitesBack", "ann");
    auto bob = start("LDMatchInviteDevice", "DISABLED_BobAcceptsOutsideTheGame", "bob");
    auto shared = folder.path() / "shared";
    // A device that fails ends by itself and tells why.
    auto failed = [&] {
        finish(*bob, "bob");
        finish(*ann, "ann");
    };
    if (!sceneWaitForFile(shared / "ann-invited", std::chrono::seconds(90)))
        return failed();
    std::string first = acceptWithTheDeviceTool(environment("bob"), inviteMessage);
    if (!sceneWaitForFile(shared / "bob-heard", std::chrono::seconds(90)))
        return failed();
    bob->kill(SIGKILL);

    if (!sceneWaitForFile(shared / "ann-reinvited", std::chrono::seconds(90)))
        return failed();
    std::string second = acceptWithTheDeviceTool(environment("bob"), LDLocalizedString("GAME_RECONNECT_MESSAGE"));
    EXPECT_NE(second, first);
    bob = start("LDMatchInviteDevice", "DISABLED_BobComesBack", "bob");
    failed();
}
