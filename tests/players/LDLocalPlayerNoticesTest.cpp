/*
 * Posts notices in the daemon's name and checks how the local player reacts: it passes invite
 * notices on under its own name, calls the hooks of the multiplayer link, cancels an accepted
 * invite, reloads the friend list or signs out. The last test leaves notices aside and checks how
 * e-mail addresses are compared. The link and the sign-in questions are shared by the whole
 * process, so a test that installs its own puts them back at its end.
 */
#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/contacts/SysContactPerson.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDMultiplayerLink.h"
#include "ludora/players/LDSignInQuestions.h"

namespace ludora {

// The multiplayer module's invite stands in here as a bare object with an identifier.
class LDInvite : public SysObject {
public:
    std::string inviteID;
    std::string inviter;
    bool cancelled = false;
};

namespace {

using LDLocalPlayerNoticesTest = LDLocalPlayerFixture;

// The sender marks the notice as the daemon's. A later test posts an accepted invite with a null
// sender, and the player does not act on it.
void postFromDaemon(const char* name, SysDictionary userInfo) {
    SysNotificationCenter::defaultCenter().post(name, LDDaemonNoticeCenter(), std::move(userInfo));
}

std::string thisApplication() {
    return SysApplication::mainBundle()->bundleIdentifier();
}

TEST_F(LDLocalPlayerNoticesTest, InviteAnswersForThisApplicationArePassedOnByTheLocalPlayer) {
    auto player = LDLocalPlayer::localPlayer();
    std::vector<SysNotification> passedOn;
    // Watching with the player as sender leaves out the daemon's own post of the same name, so the
    // list holds just what the player posts again.
    auto watch = SysNotificationCenter::defaultCenter().addObserver(
        LDDeclineGameInviteNotification, player.get(), [&](const SysNotification& n) { passedOn.push_back(n); });
    // The two short keys are there to show that the dictionary is handed on whole, since the final
    // check compares all of it.
    SysDictionary answer{{LDBundleIDKey, thisApplication()}, {"I", "G:2"}, {"y", 3}};
    postFromDaemon(LDDeclineGameInviteNotification, answer);
    postFromDaemon(LDDeclineGameInviteNotification, SysDictionary{{LDBundleIDKey, "org.example.other"}, {"I", "G:2"}});
    // A notice that names no application counts as not meant for this one. Of the three posts just
    // the first qualifies, hence the size of 1.
    postFromDaemon(LDDeclineGameInviteNotification, SysDictionary{{"I", "G:2"}});
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0].userInfo, answer);
}

// Two of the five posts count. The first names this application and makes looks 1; the third does
// the same for events. The second names another application, the fourth names none, and the fifth
// lacks the daemon as sender.
TEST_F(LDLocalPlayerNoticesTest, InviteLookUpsAreOnlyForThisApplication) {
    int looks = 0, events = 0;
    LDMultiplayerLink link;
    link.lookForInvite = [&] {
        ++looks;
    };
    link.lookForEvent = [&] {
        ++events;
    };
    LDMultiplayerLink::setCurrent(link);
    // The result is not needed. The call makes sure that the local player exists before the
    // notices are posted.
    LDLocalPlayer::localPlayer();
    postFromDaemon(LDAcceptedGameInviteNotification, SysDictionary{{LDBundleIDKey, thisApplication()}});
    postFromDaemon(LDPlayersToInviteNotification, SysDictionary{{LDBundleIDKey, "org.example.other"}});
    postFromDaemon(LDAcceptedTurnBasedGameEventNotification, SysDictionary{{LDBundleIDKey, thisApplication()}});
    postFromDaemon(LDAcceptedTurnBasedGameEventNotification, SysDictionary{});
    // The same names from anyone but the daemon are not the daemon's notices.
    SysNotificationCenter::defaultCenter().post(LDAcceptedGameInviteNotification, nullptr,
                                                SysDictionary{{LDBundleIDKey, thisApplication()}});
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(events, 1);
    // The hooks refer to counters on this stack frame, so they must be gone before the test
    // returns.
    LDMultiplayerLink::setCurrent({});
}

