// The invited side of the real-time matchmaker over the scripted daemon: the acceptance waits for the
// sign-in and runs once, carries the invitation's version, connects the joined match to the inviter,
// and ends well when it fails, when the invitation was withdrawn meanwhile or when the screen ended.

#include "multiplayer/LDTurnBasedFixture.h"
#include "screens/matchmaker/LDMatchmakerScreenSupport.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace ludora;

namespace {

using test::idle;
using test::in;

// Counts cancellations only; errors are accepted and dropped, so a failed link doesn't disturb a
// test.
class Game : public LDMatchmakerViewControllerDelegate {
public:
    void matchmakerViewControllerWasCancelled(const Ref<LDMatchmakerViewController>&) override { ++cancelled; }
    void matchmakerViewControllerDidFailWithError(const Ref<LDMatchmakerViewController>&,
                                                  const Ref<SysError>&) override {}
    int cancelled = 0;
};

// The inviter and the invitation ID appear both as properties and in the dictionary, and the two
// must agree. The push token "ann/1" is the value the joined match is later expected to hold for
// ann.
Ref<LDInvite> invitation(std::optional<std::int64_t> version, bool hosted = false) {
    auto invite = make<LDInvite>();
    invite->setInviteID(std::string("invite-1"));
    invite->setInviter(std::string("G:ann"));
    invite->setInvitingPlayer(make<LDPlayer>(playerRecord("G:ann", "ann")));
    invite->setHosted(hosted);
    SysDictionary dictionary{{"invite-id", "invite-1"},
                             {"peer-id", "G:ann"},
                             {"session-token", SysData::fromString("session")},
                             {"peer-blob", SysData::fromString("ann's blob")},
                             {"peer-push-token", SysData::fromString("ann/1")}};
    // Without a version the key is left out altogether rather than sent as zero, as an invitation
    // without a version has to be told from one with a number.
    if (version)
        dictionary["invite-version"] = *version;
    invite->setInviteDictionary(std::move(dictionary));
    return invite;
}

class LDMatchmakerAcceptanceTest : public LDTurnBasedTest {
protected:
    void SetUp() override {
        LDTurnBasedTest::SetUp();
        // Only the acceptance is answered here; null for another key means this function has no
        // answer to it. When a test has set no answer, the acceptance succeeds with a ticket.
        answerByKey([this](const std::string& key, const SysDictionary&) -> Ref<LDResponse> {
            if (key != "ld-invitation-accept")
                return nullptr;
            std::lock_guard guard(lock);
            return acceptAnswer ? acceptAnswer
                                : resultAnswer(SysDictionary{{"self-ticket", SysData::fromString("ticket")}});
        });
    }
    // The screen goes first, then the state it left on the shared local player: the sign-in, the
    // accepted invitation and the invite status. Without this, one test's signed-out player or
    // pending invitation would reach the next.
    void TearDown() override {
        screen = nullptr;
        navigation = nullptr;
        driver.window()->setRootViewController(nullptr);
        Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
        // Signs the player back in without posting the notice, so nothing reacts to it during the
        // clean-up.
        if (!local->isAuthenticated())
            local->setAuthenticatedPostNotification(true, false);
        local->setAcceptedInvite(nullptr);
        local->setInviteStatus(0);
        LDTurnBasedTest::TearDown();
    }
    // The invitation is put on the local player before the screen exists, so a test can see the
    // acceptance end when it is cleared again. Pass false for `settle` when the answer is held
    // back and the test has to go on while the request is open.
    Ref<LDMatchmakerViewControllerPrivate> show(Ref<LDInvite> invite, bool settle = true) {
        LDLocalPlayer::localPlayer()->setAcceptedInvite(invite);
        screen = make<LDMatchmakerViewControllerPrivate>(std::move(invite));
        navigation = make<SysNavigationController>(screen);
        driver.window()->setRootViewController(navigation);
        driver.render();
        // The first appearance's animations hold the views until they end.
        driver.advance(2);
        if (settle)
            idle();
        return screen;
    }
    static std::size_t accepts() { return requestsFor("ld-invitation-accept").size(); }

