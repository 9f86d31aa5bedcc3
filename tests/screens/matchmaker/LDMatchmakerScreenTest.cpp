// The real-time matchmaker's body over the scripted daemon: its slots for each kind of screen, adding,
// removing and emptying slots, the notices it keeps hearing while covered, the title bar and layout,
// the waiting time, and that its timers do not keep a released screen alive.

#include "multiplayer/LDMatchFixture.h"
#include "multiplayer/LDTurnBasedFixture.h"
#include "screens/matchmaker/LDMatchmakerScreenSupport.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ludora;

namespace {

using test::request;
using test::slots;
using test::somebody;

// Each test builds a screen through show or showInSheet, which store it in `screen` and
// `navigation` and settle it, so the assertions see a screen whose first loads have been answered.
// The scripted daemon answers from `activity` and `friendIDs`, and a test that needs other answers
// changes these two before it shows the screen.
class LDMatchmakerScreenTest : public LDTurnBasedTest {
protected:
    void SetUp() override {
        LDTurnBasedTest::SetUp();
        auto profiles =
            std::vector{playerRecord("G:ann", "ann"), playerRecord("G:bob", "bob"), playerRecord("G:cat", "cat")};
        // The profiles are copied into the answerer, while `friendIDs` and `activity` are read
        // through `this` when a request arrives. A value set after SetUp therefore still counts,
        // but only for requests made after it.
        answerByKey([this, profiles](const std::string& key, const SysDictionary&) -> Ref<LDResponse> {
            if (key == "ld-get-friend-player-ids")
                return resultAnswer(friendIDs);
            if (key == "ld-get-profile-info")
                return LDAnswerOfRecords(profiles);
            if (key == "ld-get-flow-rate")
                return resultAnswer(SysValue(activity));
            return nullptr;
        });
    }
    void TearDown() override {
        // The local player outlives the test, and the screen writes an invite status to it. The
        // screen is let go first, then the sign-in and the status are put back, so that a test
        // that signed out or left status 12 behind does not change the start of the next one.
        screen = nullptr;
        navigation = nullptr;
        Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
        if (!local->isAuthenticated())
            local->setAuthenticatedPostNotification(true, false);
        local->setInviteStatus(0);
        LDTurnBasedTest::TearDown();
    }
    /// The screen on a navigation stack in `driver`'s window, its first loads answered.
    Ref<LDMatchmakerViewControllerPrivate> show(Ref<LDMatchmakerViewControllerPrivate> made, SysUIDriver& on) {
        // Storing the new screen and giving the window a new root replaces the screen before it,
        // so one test may call show several times, each time with fresh slots.
        screen = std::move(made);
        navigation = make<SysNavigationController>(screen);
        on.window()->setRootViewController(navigation);
        settle(on);
        return screen;
    }
    Ref<LDMatchmakerViewControllerPrivate> show(Ref<LDMatchRequest> matchRequest) {
        return show(make<LDMatchmakerViewControllerPrivate>(std::move(matchRequest)), driver);
    }
    void settle(SysUIDriver& on) {
        // The players of a handed-in match are made on a worker after their request has finished: an empty
        // request queue alone does not mean that they are seated.
        auto answered = [this] {
            // With no screen, an empty queue is enough. A screen that has ended counts as answered
            // even while it is still marked as loading, since otherwise a cancelled load could
            // keep the wait going.
            return LDDataRequest::requestQueue()->operationCount() == 0 &&
                   (!screen || !screen->loadingExistingPlayers() || screen->hasEnded());
        };
        // One answer can lead to another request or to a delayed call, so waiting and moving the
        // clock take turns. The four rounds advance 1.6 seconds in all, which is less than the
        // 3-second step in which a covered screen retries a return to empty.
        for (int i = 0; i < 4; ++i) {
            LDRunMainUntil(answered);
            on.advance(0.4);
        }
        on.render();
    }
    void settle() { settle(driver); }
    /// The screen for 2 to 4 players in a form sheet over a plain root of `on`'s window, its first loads
    /// answered; answers the root.
    Ref<SysViewController> showInSheet(SysUIDriver& on) {
        auto root = make<SysViewController>();
        on.window()->setRootViewController(root);
        screen = make<LDMatchmakerViewControllerPrivate>(request(2, 4));
        navigation = make<SysNavigationController>(screen);
        navigation->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        navigation->setFormSheetSize(LDUITheme::sharedTheme()->formSheetSize());
        // Presented without animation, so the sheet is not caught halfway in by the first settle.
        root->presentViewControllerAnimatedCompletion(navigation, false, nullptr);
        settle(on);
        return root;
    }
    /// Puts `player` into the first empty slot as the invitations do, in status `status`.
    void seat(const Ref<LDPlayer>& player, LDInviteStatus status) {
        // This writes straight into the screen's slot list, so a test can give a player any status
        // without an invitation being sent. The render afterwards draws the handset's `driver`
        // only; a test on the tablet has to settle its own driver.
        test::seat(screen, player, status);
        driver.render();
    }