TEST_F(LDLocalPlayerNoticesTest, ACancelledInviteIsPassedOnUnlessItIsTheAcceptedOne) {
    auto player = LDLocalPlayer::localPlayer();
    std::vector<SysNotification> passedOn;
    auto watch = SysNotificationCenter::defaultCenter().addObserver(
        LDCancelledGameInviteNotification, player.get(), [&](const SysNotification& n) { passedOn.push_back(n); });
    postFromDaemon(LDCancelledGameInviteNotification, SysDictionary{{"x", 1}});
    EXPECT_TRUE(passedOn.empty()) << "without an identifier it is only logged";
    postFromDaemon(LDCancelledGameInviteNotification, SysDictionary{{LDInviteIDKey, "I-1"}, {"extra", 2}});
    ASSERT_EQ(passedOn.size(), 1u);
    // Unlike a declined invite, a cancelled one is passed on with its identifier alone; the
    // "extra" entry is dropped.
    EXPECT_EQ(passedOn[0].userInfo, (SysDictionary{{LDInviteIDKey, "I-1"}}));
}

TEST_F(LDLocalPlayerNoticesTest, TheInviteThatMatchedIsTheOneCancelled) {
    LDMultiplayerLink link;
    // The player reads and marks invites through these three hooks, so it needs no knowledge of
    // the invite's type.
    link.inviteIDOf = [](const Ref<LDInvite>& invite) {
        return std::optional<std::string>(invite->inviteID);
    };
    link.inviterOf = [](const Ref<LDInvite>& invite) {
        return std::optional<std::string>(invite->inviter);
    };
    link.markCancelled = [](const Ref<LDInvite>& invite) {
        invite->cancelled = true;
    };
    LDMultiplayerLink::setCurrent(link);
    LDSignInQuestions saved = LDSignInQuestions::current();
    LDSignInQuestions questions;
    // The list is shared with the alert hook, which therefore keeps it alive for as long as the
    // hook itself exists.
    auto titles = std::make_shared<std::vector<std::string>>();
    questions.alertInviteCancelled = [titles](const std::string& title) {
        titles->push_back(title);
    };
    LDSignInQuestions::setCurrent(questions);
    auto player = signIn(playerRecord("G:1", "me"));
    answer("ld-get-profile-info", resultAnswer(SysArray{SysValue(playerRecord("G:2", "Bo"))}));
    // The answer is ready but held back, which leaves a gap between the notice and the end of the
    // inviter's load for a second invite to arrive in.
    hold("ld-get-profile-info");
    auto first = make<LDInvite>();
    first->inviteID = "I-1";
    first->inviter = "G:2";
    player->setAcceptedInvite(first);
    // The identifier equals that of the accepted invite, so the player cancels it instead of
    // passing the notice on, and first loads the inviter to name them in the alert. Request 1 was
    // the sign-in and request 2 is this load.
    postFromDaemon(LDCancelledGameInviteNotification, SysDictionary{{LDInviteIDKey, "I-1"}});
    ASSERT_TRUE(seen(2)) << "the inviter loads";
    auto second = make<LDInvite>();
    second->inviteID = "I-2";
    second->inviter = "G:3";
    player->setAcceptedInvite(second); // a newer invite is accepted meanwhile
    release("ld-get-profile-info");
    // The player must remember which invite matched when the notice came. If it took the accepted
    // invite at the time of the answer, it would cancel I-2 here instead of I-1.
    ASSERT_TRUE(LDRunMainUntil([&] { return first->cancelled; }));
    EXPECT_FALSE(second->cancelled);
    EXPECT_EQ(player->acceptedInvite(), second);
    // The expected name comes from a player made of the same record, so the check does not depend
    // on how display names are formatted.
    auto bo = make<LDPlayer>(playerRecord("G:2", "Bo"))->displayName();
    ASSERT_TRUE(bo);
    EXPECT_EQ(*titles, (std::vector<std::string>{*bo + " cancelled the game"})) << "the alert names the inviter";

    // An inviter who does not load is named as the anonymous player, and the invite is cancelled all the same.
    answer("ld-get-profile-info",
           resultAnswer(SysValue(), userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure)));
    hold("ld-get-profile-info");
    postFromDaemon(LDCancelledGameInviteNotification, SysDictionary{{LDInviteIDKey, "I-2"}});
    ASSERT_TRUE(seen(3));
    release("ld-get-profile-info");
    ASSERT_TRUE(LDRunMainUntil([&] { return second->cancelled; }));
    // This time the cancelled invite is still the accepted one, so it is cleared. In the first
    // round I-2 had taken its place and had to stay.
    EXPECT_EQ(player->acceptedInvite(), nullptr);
    ASSERT_EQ(titles->size(), 2u);
    EXPECT_EQ(titles->back(), *LDPlayer::anonymousPlayer()->alias() + " cancelled the game");
    LDSignInQuestions::setCurrent(saved);
    LDMultiplayerLink::setCurrent({});
}

