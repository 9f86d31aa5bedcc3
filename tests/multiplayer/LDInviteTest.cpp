// Invites from arenad's dictionaries, and the look-up that hands an accepted
// invite or players to invite to the game.

#include "multiplayer/LDMultiplayerFixture.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/players/LDDaemonNotices.h"

#include <thread>

namespace ludora {
namespace {

TEST(LDInvite, FromDictionaries) {
    auto originator = playerRecord("G:inviter", "Ann");
    const struct {
        SysDictionary dictionary;
        bool made;
        std::optional<std::string> alias;
        bool hosted;
    } cases[] = {
        {{{"invite-id", "i1"}, {"peer-id", "G:inviter"}, {"originatorPlayer", originator}, {"server-based", true}},
         true,
         "Ann",
         true},
        // As arenad keeps it: the record's fields in a dictionary.
        {{{"invite-id", "i1"},
          {"peer-id", "G:inviter"},
          {"originatorPlayer", SysDictionary{{"playerID", "G:inviter"}, {"alias", "Ann"}, {"validPieces", 1}}}},
         true,
         "Ann",
         false},
        {{{"invite-id", "i1"}, {"peer-id", "G:inviter"}}, true, std::nullopt, false}, // an empty record
        {{{"invite-id", "i1"}, {"peer-id", "G:inviter"}, {"server-based", 0}}, true, std::nullopt, false},
        {{{"invite-id", "i1"}, {"originatorPlayer", originator}}, false, std::nullopt, false},
        {{{"peer-id", "G:inviter"}}, false, std::nullopt, false},
        {{{"invite-id", 7}, {"peer-id", "G:inviter"}}, false, std::nullopt, false},
        {{}, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        Ref<LDInvite> invite = LDInvite::inviteWithDictionary(c.dictionary);
        ASSERT_EQ(invite != nullptr, c.made) << SysDescribe(c.dictionary);
        if (!invite)
            continue;
        EXPECT_EQ(invite->inviteID(), "i1");
        EXPECT_EQ(invite->inviter(), "G:inviter");
        ASSERT_TRUE(invite->invitingPlayer());
        EXPECT_EQ(invite->invitingPlayer()->alias(), c.alias);
        if (c.alias) {
            EXPECT_EQ(invite->invitingPlayer()->playerID(), "G:inviter");
        }
        EXPECT_EQ(invite->isHosted(), c.hosted);
        EXPECT_EQ(invite->inviteDictionary(), c.dictionary);
        EXPECT_FALSE(invite->isCancelled());
    }
}

TEST(LDInvite, Description) {
    auto invite = LDInvite::inviteWithDictionary(
        SysDictionary{{"invite-id", "i1"}, {"peer-id", "G:2"}, {"message", "hi"}, {"server-based", true}});
    ASSERT_TRUE(invite);
    invite->setCancelled(true);
    EXPECT_EQ(invite->description(),
              "{\n\t inviteID = i1\n\t inviter = G:2\n\t message = hi\n\t hosted = 1\n\t cancelled = 1\n}");
}

/// What the game's invite handler received.
struct InviteCalls {
    std::vector<Ref<LDInvite>> invites;
    std::vector<LDMatchmaker::PlayerIDs> players;
    bool onMainThread = true;
    LDMatchmaker::InviteHandler handler() {
        return [this](const Ref<LDInvite>& invite, const LDMatchmaker::PlayerIDs& ids) {
            onMainThread = onMainThread && SysQueue::isMainThread();
            invites.push_back(invite);
            players.push_back(ids);
        };
    }
    std::size_t calls() const { return invites.size(); }
};

class LDInviteLookUpTest : public LDMultiplayerTest {
protected:
    void SetUp() override {
        LDMultiplayerTest::SetUp();
        auto player = LDLocalPlayer::localPlayer();
        player->setAcceptedInvite(nullptr);
        _accepted = SysNotificationCenter::defaultCenter().addObserver(
            LDAcceptedGameInviteNotification, player.get(), [this](const SysNotification&) { ++acceptedNotices; });
        _players = SysNotificationCenter::defaultCenter().addObserver(
            LDPlayersToInviteNotification, player.get(), [this](const SysNotification&) { ++playersNotices; });
    }
    void TearDown() override {
        _accepted.cancel();
        _players.cancel();
        LDLocalPlayer::localPlayer()->setAcceptedInvite(nullptr);
        LDMultiplayerTest::TearDown();
    }

    int acceptedNotices = 0;
    int playersNotices = 0;

private:
    SysSubscription _accepted, _players;
};

const SysDictionary kInvite{{"invite-id", "i9"},
                            {"peer-id", "G:inviter"},
                            {"message", "join me"},
                            {"session-token", SysData::fromString("secret-session")},
                            {"peer-push-token", SysData::fromString("secret-push")}};

TEST_F(LDInviteLookUpTest, AnAcceptedInviteGoesToTheHandlerAndTheLocalPlayer) {
    answer("ld-get-accepted-invite", LDAnswerWithResult(kInvite));
    InviteCalls calls;
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(calls.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return calls.calls() == 1; }));
    ASSERT_TRUE(calls.invites[0]);
    EXPECT_EQ(calls.invites[0]->inviteID(), "i9");
    EXPECT_EQ(calls.invites[0]->message(), "join me");
    EXPECT_FALSE(calls.players[0]);
    EXPECT_TRUE(calls.onMainThread);
    EXPECT_EQ(LDLocalPlayer::localPlayer()->acceptedInvite(), calls.invites[0]);
    EXPECT_EQ(acceptedNotices, 1);
    EXPECT_EQ(playersNotices, 0);
    idle();
    EXPECT_TRUE(requestsFor("ld-get-players-to-invite").empty());
    // The result's line is logged without the invitation's secrets.
    ASSERT_TRUE(logContains("LDGetAcceptedGameInviteDataRequest result: "));
    for (const auto& line : logLines())
        EXPECT_EQ(line.find(SysValue(SysData::fromString("secret-session")).description()), std::string::npos);
}

TEST_F(LDInviteLookUpTest, WithoutAnInvitePlayersToInviteGoToTheHandler) {
    answer("ld-get-players-to-invite", LDAnswerWithResult(SysArray{"G:1", "G:2"}));
    InviteCalls calls;
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(calls.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return calls.calls() == 1; }));
    EXPECT_FALSE(calls.invites[0]);
    EXPECT_EQ(calls.players[0], (std::vector<std::string>{"G:1", "G:2"}));
    EXPECT_EQ(playersNotices, 1);
    EXPECT_EQ(acceptedNotices, 0);
    EXPECT_EQ(keysSeen(), (std::vector<std::string>{"ld-get-accepted-invite", "ld-get-players-to-invite"}));
}