    // Guards acceptAnswer, which the test sets and the answering function reads.
    std::mutex lock;
    // Null stands for the normal successful answer.
    Ref<LDResponse> acceptAnswer;
    SysUIDriver driver;
    Ref<LDMatchmakerViewControllerPrivate> screen;
    Ref<SysNavigationController> navigation;
};

TEST_F(LDMatchmakerAcceptanceTest, SignedOutNothingIsSentAndTheSignInAcceptsOnce) {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // Signed out without a notice and before the screen appears, so its first appearance finds no
    // signed-in player.
    local->setAuthenticatedPostNotification(false, false);
    show(invitation(1));
    EXPECT_FALSE(screen->sentAccept());
    EXPECT_EQ(accepts(), 0u);

    // This time the notice is posted, and it alone sets off the waiting acceptance; the screen
    // does not appear anew.
    local->setAuthenticatedPostNotification(true, true);
    idle();
    EXPECT_TRUE(screen->sentAccept());
    EXPECT_EQ(accepts(), 1u);
    // A second sign-in notice and a second appearance start nothing more.
    local->setAuthenticatedPostNotification(true, true);
    // Both triggers have now fired again, yet the count stays at 1: one screen accepts its
    // invitation once.
    screen->viewDidAppear(false);
    idle();
    EXPECT_EQ(accepts(), 1u);
}

TEST_F(LDMatchmakerAcceptanceTest, TheAcceptanceCarriesTheInvitationsVersionAndConnectsToTheInviter) {
    struct Case {
        std::optional<std::int64_t> version;
        std::uint8_t matchVersion;
    };
    // Version 1 must travel in the request header and become the match's version. Without a
    // version the header lacks the key and the match gets 0.
    for (const Case& c : {Case{1, 1}, Case{std::nullopt, 0}}) {
        // Drops the first case's request, so that exactly one is expected in each round.
        daemon->clearRequests();
        show(invitation(c.version));
        auto sent = requestsFor("ld-invitation-accept");
        ASSERT_EQ(sent.size(), 1u);
        const SysValue* version = in(sent[0].header, "invite-version");
        EXPECT_EQ(version != nullptr, c.version.has_value());
        SysDictionary body = bodyOf(sent[0]);
        // Only the presence of the connection data is checked, not its content.
        const SysValue* blob = in(body, "self-blob");
        EXPECT_TRUE(blob && blob->data() && !blob->data()->empty()) << "this device's connection data";

        ASSERT_TRUE(screen->match());
        EXPECT_EQ(screen->match()->version(), c.matchVersion);
        auto tokens = screen->match()->playerPushTokens();
        // Checked before the lookup below, because operator[] on a missing key would quietly add
        // an empty entry.
        ASSERT_TRUE(tokens.count("G:ann"));
        EXPECT_EQ(std::string(tokens["G:ann"].view()), "ann/1");
        EXPECT_FALSE(LDLocalPlayer::localPlayer()->acceptedInvite()) << "the acceptance is over";
    }
}

TEST_F(LDMatchmakerAcceptanceTest, AFailedOrWithdrawnAcceptanceConnectsNothingAndIsOver) {
    {
        // The block frees the lock before the screen is shown. The answering function takes the
        // same lock, so holding it any longer would block the answer the test waits for.
        std::lock_guard guard(lock);
        acceptAnswer = LDAnswerOfError(5000);
    }
    show(invitation(1));
    // The inviter is the first and here the only invited friend looked at; the failure appears as
    // status 3 on that player.
    EXPECT_EQ(screen->invitedFriends()[0]->inviteStatus(), 3) << "the inviter's row shows the failure";
    EXPECT_FALSE(LDLocalPlayer::localPlayer()->acceptedInvite());
    // The match object exists even after the failure, but the inviter's token never got into it.
    EXPECT_TRUE(screen->match()->playerPushTokens().empty());

    // Withdrawn while the answer was on its way.
    {
        std::lock_guard guard(lock);
        // Back to the successful answer, so what ends the screen below is the withdrawal and not
        // an error.
        acceptAnswer = nullptr;
    }
    auto invite = invitation(1);
    // Marked before the screen is made, so the flag is already there when the answer arrives. The
    // screen is built by hand because the delegate has to be in place before it appears.
    invite->setCancelled(true);
    auto game = std::make_shared<Game>();
    LDLocalPlayer::localPlayer()->setAcceptedInvite(invite);
    screen = make<LDMatchmakerViewControllerPrivate>(invite);
    screen->setDelegate(game);
    navigation = make<SysNavigationController>(screen);
    driver.window()->setRootViewController(navigation);
    driver.render();
    idle();
    // One request from each half, as nothing was cleared between them: the withdrawn invitation is
    // still sent, and the withdrawal takes effect afterwards.
    EXPECT_EQ(accepts(), 2u);
    EXPECT_TRUE(screen->hasEnded()) << "the screen is cancelled";
    EXPECT_FALSE(screen->match()) << "and lets go of its match, unconnected";
    EXPECT_EQ(game->cancelled, 1);
    EXPECT_FALSE(LDLocalPlayer::localPlayer()->acceptedInvite());
}

TEST_F(LDMatchmakerAcceptanceTest, ALateAnswerForAGoneScreenStillEndsTheAcceptance) {
    // The acceptance waits while the game lets the screen go.
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        // Everything but the acceptance is answered at once; that one stays open until the test
        // answers it.
        if (r.key() != "ld-invitation-accept")
            d.answer(r, resultAnswer("ok"));
    });
    show(invitation(1), false);
    ASSERT_TRUE(LDRunMainUntil([] { return requestsFor("ld-invitation-accept").size() == 1; }));
    // Keeps a copy of the open request, to be answered by hand once the screen is gone.
    auto sent = requestsFor("ld-invitation-accept");
    WeakRef<LDMatchmakerViewControllerPrivate> weak = screen;
    // Another root controller and the two cleared references let go of the screen; the driver then
    // runs on so that animations release their views too.
    driver.window()->setRootViewController(make<SysViewController>());
    screen = nullptr;
    navigation = nullptr;
    driver.advance(2);
    driver.render();
    // The case is real only if the screen is truly destroyed while its invitation is still
    // pending, so both are required before the answer goes out.
    ASSERT_TRUE(weak.expired());
    ASSERT_TRUE(LDLocalPlayer::localPlayer()->acceptedInvite());
    daemon->answer(sent[0], resultAnswer(SysDictionary{{"self-ticket", SysData::fromString("ticket")}}));
    // The result of the wait is ignored because the next line checks the same condition.
    LDRunMainUntil([] { return !LDLocalPlayer::localPlayer()->acceptedInvite(); });
    EXPECT_FALSE(LDLocalPlayer::localPlayer()->acceptedInvite());
}