    // Declared before the screen and the navigation controller, so it is destroyed after them.
    SysUIDriver driver;
    Ref<LDMatchmakerViewControllerPrivate> screen;
    Ref<SysNavigationController> navigation;
    // The answer to the flow rate request, which the screen takes as its automatch activity.
    std::int64_t activity = 0;
    // The friends that the daemon names. An ID without a profile in SetUp, such as "G:zed", comes
    // back as the placeholder player.
    SysArray friendIDs{"G:ann", "G:bob", "G:cat"};
};

TEST_F(LDMatchmakerScreenTest, AnInvitingScreenFillsItsSlotsToTheMinimumWhenItsViewLoads) {
    auto made = make<LDMatchmakerViewControllerPrivate>(request(2, 4));
    // The constructor seats only the local player. The empty slots come when the view loads, so
    // these first checks must run before show.
    EXPECT_EQ(slots(made), (std::vector<std::string>{"me"}));
    // The maximum of 4 less the local player leaves 3. An empty slot uses up no invitation, so
    // padding the list to the minimum does not lower this number.
    EXPECT_EQ(made->numberOfInvitesRemaining(), 3);
    EXPECT_EQ(LDLocalPlayer::localPlayer()->inviteStatus(), 8);
    show(made, driver);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "-"}));
    // The buttons for adding and removing slots exist only when the range leaves a choice. They
    // take one footer row and the waiting time the other, so 2 to 4 players give two rows and
    // exactly 2 give one.
    ASSERT_TRUE(screen->addRemovePlayersView());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(LDMatchmakerViewControllerPrivate::footerSection), 2u);
    EXPECT_TRUE(screen->friendPlayers() && screen->friendPlayers()->size() == 3u);
    EXPECT_EQ(screen->defaultInvitationMessage(), SysFormat(LDLocalizedString("DEFAULT_GAME_INVITATION_MESSAGE_FORMAT"),
                                                            LDGame::currentGame()->name().value_or("")));

    show(request(2, 2));
    EXPECT_FALSE(screen->addRemovePlayersView());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(LDMatchmakerViewControllerPrivate::footerSection), 1u);

    // The game's numbers may be anything: an unplayable request fills no slots and reserves nothing.
    auto huge = request(4000000000u, 4000000000u);
    // 4000000000 fits the unsigned 32-bit field but is beyond the signed maximum of 2147483647.
    // Padding to such a minimum would ask for billions of slots, so the list has to stay at the
    // local player alone.
    show(huge);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me"}));
}

TEST_F(LDMatchmakerScreenTest, ItsTableKeepsRulesOfItsOwn) {
    // Where this screen parts from the turn-based new-match screen: 10-point section headers, and a
    // footer of two rows, the slot buttons' and the waiting time's, whose height follows its text.
    show(request(2, 4));
    Ref<SysTableView> table = screen->tableView();
    using Screen = LDMatchmakerViewControllerPrivate;
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(table, Screen::headerSection), 10.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(table, Screen::slotSection), 10.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(table, Screen::footerSection), 10.0);
    ASSERT_EQ(table->numberOfRowsInSection(Screen::footerSection), 2u);
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, SysIndexPath::forRowInSection(0, Screen::footerSection)),
              46.0);
    // Compared with the label's own frame and not with a number, because the row has to grow with
    // whatever text the waiting time shows.
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, SysIndexPath::forRowInSection(1, Screen::footerSection)),
              screen->footerLabel()->frame().size.height);
}