TEST_F(LDLocalPlayerNoticesTest, AStaleFriendListReloadsAndAResetSignsOut) {
    auto record = playerRecord("G:1", "me");
    record->accountName = "me@example.org";
    auto player = signIn(record);
    answer("ld-get-friend-player-ids", resultAnswer(SysArray{"G:5"}));
    // A stale leaderboard does not concern the friends. Just the second notice leads to a request,
    // which is why one is expected below.
    postFromDaemon(LDInvalidatedCacheNotificationName, SysDictionary{{LDBagKey, "ld-get-leaderboard"}});
    postFromDaemon(LDInvalidatedCacheNotificationName, SysDictionary{{LDBagKey, "ld-get-friend-player-ids"}});
    ASSERT_TRUE(LDRunMainUntil([&] { return player->friends().has_value(); }));
    EXPECT_EQ(requestsFor("ld-get-friend-player-ids").size(), 1u);
    EXPECT_TRUE(player->isPlayerAFriend(make<LDPlayer>(playerRecord("G:5", "x"))));

    std::vector<std::string> order;
    auto a = SysNotificationCenter::defaultCenter().addObserver(
        LDPlayerAuthenticationDidChangeNotificationName, player.get(),
        [&](const SysNotification&) { order.push_back("authentication"); });
    auto b = SysNotificationCenter::defaultCenter().addObserver(
        LDPlayerDidChangeNotificationName, player.get(), [&](const SysNotification&) { order.push_back("player"); });
    postFromDaemon(LDLocalUserResetNotification, {});
    // The player's state is reset by the time the post returns, without running the main loop.
    EXPECT_FALSE(player->isAuthenticated());
    EXPECT_EQ(player->accountName(), "me@example.org");
    EXPECT_FALSE(player->alias());
    // The change notices come later than the reset itself, so the clock is moved on before they
    // are awaited. Their order is part of the check: authentication first, then player.
    SysClock::advance(SysSeconds(0.2));
    ASSERT_TRUE(LDRunMainUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"authentication", "player"}));
}

TEST_F(LDLocalPlayerNoticesTest, AddressesMatchExactly) {
    auto record = playerRecord("G:1", "me");
    auto address = LDPlayerEmailInternal::internalRepresentation();
    address->address = "Me@example.org";
    record->emailAddresses = std::vector<Ref<LDPlayerEmailInternal>>{address};
    auto player = signIn(record);
    EXPECT_TRUE(player->hasEmailAddress("Me@example.org"));
    EXPECT_FALSE(player->hasEmailAddress("me@example.org")) << "case counts";

    SysContactPerson person;
    EXPECT_FALSE(player->matchesContactRecord(person)) << "no e-mail property";
    // This makes an empty list, which is a different case from the missing list above; neither may
    // match.
    person.emails.emplace();
    EXPECT_FALSE(player->matchesContactRecord(person)) << "a property without values";
    // The matching address comes second, so the search has to go on past the first entry.
    person.emails = std::vector<std::string>{"other@example.org", "Me@example.org"};
    EXPECT_TRUE(player->matchesContactRecord(person));
    person.emails = std::vector<std::string>{"me@example.org"};
    EXPECT_FALSE(player->matchesContactRecord(person));
}

} // namespace
} // namespace ludora
