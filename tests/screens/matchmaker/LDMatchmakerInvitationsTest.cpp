// The real-time matchmaker's invitations over the scripted daemon: the picker's choice in the slots and
// the one request it sends, the devices that got it, the invitees' accepts and declines as arenad
// reports them, the withdrawal, the push check in front of the picker, the invite sound, and that an
// ended screen sends nothing more.

#include "multiplayer/LDTurnBasedFixture.h"
#include "screens/matchmaker/LDMatchmakerScreenSupport.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/audio/SysAudioPlayer.h"
#include "ludora/host/audio/SysMemoryAudioDevice.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace ludora;

namespace {

using test::idle;
using test::in;
using test::request;
using test::slots;

/// A screen that a test can end as Cancel or a finish would.
class EndableScreen : public LDMatchmakerViewControllerPrivate {
public:
    using LDMatchmakerViewControllerPrivate::LDMatchmakerViewControllerPrivate;
    void end() { markEnded(); }
};

class HostedGame : public LDMatchmakerViewControllerDelegate {
public:
    void matchmakerViewControllerWasCancelled(const Ref<LDMatchmakerViewController>&) override {}
    void matchmakerViewControllerDidFailWithError(const Ref<LDMatchmakerViewController>&,
                                                  const Ref<SysError>&) override {}
    void matchmakerViewControllerDidReceiveAcceptFromHostedPlayer(const Ref<LDMatchmakerViewController>&,
                                                                  const std::string& playerID) override {
        accepted.push_back(playerID);
    }
    std::vector<std::string> accepted;
};

SysData device(const std::string& name) {
    return SysData::fromString(name);
}

/// A "peers" entry of an invitation answer.
SysValue peer(const std::string& playerID, std::int64_t status, const std::string& token) {
    return SysDictionary{{"raw-id", playerID}, {"status", status}, {"push-token", device(token)}};
}

class LDMatchmakerInvitationsTest : public LDTurnBasedTest {
protected:
    void SetUp() override {
        LDTurnBasedTest::SetUp();
        audio = make<SysMemoryAudioDevice>();
        SysAudioDevice::setShared(audio);
        auto profiles =
            std::vector{playerRecord("G:ann", "ann"), playerRecord("G:bob", "bob"), playerRecord("G:cat", "cat")};
        answerByKey([this, profiles](const std::string& key, const SysDictionary& body) -> Ref<LDResponse> {
            if (key == "ld-get-friend-player-ids")
                return resultAnswer(SysArray{"G:ann", "G:bob", "G:cat"});
            if (key == "ld-get-profile-info")
                return LDAnswerOfRecords(profiles);
            if (key == "ld-get-invite-session-token") {
                std::lock_guard guard(lock);
                return tokenAnswer;
            }
            if (key == "LDIsPushEnabledRequest") {
                std::lock_guard guard(lock);
                return pushAnswer ? pushAnswer : resultAnswer(SysValue(true));
            }
            if (key == "ld-invitation-initiate") {
                std::lock_guard guard(lock);
                if (inviteAnswer)
                    return inviteAnswer;
                // Every invitee's one device got it.
                SysArray peers;
                if (const SysValue* asked = in(body, "peers"); asked && asked->array())
                    for (const SysValue& entry : *asked->array())
                        if (const SysValue* id = entry["raw-id"]; id && id->string())
                            peers.push_back(peer(*id->string(), 0, *id->string() + "/1"));
                return resultAnswer(SysDictionary{{"peers", std::move(peers)}});
            }
            return nullptr;
        });
    }
    void TearDown() override {
        screen = nullptr;
        navigation = nullptr;
        driver.window()->setRootViewController(nullptr);
        SysLog::setSink(nullptr);
        SysAudioDevice::setShared(nullptr);
        LDLocalPlayer::localPlayer()->setInviteStatus(0);
        LDTurnBasedTest::TearDown();
    }