TEST_F(LDInviteLookUpTest, NothingPendingCallsNothing) {
    const Ref<LDResponse> nothing[] = {
        LDResponse::response(),
        LDAnswerWithResult(SysArray{}),
        LDResponse::responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure)),
    };
    for (const auto& players : nothing) {
        answer("ld-get-players-to-invite", players);
        InviteCalls calls;
        daemon->clearRequests();
        LDMatchmaker::sharedMatchmaker()->setInviteHandler(calls.handler());
        ASSERT_TRUE(LDRunMainUntil([] { return requestsFor("ld-get-players-to-invite").size() == 1; }));
        idle();
        EXPECT_EQ(calls.calls(), 0u);
        LDMatchmaker::sharedMatchmaker()->setInviteHandler(nullptr);
    }
    EXPECT_EQ(acceptedNotices + playersNotices, 0);
    // An empty answer makes an invite without identifier, which is refused with its line.
    EXPECT_TRUE(logContains("invalid invite: {"));
}

void plainHandler(const Ref<LDInvite>&, const LDMatchmaker::PlayerIDs&) {}

TEST_F(LDInviteLookUpTest, OnlyANewHandlerStartsALookUp) {
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    matchmaker->setInviteHandler(plainHandler);
    ASSERT_TRUE(seen(2)); // both look-ups
    idle();
    matchmaker->setInviteHandler(plainHandler);
    idle();
    EXPECT_EQ(daemon->requests().size(), 2u) << "the same handler again looks for nothing";
    matchmaker->setInviteHandler(nullptr);
    idle();
    EXPECT_EQ(daemon->requests().size(), 2u) << "without a handler there is nobody to tell";
}