TEST_F(LDMatchmakerScreenTest, TheTitleViewShowsTheRangeOfPlayers) {
    struct Case {
        std::uint32_t min, max;
        std::string text;
    };
    // The text depends on the distance between the two numbers. Equal ones show a single count in
    // its singular or plural form, neighbours such as 2 and 3 read as one or the other, and a
    // wider range such as 2 and 4 reads as from one to the other.
    const Case cases[] = {
        {2, 2, SysFormat(LDLocalizedString("PLAYER_COUNT_PLURAL"), std::string("2"))},
        {1, 1, SysFormat(LDLocalizedString("PLAYER_COUNT_SINGULAR"), std::string("1"))},
        {2, 3, SysFormat(LDLocalizedString("PLAYERS_N1_OR_N_PLUS_ONE_2_FORMAT"), std::string("2"), std::string("3"))},
        {2, 4, SysFormat(LDLocalizedString("PLAYERS_N1_TO_M2_FORMAT"), std::string("2"), std::string("4"))},
    };
    for (const Case& c : cases) {
        show(request(c.min, c.max));
        EXPECT_EQ(screen->navView()->playersLabel()->text(), c.text) << c.min << " to " << c.max;
    }
}

TEST_F(LDMatchmakerScreenTest, AnInvitedScreenWaitsForItsInviterAndKeepsItsHostedMode) {
    auto invite = make<LDInvite>();
    invite->setInvitingPlayer(somebody("ann"));
    invite->setInviter(std::string("G:ann"));
    auto made = make<LDMatchmakerViewControllerPrivate>(invite);
    // The invitation was not marked as hosted, so setting the flag on the screen has no effect. An
    // invited screen takes this mode from its invitation.
    made->setHosted(true);
    EXPECT_FALSE(made->isHosted()) << "the invitation decides";
    show(made, driver);
    // The inviter comes first, in status 7 (connecting), and the local player follows. On an
    // inviting screen the local player is first.
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"ann:7", "me"}));
    EXPECT_FALSE(screen->playButton());
    EXPECT_EQ(screen->footerLabel()->text(),
              SysFormat(LDLocalizedString("WAITING_FOR_HOST_FORMAT"), std::string("ann")));

    // Peer to peer, the game's connection reports are not for this screen.
    screen->setHostedPlayerConnected("G:bob", true);
    // Settling gives a profile load the time to finish, so unchanged slots mean that the report
    // was ignored and not merely that its player was still on the way.
    settle();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"ann:7", "me"}));
}

TEST_F(LDMatchmakerScreenTest, PlayersThatCouldNotBeLoadedTakeNoSlotAndAreNoFriends) {
    // "G:zed" has no profile: the load stands the shared placeholder in for it.
    friendIDs = SysArray{"G:ann", "G:zed"};
    show(request(2, 4));
    ASSERT_TRUE(screen->friendPlayers());
    // Two IDs were answered but only one has a profile. The placeholder is dropped from the list,
    // and its absence does not mark the whole load as failed.
    ASSERT_EQ(screen->friendPlayers()->size(), 1u);
    EXPECT_EQ((*screen->friendPlayers())[0]->alias(), "ann");
    EXPECT_FALSE(screen->loadingFriendsFailed());

    auto invite = make<LDInvite>();
    invite->setInvitingPlayer(somebody("bob"));
    invite->setInviter(std::string("G:bob"));
    invite->setHosted(true);
    show(make<LDMatchmakerViewControllerPrivate>(invite), driver);
    ASSERT_TRUE(screen->isHosted());
    // The invitation is hosted this time, so connection reports do count. This one still adds no
    // slot, because "G:zed" loads only as the placeholder.
    screen->setHostedPlayerConnected("G:zed", true);
    settle();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"bob:7", "me"}));
    screen->setHostedPlayerConnected("G:cat", false);
    settle();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"bob:7", "me"})) << "a departure of nobody shown";
    // The same ID whose departure was ignored now arrives with a profile, and it is added behind
    // the local player in status 8 (ready).
    screen->setHostedPlayerConnected("G:cat", true);
    settle();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"bob:7", "me", "cat:8"}));
}

TEST_F(LDMatchmakerScreenTest, AHandedInMatchIsKeptOnlyByAnInvitingScreenAndOnlyWithOtherPlayers) {
    show(request(2, 4));
    auto lonely = make<LDMatch>(std::string(LDBoardsLocalPlayerID));
    // The match holds nobody but the local player, so it is turned down at once. No load is
    // started, which is why the checks can follow without a settle.
    screen->addPlayersToMatch(lonely);
    EXPECT_FALSE(screen->match());
    EXPECT_FALSE(screen->loadingExistingPlayers());
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "-"}));
}