    Ref<EndableScreen> show(Ref<LDMatchRequest> matchRequest) {
        return show(make<EndableScreen>(std::move(matchRequest)));
    }
    Ref<EndableScreen> show(Ref<EndableScreen> made) {
        screen = std::move(made);
        navigation = make<SysNavigationController>(screen);
        driver.window()->setRootViewController(navigation);
        driver.render();
        // The first appearance's animations hold the views until they end.
        driver.advance(2);
        idle();
        return screen;
    }
    Ref<LDPlayer> friendNamed(const std::string& alias) {
        if (screen->friendPlayers())
            for (const auto& known : *screen->friendPlayers())
                if (known->alias() == alias)
                    return known;
        ADD_FAILURE() << alias << " is not offered";
        return make<LDPlayer>(playerRecord("G:" + alias, alias));
    }
    bool offered(const std::string& alias) {
        if (screen->friendPlayers())
            for (const auto& known : *screen->friendPlayers())
                if (known->alias() == alias)
                    return true;
        return false;
    }
    /// Chooses friends as the picker hands them over, and waits for the invitation's answer.
    void choose(const std::vector<std::string>& aliases, std::optional<std::string> message = std::string("hi")) {
        std::vector<Ref<LDPlayer>> players;
        for (const auto& alias : aliases)
            players.push_back(friendNamed(alias));
        std::size_t before = requestsFor("ld-invitation-initiate").size();
        screen->friendPickerViewControllerDidFinishWithPlayersInviteMessage(nullptr, players, message);
        EXPECT_TRUE(LDRunMainUntil([&] { return requestsFor("ld-invitation-initiate").size() > before; }));
        idle();
    }
    void post(const char* name, SysDictionary info, bool settle = true) {
        SysNotificationCenter::defaultCenter().post(name, LDLocalPlayer::localPlayer(), std::move(info));
        if (settle)
            idle();
    }
    /// Unsettled, the accept's own steps have run but not what the connection attempt brings later.
    void accept(const std::string& playerID, const std::string& token, bool settle = true) {
        post(LDAcceptGameInviteNotification,
             SysDictionary{{"I", playerID},
                           {"P", SysBase64::encode(device(token))},
                           {"session-token", device("session")},
                           {"peer-blob", device("blob")},
                           {"peer-push-token", device(token)},
                           {"invite-version", 1}},
             settle);
    }
    void decline(const std::string& playerID, const std::string& token, std::int64_t reason) {
        post(LDDeclineGameInviteNotification,
             SysDictionary{{"I", playerID}, {"P", SysBase64::encode(device(token))}, {"y", reason}});
    }
    static std::vector<std::string> tokens(const Ref<LDMatchmakerViewControllerPrivate>& screen,
                                           const std::string& playerID) {
        std::vector<std::string> names;
        auto found = screen->pushTokens().find(playerID);
        if (found != screen->pushTokens().end())
            for (const SysData& token : found->second)
                names.emplace_back(token.view());
        return names;
    }