TEST_F(LDMatchmakerAcceptanceTest, TheInvitersWithdrawalAsksAndAnotherInvitationEndsTheScreenSilently) {
    auto game = std::make_shared<Game>();
    LDLocalPlayer::localPlayer()->setAcceptedInvite(invitation(1));
    screen = make<LDMatchmakerViewControllerPrivate>(invitation(1));
    screen->setDelegate(game);
    navigation = make<SysNavigationController>(screen);
    driver.window()->setRootViewController(navigation);
    driver.render();
    idle();
    // Posts with the local player as the sender, as the screen expects of such notices.
    auto post = [](const char* name, SysDictionary info) {
        SysNotificationCenter::defaultCenter().post(name, LDLocalPlayer::localPlayer(), std::move(info));
    };
    post(LDCancelledGameInviteNotification, SysDictionary{{"invite-id", "invite-2"}});
    // The link to the made-up device may have failed meanwhile and asked its own question.
    EXPECT_TRUE(!screen->alert() || screen->alert()->tag() != LDMatchmakerViewControllerPrivate::inviteCancelledAlert)
        << "another invitation's withdrawal";
    // The ID matches the screen's own invitation, so this time the player is asked; the notice for
    // "invite-2" above raised no such question.
    post(LDCancelledGameInviteNotification, SysDictionary{{"invite-id", "invite-1"}});
    ASSERT_TRUE(screen->alert());
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::inviteCancelledAlert);

    // Accepting another invitation ends the screen without asking and takes the open alert down
    // with it. In contrast to a withdrawal found on acceptance, the delegate's count stays at 0.
    post(LDAcceptedGameInviteNotification, {});
    EXPECT_TRUE(screen->hasEnded());
    EXPECT_FALSE(screen->alert());
    EXPECT_EQ(game->cancelled, 0) << "the game hears of the new invitation instead";
    EXPECT_EQ(screen->delegate(), game) << "the delegate is put back";
}

// For a hosted invitation the daemon still gets the acceptance, but the screen makes no match to
// connect; the pending invitation is cleared all the same.
TEST_F(LDMatchmakerAcceptanceTest, AHostedInvitationIsAcceptedWithoutAMatch) {
    show(invitation(1, true));
    auto sent = requestsFor("ld-invitation-accept");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(screen->match());
    EXPECT_FALSE(LDLocalPlayer::localPlayer()->acceptedInvite());
}

} // namespace