TEST_F(LDMatchmakerScreenTest, AHandedInMatchSeatsItsPlayersAsReadyUnlessTheyCannotBeLoaded) {
    test::MatchEnd me(LDBoardsLocalPlayerID), ann("G:ann"), zed("G:zed");
    // Each end connects to the other, and both connections must be up before the match is handed
    // in, because the screen loads the players that the match lists at that moment. Ann and zed
    // are not connected to each other.
    me.connect(ann);
    ann.connect(me);
    me.connect(zed);
    zed.connect(me);
    ASSERT_TRUE(me.waitConnected(ann));
    ASSERT_TRUE(me.waitConnected(zed));

    // "G:zed" has no profile: its placeholder is no player, so the match's players are not known.
    show(request(2, 4));
    screen->addPlayersToMatch(me.match);
    EXPECT_TRUE(screen->loadingExistingPlayers());
    settle();
    EXPECT_FALSE(screen->loadingExistingPlayers());
    // One missing profile rejects the whole load: ann has a profile and is still not seated. The
    // counts stay as they were, with none accepted and 3 invitations left.
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "-"})) << "nobody is seated as ready";
    EXPECT_EQ(screen->numberAccepted(), 0);
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 3);

    zed.match->disconnect();
    // The match drops zed only once the disconnect has come through on the main queue. Handing it
    // in earlier would load both players and fail again.
    ASSERT_TRUE(test::mainQueueUntil([&] { return me.match->playerIDs().size() == 1; }));
    auto made = make<LDMatchmakerViewControllerPrivate>(request(3, 4));
    // Handed in before the view loads, so the loaded player and the padding to the minimum have to
    // work together: me and ann, then one empty slot to reach 3.
    made->addPlayersToMatch(me.match);
    show(made, driver);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:8", "-"}));
    // The accepted count leaves out the local player. The invitations left are 4 less me and ann,
    // which is 2, and the empty slot is again not subtracted.
    EXPECT_EQ(screen->numberAccepted(), 1);
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 2);
    EXPECT_EQ(screen->match(), me.match);
    ASSERT_TRUE(screen->friendPlayers());
    for (const auto& offered : *screen->friendPlayers())
        EXPECT_NE(offered->playerID(), "G:ann") << "a player of the match is no longer offered";
    ann.match->disconnect();
    me.match->disconnect();
}

TEST_F(LDMatchmakerScreenTest, AHandedInMatchWhosePlayersLoadAfterACancelSeatsNobody) {
    test::MatchEnd me(LDBoardsLocalPlayerID), ann("G:ann");
    me.connect(ann);
    ann.connect(me);
    ASSERT_TRUE(me.waitConnected(ann));
    show(request(3, 4));
    screen->addPlayersToMatch(me.match);
    // This makes sure that the load is really under way, so that the cancel below falls between
    // the request and its answer.
    ASSERT_TRUE(screen->loadingExistingPlayers());
    screen->cancelButtonPressed();
    settle();
    // The profiles had time to arrive during the settle, yet both slots are still the empty ones
    // from the minimum of 3.
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "-", "-"}));
    EXPECT_EQ(screen->numberAccepted(), 0);
    ann.match->disconnect();
    me.match->disconnect();
}

TEST_F(LDMatchmakerScreenTest, SlotsAreAddedAndRemovedWithinTheRequestsRange) {
    show(request(2, 4));
    EXPECT_TRUE(screen->addPlayerButton()->isEnabled());
    EXPECT_FALSE(screen->removePlayerButton()->isEnabled()) << "no more slots than the minimum";
    // Called directly although its button is off: the method keeps to the minimum by itself and
    // does not rely on the button.
    screen->removePlayer();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "-"}));
    screen->addPlayer();
    EXPECT_TRUE(screen->removePlayerButton()->isEnabled()) << "an empty slot is uninvolved";
    screen->addPlayer();
    // The two additions before this one took the slots from 2 to 4. This third one is at the
    // maximum and changes nothing.
    screen->addPlayer();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "-", "-", "-"}));
    EXPECT_FALSE(screen->addPlayerButton()->isEnabled());

    // Removal takes the last uninvolved slot; involved ones stay.
    auto ann = somebody("ann"), bob = somebody("bob");
    seat(ann, LDInviteStatus::invited);
    seat(bob, LDInviteStatus::connecting);
    // Ann and bob took the first two empty slots, so the last one is still empty and goes. Three
    // slots remain, one above the minimum, but the next removal finds only involved players and
    // leaves them.
    screen->removePlayer();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:2", "bob:7"}));
    screen->removePlayer();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:2", "bob:7"}));
    // Invited (2) and connecting (7) do not count as accepted, so only the local player is listed.
    EXPECT_EQ(screen->acceptedPlayerIDs(), (std::vector<std::string>{LDBoardsLocalPlayerID}));
}