    std::mutex lock;
    Ref<LDResponse> inviteAnswer;
    Ref<LDResponse> pushAnswer;
    Ref<LDResponse> tokenAnswer;
    Ref<SysMemoryAudioDevice> audio;
    SysUIDriver driver;
    Ref<EndableScreen> screen;
    Ref<SysNavigationController> navigation;
};

TEST_F(LDMatchmakerInvitationsTest, ChosenFriendsFillTheEmptySlotsInOrderAndAreInvitedInOneRequest) {
    show(request(3, 4));
    ASSERT_EQ(slots(screen), (std::vector<std::string>{"me", "-", "-"}));
    choose({"ann", "bob", "cat"}, std::nullopt);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:2", "bob:2", "cat:2"}));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 0);
    EXPECT_FALSE(offered("ann") || offered("bob") || offered("cat"));

    auto sent = requestsFor("ld-invitation-initiate");
    ASSERT_EQ(sent.size(), 1u);
    SysDictionary body = bodyOf(sent[0]);
    ASSERT_TRUE(in(body, "peers") && in(body, "peers")->array());
    EXPECT_EQ(in(body, "peers")->array()->size(), 3u);
    const SysValue* blob = in(body, "self-blob");
    EXPECT_TRUE(blob && blob->data() && !blob->data()->empty()) << "this device's connection data goes along";
    // No message is sent as an empty one.
    const SysValue* message = in(sent[0].header, "message");
    ASSERT_TRUE(message && message->string());
    EXPECT_EQ(*message->string(), "");
    EXPECT_EQ(tokens(screen, "G:bob"), (std::vector<std::string>{"G:bob/1"}));
    ASSERT_TRUE(screen->match()) << "accepting invitees join this match";
}

TEST_F(LDMatchmakerInvitationsTest, AFailedInvitationFailsOnlyItsPlayersAndGivesTheirSlotsBack) {
    auto partial = [] {
        auto answer = resultAnswer(SysDictionary{
            {"peers", SysArray{peer("G:ann", 0, "ann/1"), peer("G:bob", 7, "bob/1"), peer("G:bob", 7, "bob/2")}}});
        answer->error = userErrorForServerError(serverErrorForCodeWithReason(5020, std::nullopt));
        return answer;
    };
    struct Case {
        const char* what;
        Ref<LDResponse> answer;
        std::vector<std::string> after;
        std::int32_t remaining;
    };
    const Case cases[] = {
        {"some devices failed", partial(), {"me", "ann:2", "bob:3", "-"}, 2},
        {"the request failed", LDAnswerOfError(5000), {"me", "ann:3", "bob:3", "-"}, 3},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard guard(lock);
            inviteAnswer = c.answer;
        }
        show(request(4, 4));
        choose({"ann", "bob"});
        EXPECT_EQ(slots(screen), c.after) << c.what;
        // A player with two failed devices fails once.
        EXPECT_EQ(screen->numberOfInvitesRemaining(), c.remaining) << c.what;
        EXPECT_TRUE(offered("bob")) << c.what;
        EXPECT_EQ(tokens(screen, "G:ann"), c.answer->error && c.answer->result.isNull()
                                               ? std::vector<std::string>{}
                                               : std::vector<std::string>{"ann/1"})
            << c.what;
        driver.advance(3.1);
        EXPECT_EQ(slots(screen)[2], "-") << c.what << ": a failed slot empties after 3 s";
    }
}

TEST_F(LDMatchmakerInvitationsTest, ChoosingAFailedPlayerAgainReinvitesTheSameSlotAndStopsItsReturnToEmpty) {
    {
        std::lock_guard guard(lock);
        inviteAnswer = LDAnswerOfError(5000);
    }
    show(request(2, 3));
    choose({"ann"});
    ASSERT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:3"}));
    ASSERT_EQ(screen->numberOfInvitesRemaining(), 2);
    {
        std::lock_guard guard(lock);
        inviteAnswer = nullptr;
    }
    driver.advance(1);
    choose({"ann"});
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:2"}));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 1);
    driver.advance(3);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:2"})) << "the old failure's revert is gone";
}