TEST_F(LDInviteLookUpTest, ALookUpFromAnotherThreadRunsOnTheMainThreadAndOneAtATime) {
    answer("ld-get-accepted-invite", LDAnswerWithResult(kInvite));
    hold("ld-get-accepted-invite");
    InviteCalls calls;
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    matchmaker->setInviteHandler(calls.handler());
    ASSERT_TRUE(seen(1));
    std::thread([matchmaker] { matchmaker->lookForInvite(); }).join();
    matchmaker->lookForInvite();
    LDRunMainFor(std::chrono::milliseconds(50)); // the look-up is still held
    EXPECT_EQ(requestsFor("ld-get-accepted-invite").size(), 1u) << "calls while one runs are dropped";
    release("ld-get-accepted-invite");
    ASSERT_TRUE(LDRunMainUntil([&] { return calls.calls() == 1; }));
    // Idle again, a call from another thread runs on the main queue.
    answer("ld-get-accepted-invite", LDAnswerWithResult(kInvite));
    std::thread([matchmaker] { matchmaker->lookForInvite(); }).join();
    ASSERT_TRUE(LDRunMainUntil([&] { return calls.calls() == 2; }));
    EXPECT_TRUE(calls.onMainThread);
}

TEST_F(LDInviteLookUpTest, TheLocalPlayerReachesTheMatchmaker) {
    answer("ld-get-accepted-invite", LDAnswerWithResult(kInvite));
    InviteCalls calls;
    auto matchmaker = LDMatchmaker::sharedMatchmaker();
    matchmaker->setInviteHandler(calls.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return calls.calls() == 1; }));

    // arenad's notice for this application fetches again; one for another does not.
    const std::string thisApplication = SysApplication::mainBundle()->bundleIdentifier();
    SysNotificationCenter::defaultCenter().post(LDAcceptedGameInviteNotification, LDDaemonNoticeCenter(),
                                                SysDictionary{{LDBundleIDKey, "org.example.other"}});
    SysNotificationCenter::defaultCenter().post(LDPlayersToInviteNotification, LDDaemonNoticeCenter(),
                                                SysDictionary{{LDBundleIDKey, thisApplication}});
    ASSERT_TRUE(LDRunMainUntil([&] { return calls.calls() == 2; }));
    EXPECT_EQ(requestsFor("ld-get-accepted-invite").size(), 2u);

    // The inviter's withdrawal of the accepted invite marks that invite cancelled.
    Ref<LDInvite> accepted = LDLocalPlayer::localPlayer()->acceptedInvite();
    ASSERT_TRUE(accepted);
    SysNotificationCenter::defaultCenter().post(LDCancelledGameInviteNotification, LDDaemonNoticeCenter(),
                                                SysDictionary{{LDInviteIDKey, "i9"}});
    ASSERT_TRUE(LDRunMainUntil([&] { return accepted->isCancelled(); }));
    EXPECT_EQ(LDLocalPlayer::localPlayer()->acceptedInvite(), nullptr);

    // A finished sign-in looks again.
    daemon->clearRequests();
    LDLocalPlayer::localPlayer()->finishAuthenticationWithError(nullptr);
    ASSERT_TRUE(LDRunMainUntil([&] { return calls.calls() == 3; }));
    EXPECT_EQ(requestsFor("ld-get-accepted-invite").size(), 1u);
}

} // namespace
} // namespace ludora