TEST_F(LDMatchmakerScreenTest, AnEndedSlotEmptiesAndMovesBehindTheOthers) {
    show(request(4, 4));
    auto ann = somebody("ann"), bob = somebody("bob"), cat = somebody("cat");
    seat(ann, LDInviteStatus::failed);
    seat(bob, LDInviteStatus::invited);
    // The slots before this are me, ann, bob and one empty. Ann's slot is emptied and moves behind
    // bob, so the players stay together and the empty slots come last. The screen is showing, so
    // this happens at once.
    screen->revertToEmptyPlayer(ann);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "bob:2", "-", "-"}));
    EXPECT_EQ(ann->inviteStatus(), 0);

    // A decline stays on the player, and with nobody after it the slot stays where it is.
    seat(cat, LDInviteStatus::declined);
    ASSERT_EQ(slots(screen), (std::vector<std::string>{"me", "bob:2", "cat:5", "-"}));
    screen->revertToEmptyPlayer(cat);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "bob:2", "-", "-"}));
    // A failed player goes back to status 0, but a declined one keeps 5 after losing the slot.
    EXPECT_EQ(cat->inviteStatus(), 5);

    // Opening the picker resets uninvolved slots, but never the local player's, even signed out.
    LDLocalPlayer::localPlayer()->setInviteStatus(12);
    // Ann is put back with an unanswered invitation, which counts as uninvolved. Opening the
    // picker clears her slot, while bob's pending invitation and the local player's slot stay,
    // although the local status is 12.
    seat(ann, LDInviteStatus::noAnswer);
    screen->setPushStatus(1);
    screen->showFriendPicker();
    settle();
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "bob:2", "-", "-"}));
    EXPECT_EQ(navigation->topViewController(), screen->friendPicker());

    // Covered by the picker, a return to empty waits in 3-second steps until the screen shows again.
    seat(ann, LDInviteStatus::disconnected);
    screen->revertToEmptyPlayer(ann);
    // Just past one 3-second step. The step finds the screen covered and waits again, so ann keeps
    // her slot in status 9.
    driver.advance(3.1);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "bob:2", "ann:9", "-"}));
    navigation->popToViewControllerAnimated(screen, false);
    driver.render();
    // The next step falls within this advance and finds the screen showing, so the slot is emptied
    // now.
    driver.advance(3.1);
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "bob:2", "-", "-"}));
}

TEST_F(LDMatchmakerScreenTest, ACoveredScreenStillHearsTheSignInAndStopsOnlyWhenDismissed) {
    auto root = make<SysViewController>();
    driver.window()->setRootViewController(root);
    screen = make<LDMatchmakerViewControllerPrivate>(request(2, 2));
    navigation = make<SysNavigationController>(screen);
    // Presented and not set as the window's root, because the second half of the test needs a
    // screen that can be dismissed.
    root->presentViewControllerAnimatedCompletion(navigation, false, nullptr);
    settle();
    auto cover = make<SysViewController>();
    navigation->presentViewControllerAnimatedCompletion(cover, false, nullptr);
    settle();
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // Status 12 serves as a marker: the screen's reaction to the sign-in notice puts it back to 8,
    // so the value tells whether the screen was listening.
    local->setInviteStatus(12);
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName, local);
    EXPECT_EQ(local->inviteStatus(), 8) << "the covered screen heard the sign-in";

    // The cover goes first and the screen after it. The fixture still holds the screen, so its
    // silence below comes from the dismissal and not from its having been released.
    cover->dismissViewControllerAnimatedCompletion(false, nullptr);
    settle();
    root->dismissViewControllerAnimatedCompletion(false, nullptr);
    settle();
    local->setInviteStatus(12);
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName, local);
    EXPECT_EQ(local->inviteStatus(), 12) << "a dismissed screen listens no more";
}