TEST_F(LDMatchmakerInvitationsTest, AnAcceptConnectsOnceClearsTheOtherDevicesAndWithdrawsExtraneousAccepts) {
    {
        std::lock_guard guard(lock);
        inviteAnswer = resultAnswer(SysDictionary{
            {"peers", SysArray{peer("G:ann", 0, "ann/1"), peer("G:ann", 0, "ann/2"), peer("G:bob", 0, "bob/1")}}});
    }
    show(request(3, 3));
    choose({"ann", "bob"});
    ASSERT_EQ(tokens(screen, "G:ann"), (std::vector<std::string>{"ann/1", "ann/2"}));
    daemon->clearRequests();

    // The device's data is no real peer's, so the link fails later: what follows at once is looked at.
    accept("G:ann", "ann/2", false);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:7", "bob:2"}));
    EXPECT_FALSE(screen->playButton()->isEnabled());
    EXPECT_EQ(screen->match()->playerPushTokens().count("G:ann"), 1u) << "kept for a later re-invitation";
    ASSERT_TRUE(screen->audioPlayer()) << "the library's invite sound";
    EXPECT_TRUE(audio->isPlayingOverlay(screen->audioPlayer().get())) << "the invite sound plays";
    idle();
    auto cleared = requestsFor("ld-invitation-send");
    ASSERT_EQ(cleared.size(), 1u);
    SysDictionary body = bodyOf(cleared[0]);
    const SysValue* peers = in(body, "peers");
    ASSERT_TRUE(peers && peers->array() && peers->array()->size() == 1u);
    const SysValue* token = (*peers->array())[0]["push-token"];
    ASSERT_TRUE(token && token->data());
    EXPECT_EQ(std::string(token->data()->view()), "ann/1");

    // The other device accepts too, and a player who is in no slot: each is withdrawn from that device.
    screen->audioPlayer()->stop();
    daemon->clearRequests();
    accept("G:ann", "ann/1");
    accept("G:zed", "zed/1");
    EXPECT_EQ(requestsFor("ld-target-cancel-invitation").size(), 2u);
    EXPECT_TRUE(requestsFor("ld-invitation-send").empty());
    EXPECT_EQ(screen->match()->playerPushTokens().count("G:zed"), 0u) << "no link with an extraneous device";
    EXPECT_FALSE(audio->isPlayingOverlay(screen->audioPlayer().get()));

    // The last device of an invitee leaves no other to clear.
    daemon->clearRequests();
    accept("G:bob", "bob/1", false);
    EXPECT_EQ(slots(screen)[2], "bob:7");
    idle();
    EXPECT_TRUE(requestsFor("ld-invitation-send").empty());
}

TEST_F(LDMatchmakerInvitationsTest, DeclinesEndOnlyAnOpenInvitationAndWaitForTheLastDevice) {
    {
        std::lock_guard guard(lock);
        inviteAnswer = resultAnswer(SysDictionary{
            {"peers", SysArray{peer("G:ann", 0, "ann/1"), peer("G:ann", 0, "ann/2"), peer("G:bob", 0, "bob/1"),
                               peer("G:bob", 0, "bob/2"), peer("G:cat", 0, "cat/1")}}});
    }
    show(request(4, 4));
    choose({"ann", "bob", "cat"});

    decline("G:ann", "ann/1", 3);
    EXPECT_EQ(slots(screen)[1], "ann:2") << "another device may still accept";
    decline("G:ann", "ann/2", 3);
    EXPECT_EQ(slots(screen)[1], "ann:11");
    EXPECT_TRUE(offered("ann")) << "no answer: the player can be invited again";

    decline("G:bob", "bob/1", 1);
    EXPECT_EQ(slots(screen)[2], "bob:5") << "a decline ends the invitation from any device";
    ASSERT_EQ(screen->declinedPlayers().size(), 1u);
    EXPECT_EQ(screen->declinedPlayers()[0]->alias(), "bob");
    EXPECT_FALSE(offered("bob"));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 2);

    // A ready player's other device declining does not empty the slot.
    screen->invitedFriends()[3]->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::ready));
    decline("G:cat", "cat/1", 1);
    EXPECT_EQ(slots(screen)[3], "cat:8");
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 2);
    driver.advance(3.1);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "cat:8", "-", "-"}));
}

TEST_F(LDMatchmakerInvitationsTest, AnInvitationSentAgainWaitsOnlyForTheDevicesThatGotIt) {
    {
        std::lock_guard guard(lock);
        inviteAnswer =
            resultAnswer(SysDictionary{{"peers", SysArray{peer("G:ann", 0, "ann/1"), peer("G:ann", 0, "ann/2")}}});
    }
    show(request(2, 3));
    choose({"ann"});
    ASSERT_EQ(tokens(screen, "G:ann"), (std::vector<std::string>{"ann/1", "ann/2"}));
    screen->cancelInviteForPlayerAtIndex(1);
    idle();
    ASSERT_TRUE(offered("ann"));

    // The second invitation reaches one device only: its answer is the last one to wait for.
    {
        std::lock_guard guard(lock);
        inviteAnswer = resultAnswer(SysDictionary{{"peers", SysArray{peer("G:ann", 0, "ann/1")}}});
    }
    choose({"ann"});
    EXPECT_EQ(tokens(screen, "G:ann"), (std::vector<std::string>{"ann/1"}));
    decline("G:ann", "ann/1", 3);
    EXPECT_EQ(slots(screen)[1], "ann:11");
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 2);
}