TEST_F(LDMatchmakerScreenTest, PlayStaysOffDuringTheAutoMatchWhateverTheSignInSays) {
    show(request(2, 3));
    screen->setupForVelmixMatchmaking();
    EXPECT_TRUE(screen->velmixMatching());
    EXPECT_FALSE(screen->playButton()->isEnabled());
    EXPECT_EQ(screen->navView()->titleLabel()->text(), LDLocalizedString("FINDING_PLAYERS"));
    // The sign-in handler works out again whether Play is on, and the local player is signed in.
    // The running automatch has to win over that.
    screen->authenticatedStatusChanged();
    EXPECT_FALSE(screen->playButton()->isEnabled());

    // A cancel undoes the whole setup: the matching flag, the view over the table, and Play with
    // its usual title.
    screen->matchmakingDidCancel();
    EXPECT_FALSE(screen->velmixMatching());
    EXPECT_TRUE(screen->playButton()->isEnabled());
    EXPECT_EQ(screen->playButton()->title(), LDLocalizedString("PLAY_NOW_BUTTON_TITLE"));
    EXPECT_FALSE(screen->matchingView());
}

TEST_F(LDMatchmakerScreenTest, TheWaitingTimeFollowsTheActivityAndTheEmptySlots) {
    auto plural = [](const char* family, int n) {
        return SysFormat(LDLocalizedString(std::string(family) + (n == 1 ? "_SINGULAR" : "_PLURAL")),
                         std::to_string(n));
    };
    struct Case {
        std::int64_t activity;
        std::uint32_t empty;
        std::string text;
    };
    // The expected texts fit 60 seconds times the open slots over the activity. Two slots at 7
    // give about 17, shown as 20; one slot at 1 gives 60, shown as one minute; three slots at 2
    // give 90, also shown as one minute. An activity of 0 allows no such division and shows two
    // minutes.
    const Case cases[] = {
        {7, 2, plural("APPROX_WAIT_TIME", 20)},
        {0, 1, plural("APPROX_WAIT_TIME_MINUTES", 2)},
        {1, 1, plural("APPROX_WAIT_TIME_MINUTES", 1)},
        {2, 3, plural("APPROX_WAIT_TIME_MINUTES", 1)},
    };
    for (const Case& c : cases) {
        // The local player takes one slot, so a minimum of one more than `empty` leaves exactly
        // that many open. The activity is set after show, because the daemon's own answer of 0
        // arrives during it.
        show(request(c.empty + 1, c.empty + 1));
        screen->setAutomatchActivity(c.activity);
        screen->updateWaitTime();
        EXPECT_FALSE(screen->footerLabel()->isHidden());
        EXPECT_EQ(screen->footerLabel()->text(), c.text) << c.activity << " per minute, " << c.empty << " open";
    }
    // With no open slot the footer goes and keeps its text.
    auto before = screen->footerLabel()->text();
    // The last case left three open slots, and these three players fill them.
    for (const char* alias : {"ann", "bob", "cat"})
        seat(somebody(alias), LDInviteStatus::ready);
    screen->updateWaitTime();
    EXPECT_TRUE(screen->footerLabel()->isHidden());
    EXPECT_EQ(screen->footerLabel()->text(), before);
}

TEST_F(LDMatchmakerScreenTest, TheActivityAnswerFeedsTheFooterAndThePollDoesNotHoldTheScreen) {
    // Set before show, since the screen asks for the activity during its first loads.
    activity = 7;
    show(request(2, 2));
    EXPECT_EQ(screen->automatchActivity(), 7);
    // One open slot at 7 per minute comes to about 8.6 seconds, shown as 10.
    EXPECT_EQ(screen->footerLabel()->text(),
              SysFormat(LDLocalizedString("APPROX_WAIT_TIME_PLURAL"), std::string("10")));

    // The poll and a pending return to empty wait, but a screen that the game let go goes.
    auto ann = somebody("ann");
    seat(ann, LDInviteStatus::failed);
    screen->scheduleRevertToEmptyPlayer(ann);
    // The window's root, `navigation` and `screen` each keep the screen alive, and all three are
    // let go below. If it still exists after that, a pending timer is holding it.
    WeakRef<LDMatchmakerViewControllerPrivate> weak = screen;
    driver.window()->setRootViewController(make<SysViewController>());
    navigation = nullptr;
    screen = nullptr;
    driver.render();
    EXPECT_TRUE(weak.expired());
    // Runs the timers that are still due, with the screen already gone. Their callbacks have to do
    // nothing then.
    driver.advance(31);
}

TEST_F(LDMatchmakerScreenTest, TheSlotButtonsAndTitleBarFollowTheDevice) {
    show(request(2, 4));
    // The two buttons leave 12 points between them: 0 + 144 + 12 = 156 here, and 0 + 173 + 12 =
    // 185 on the tablet, where both also sit 8 points lower.
    EXPECT_EQ(screen->removePlayerButton()->frame(), (DwRect{0, 0, 144, 46}));
    EXPECT_EQ(screen->addPlayerButton()->frame(), (DwRect{156, 0, 144, 46}));
    screen->updateNavViewLayoutForOrientation(SysInterfaceOrientation::landscapeLeft);
    EXPECT_TRUE(screen->navView()->inMiniBar());
    screen = nullptr;
    navigation = nullptr;

    SysUIDriver tablet(SysUIDevice::tablet);
    show(make<LDMatchmakerViewControllerPrivate>(request(2, 4)), tablet);
    EXPECT_EQ(screen->removePlayerButton()->frame(), (DwRect{0, 8, 173, 46}));
    EXPECT_EQ(screen->addPlayerButton()->frame(), (DwRect{185, 8, 173, 46}));
    screen->updateNavViewLayoutForOrientation(SysInterfaceOrientation::landscapeLeft);
    EXPECT_FALSE(screen->navView()->inMiniBar());
}

// Pictures of the slots, in the build folder, for people to look at.
TEST_F(LDMatchmakerScreenTest, TheSlotsDrawOnTheHandsetBothWaysAndOnTheTablet) {
    std::filesystem::path folder = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "matchmaker";
    std::filesystem::create_directories(folder);
    show(request(2, 4));
    seat(somebody("ann"), LDInviteStatus::invited);
    // Only one slot was open and ann took it, so each addition makes the next one: first bob's,
    // then the empty fourth, which reaches the maximum.
    screen->addPlayer();
    seat(somebody("bob"), LDInviteStatus::connecting);
    screen->addPlayer();
    ASSERT_EQ(slots(screen), (std::vector<std::string>{"me", "ann:2", "bob:7", "-"}));
    screen->setAutomatchActivity(3);
    screen->updateWaitTime();
    screen->layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation::portrait);
    screen->reloadTableData();
    settle();
    for (auto [orientation, suffix] : {std::pair{SysInterfaceOrientation::portrait, "portrait"},
                                       std::pair{SysInterfaceOrientation::landscapeRight, "landscape"}}) {
        // Turned in no time, so that the picture does not catch the rotation halfway.
        ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(orientation, 0));
        settle();
        EXPECT_TRUE(driver.savePNG(folder / (std::string("slots-handset-") + suffix + ".png")));
    }
    driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
    screen = nullptr;
    navigation = nullptr;

    SysUIDriver tablet(SysUIDevice::tablet);
    auto root = showInSheet(tablet);
    seat(somebody("cat"), LDInviteStatus::ready);
    screen->addPlayer();
    // Seating the player rendered the handset's driver, so this settle is what brings the tablet's
    // window up to date before its picture is taken.
    settle(tablet);
    ASSERT_EQ(slots(screen), (std::vector<std::string>{"me", "cat:8", "-"}));
    EXPECT_TRUE(tablet.savePNG(folder / "slots-tablet.png"));
}