TEST_F(LDMatchmakerInvitationsTest, WithdrawalTakesBackOnlyUnansweredInvitations) {
    auto lines = std::make_shared<std::vector<std::string>>();
    SysLog::setSink([lines](std::string_view line) { lines->emplace_back(line); });
    show(request(3, 3));
    choose({"ann", "bob"});
    screen->invitedFriends()[2]->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::connecting));
    daemon->clearRequests();

    screen->cancelPendingInvitesAndMarkInviteComplete(false);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:4", "bob:7"}));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 1);
    EXPECT_TRUE(offered("ann"));
    idle();
    auto withdrawn = requestsFor("ld-invitation-cancel");
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_FALSE(in(withdrawn[0].header, "cancel")) << "only these players are withdrawn";
    EXPECT_EQ(std::count_if(lines->begin(), lines->end(),
                            [](const std::string& line) {
                                return line.find("cancelPendingInvitesAndMarkInviteComplete - players:") !=
                                       std::string::npos;
                            }),
              1);

    // Nothing is open any more: no request, no line.
    daemon->clearRequests();
    screen->cancelPendingInvitesAndMarkInviteComplete(true);
    idle();
    EXPECT_TRUE(requestsFor("ld-invitation-cancel").empty());
    EXPECT_EQ(lines->size(), 1u);
    driver.advance(3.1);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "bob:7", "-"}));
}

TEST_F(LDMatchmakerInvitationsTest, ASignInWithdrawsTheInvitationsThatTheServiceNoLongerHolds) {
    show(request(3, 3));
    choose({"ann"});
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // A token: the invitations stand.
    {
        std::lock_guard guard(lock);
        tokenAnswer = resultAnswer(SysData::fromString("token"));
    }
    local->setAuthenticatedPostNotification(true, true);
    idle();
    EXPECT_EQ(requestsFor("ld-get-invite-session-token").size(), 1u);
    EXPECT_EQ(slots(screen)[1], "ann:2");

    // Neither a token nor an error: they are withdrawn, this invitation only.
    {
        std::lock_guard guard(lock);
        tokenAnswer = LDResponse::response();
    }
    daemon->clearRequests();
    local->setAuthenticatedPostNotification(true, true);
    idle();
    EXPECT_EQ(slots(screen)[1], "ann:4");
    auto withdrawn = requestsFor("ld-invitation-cancel");
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_FALSE(in(withdrawn[0].header, "cancel"));
}

TEST_F(LDMatchmakerInvitationsTest, PlayWithoutThePendingInviteesWithdrawsThemAndCancelEndsTheInvitation) {
    // Play asks first; its Uninvite withdraws only the pending invitations.
    show(request(2, 3));
    choose({"ann"});
    daemon->clearRequests();
    screen->play();
    ASSERT_TRUE(screen->alert());
    ASSERT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::uninvitePlayersAlert);
    EXPECT_TRUE(driver.pressAlertButton(LDLocalizedString("UNINVITE_BUTTON_TITLE")));
    driver.advance(0.5);
    idle();
    auto withdrawn = requestsFor("ld-invitation-cancel");
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_FALSE(in(withdrawn[0].header, "cancel"));

    // Cancel ends the invitation as a whole.
    show(request(2, 3));
    choose({"bob"});
    daemon->clearRequests();
    screen->cancel();
    idle();
    withdrawn = requestsFor("ld-invitation-cancel");
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_TRUE(in(withdrawn[0].header, "cancel"));
    EXPECT_EQ(slots(screen)[1], "bob:4");
}