// Presented before the sign-in, the screen shows the local slot waiting, offers no invitation and keeps
// Play off; the sign-in makes it a screen like any other, with the friends loaded.
TEST_F(LDMatchmakerScreenTest, PresentedSignedOutItWaitsForTheSignInWithPlayOff) {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // Signed out before the screen is made, so that it starts in this state and does not have to
    // change into it.
    local->setAuthenticatedPostNotification(false, false);
    auto root = make<SysViewController>();
    driver.window()->setRootViewController(root);
    auto presented = make<LDMatchmakerViewController>(request(2, 3));
    root->presentViewControllerAnimatedCompletion(presented, false, nullptr);
    // The slots and the table belong to the inner controller. Holding it in `screen` lets settle
    // and the other helpers work as they do for a screen shown directly.
    screen = presented->privateViewController();
    settle();
    // The cell is looked up again on each call, because the sign-in reloads the table and a kept
    // row could be out of date. It answers null when there is no such row or it holds other
    // contents.
    auto localRow = [&] {
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(screen->tableView()->cellForRowAtIndexPath(
            SysIndexPath::forRowInSection(0, LDMatchmakerViewControllerPrivate::slotSection)));
        return cell ? std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents()) : nullptr;
    };
    auto emptyRowOffersInvite = [&] {
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(screen->tableView()->cellForRowAtIndexPath(
            SysIndexPath::forRowInSection(1, LDMatchmakerViewControllerPrivate::slotSection)));
        auto row = cell ? std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents()) : nullptr;
        return row && row->inviteButton() && !row->inviteButton()->isHidden();
    };
    EXPECT_EQ(local->inviteStatus(), 12);
    ASSERT_TRUE(localRow());
    EXPECT_EQ(localRow()->lineAtIndex(0)->text(), LDLocalizedString("WAITING_FOR_AUTHENTICATION"));
    EXPECT_EQ(slots(screen), (std::vector<std::string>{"me", "-"}));
    EXPECT_FALSE(emptyRowOffersInvite());
    ASSERT_TRUE(screen->playButton());
    EXPECT_FALSE(screen->playButton()->isEnabled());
    // The list is missing and not just empty, which tells friends never asked for from a player
    // without friends.
    EXPECT_FALSE(screen->friendPlayers()) << "no friends are asked for signed out";
    std::filesystem::path folder = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "matchmaker";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(driver.savePNG(folder / "signed-out-handset.png"));

    // The second argument has the change posted, and that notice is what the presented screen
    // reacts to.
    local->setAuthenticatedPostNotification(true, true);
    settle();
    EXPECT_EQ(local->inviteStatus(), 8);
    ASSERT_TRUE(localRow());
    EXPECT_NE(localRow()->lineAtIndex(0)->text(), LDLocalizedString("WAITING_FOR_AUTHENTICATION"));
    EXPECT_TRUE(emptyRowOffersInvite());
    // Play goes on although the second slot is still empty, so an open slot does not hold it back.
    EXPECT_TRUE(screen->playButton()->isEnabled());
    ASSERT_TRUE(screen->friendPlayers());
    EXPECT_EQ(screen->friendPlayers()->size(), 3u);
    EXPECT_TRUE(driver.savePNG(folder / "signed-in-handset.png"));
    // Dismissed so that the screen stops listening before TearDown changes the local player.
    root->dismissViewControllerAnimatedCompletion(false, nullptr);
    settle();
}

TEST_F(LDMatchmakerScreenTest, TheDimmingViewDarkensTheSlotsInTheTabletsSheet) {
    // The sheet casts a shadow, so the fading dimming view is drawn inside a group of its own.
    SysUIDriver tablet(SysUIDevice::tablet);
    showInSheet(tablet);
    Ref<SysTableView> table = screen->tableView();
    ASSERT_TRUE(table);
    // Converted to the window's coordinates, because the pixels are read from pictures of the
    // whole window.
    DwRect area = table->convertRectToView(table->bounds(), nullptr);
    // Within the sheet's wooden frame, which lies over the table's edges.
    std::vector<DwPoint> points = {
        {area.minX() + 20, area.minY() + 20}, {area.midX(), area.midY()}, {area.maxX() - 20, area.maxY() - 20}};
    Ref<DwImage> before = tablet.snapshot();

    screen->showMatchingView();
    for (int frame = 0; frame < 10; ++frame) // the fade, frame by frame: each damages the dimming view only
        tablet.advance(0.05);
    ASSERT_TRUE(screen->matchingView());
    // Taken from the buffer as the ten small redraws left it, half a second after the view was
    // shown, so a mistake in a partial redraw would show here.
    Ref<DwImage> after = tablet.window()->buffer()->makeImage();
    double scale = tablet.window()->buffer()->scale();
    for (DwPoint p : points) {
        // The points are scaled to the buffer's pixels, since a tablet may have more than one
        // pixel per point.
        int x = int(p.x * scale), y = int(p.y * scale);
        DwColor was = before->pixelAt(x, y), now = after->pixelAt(x, y);
        // Black at half strength leaves half of each colour, so 0.8 becomes 0.4. The tolerance of
        // 0.02 is about five steps of an 8-bit channel.
        EXPECT_NEAR(now.red, was.red / 2, 0.02) << p.x << ", " << p.y;
        EXPECT_NEAR(now.green, was.green / 2, 0.02) << p.x << ", " << p.y;
    }
    EXPECT_TRUE(tablet.savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "matchmaker" / "dimmed-tablet.png"));
}

} // namespace