TEST_F(LDMatchmakerInvitationsTest, ADestroyedScreenWithdrawsWhatIsOpenAndAnEndedOneInvitesNobody) {
    show(request(3, 3));
    choose({"ann"});
    // Ended while the connection data is on its way: the invitation is not sent.
    screen->friendPickerViewControllerDidFinishWithPlayersInviteMessage(nullptr, {friendNamed("bob")}, "hi");
    screen->end();
    idle();
    EXPECT_EQ(requestsFor("ld-invitation-initiate").size(), 1u);
    accept("G:ann", "G:ann/1");
    EXPECT_EQ(slots(screen)[1], "ann:2") << "an ended screen takes no accept";

    daemon->clearRequests();
    WeakRef<LDMatchmakerViewControllerPrivate> weak = screen;
    driver.window()->setRootViewController(make<SysViewController>());
    screen = nullptr;
    navigation = nullptr;
    driver.advance(2);
    driver.render();
    EXPECT_TRUE(weak.expired());
    idle();
    auto withdrawn = requestsFor("ld-invitation-cancel");
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_TRUE(in(withdrawn[0].header, "cancel")) << "the invitation as a whole is over";
    driver.advance(3.1);
}

TEST_F(LDMatchmakerInvitationsTest, ThePickerWaitsForThePushAnswerAndIsReplacedWhenPushIsOff) {
    show(request(2, 3));
    ASSERT_EQ(screen->pushStatus(), 1) << "the first appearance asks";
    screen->setPushStatus(0);
    screen->showFriendPicker();
    EXPECT_TRUE(screen->waitingToShowFriendPicker());
    EXPECT_TRUE(SysApplication::isIgnoringInteractionEvents());
    screen->checkIfPushEnabled();
    idle();
    EXPECT_FALSE(SysApplication::isIgnoringInteractionEvents());
    EXPECT_EQ(navigation->topViewController(), screen->friendPicker());
    navigation->popToViewControllerAnimated(screen, false);
    driver.render();

    // Off (an error counts as off): alert 104 instead, whose Settings asks the device to show them.
    {
        std::lock_guard guard(lock);
        pushAnswer = LDAnswerOfError(5000);
    }
    screen->setPushStatus(0);
    screen->showFriendPicker();
    screen->checkIfPushEnabled();
    idle();
    EXPECT_EQ(screen->pushStatus(), 2);
    EXPECT_FALSE(SysApplication::isIgnoringInteractionEvents());
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(screen->alert());
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::noPushAlertTag);
    daemon->clearRequests();
    EXPECT_TRUE(driver.pressAlertButton(LDLocalizedString("SETTINGS_BUTTON")));
    driver.advance(0.5);
    idle();
    EXPECT_EQ(requestsFor("LDShowNotificationSettingsRequest").size(), 1u);

    // A late answer on an ended screen still gives the touches back.
    screen->setPushStatus(0);
    screen->showFriendPicker();
    screen->end();
    screen->checkIfPushEnabled();
    idle();
    EXPECT_FALSE(SysApplication::isIgnoringInteractionEvents());
}

TEST_F(LDMatchmakerInvitationsTest, AHostedGameHearsOfTheAcceptAndNoMatchIsMade) {
    auto made = make<EndableScreen>(request(2, 2));
    made->setHosted(true);
    auto game = std::make_shared<HostedGame>();
    made->setDelegate(game);
    show(made);
    choose({"ann"});
    auto sent = requestsFor("ld-invitation-initiate");
    ASSERT_EQ(sent.size(), 1u);
    SysDictionary body = bodyOf(sent[0]);
    const SysValue* blob = in(body, "self-blob");
    EXPECT_TRUE(!blob || !blob->data() || blob->data()->empty()) << "no connection data";
    accept("G:ann", "G:ann/1");
    EXPECT_EQ(game->accepted, (std::vector<std::string>{"G:ann"}));
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:7"}));
    EXPECT_FALSE(screen->match());
}

} // namespace
