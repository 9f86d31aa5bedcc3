// The turn-based new-match screen over the scripted daemon: its slots and footer, adding, removing and
// uninviting, the friend picker's hand-off, creating the match, the notices it follows, and how the
// match list opens it.

#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesDataSource.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewControllerDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ludora;

namespace {

// Records what the new-match screen reports to its delegate. Errors are kept rather than failed
// on, because several tests expect one and check its code.
struct Owner : LDTurnBasedInviteViewControllerDelegate {
    void turnBasedInviteViewControllerWasCancelled(const Ref<LDTurnBasedInviteViewController>&) override {
        ++cancelled;
    }
    void turnBasedInviteViewControllerDidCreateSession(const Ref<LDTurnBasedInviteViewController>&,
                                                       const std::optional<std::string>& matchID) override {
        created.push_back(matchID.value_or("<none>"));
    }
    void turnBasedInviteViewControllerDidFailWithError(const Ref<LDTurnBasedInviteViewController>&,
                                                       const Ref<SysError>& error) override {
        errors.push_back(error);
    }
    int cancelled = 0;
    std::vector<std::string> created;
    std::vector<Ref<SysError>> errors;
};

// The delegate for tests that go through the whole matchmaker. Only cancelling is counted; the
// other reports are accepted and dropped.
struct Game : LDTurnBasedMatchmakerViewControllerDelegate {
    void turnBasedMatchmakerViewControllerWasCancelled(const Ref<LDTurnBasedMatchmakerViewController>&) override {
        ++cancelled;
    }
    void turnBasedMatchmakerViewControllerDidFailWithError(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                           const Ref<SysError>&) override {}
    void turnBasedMatchmakerViewControllerDidFindMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                       const Ref<LDTurnBasedMatch>&) override {}
    void turnBasedMatchmakerViewControllerPlayerQuitForMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                             const Ref<LDTurnBasedMatch>&) override {}
    int cancelled = 0;
};

// Writes the slots as short words in slot order, so one comparison checks both who is in and
// where. The local player is tested first and reads "me", an empty slot reads "-", and a friend
// without an alias reads "?". A host with bob and one open slot gives {"me", "bob", "-"}.
std::vector<std::string> slotNames(const Ref<LDTurnBasedInviteViewController>& screen) {
    std::vector<std::string> names;
    for (const auto& slot : screen->invitedFriends())
        names.push_back(slot->isLocalPlayer()     ? std::string("me")
                        : slot->isUnknownPlayer() ? std::string("-")
                                                  : slot->alias().value_or("?"));
    return names;
}

class LDTurnBasedNewMatchTest : public LDTurnBasedTest {
protected:
    // The base fixture is set up first, since serve() installs its answers through it. Push is on
    // unless a test calls serve(false) or gives answers of its own.
    void SetUp() override {
        LDTurnBasedTest::SetUp();
        serve(true);
    }
    /// Friends ann, bob and cat; push notices as given; matches made as "M1" unless `createAnswer` says.
    void serve(bool push) {
        auto profiles =
            std::vector{playerRecord("G:ann", "ann"), playerRecord("G:bob", "bob"), playerRecord("G:cat", "cat")};
        // The answers outlive this call, so push and profiles are held by value. createAnswer is
        // read through this at the time of the request, which lets a test set it after the screen
        // is shown.
        answerByKey([this, push, profiles](const std::string& key, const SysDictionary&) -> Ref<LDResponse> {
            if (key == "LDIsPushEnabledRequest")
                return resultAnswer(SysValue(push));
            if (key == "ld-get-friend-player-ids")
                return resultAnswer(SysArray{"G:ann", "G:bob", "G:cat"});
            if (key == "ld-get-profile-info")
                return LDAnswerOfRecords(profiles);
            if (key == "ld-tb-create-session")
                return createAnswer ? createAnswer : resultAnswer(SysDictionary{{"session-id", "M1"}});
            return nullptr;
        });
    }
    static Ref<LDMatchRequest> request(std::uint32_t min, std::uint32_t max) {
        auto made = make<LDMatchRequest>();
        made->setMinPlayers(min);
        made->setMaxPlayers(max);
        return made;
    }
    /// The screen on a navigation stack in the window, its first loads answered.
    Ref<LDTurnBasedInviteViewController> show(Ref<LDMatchRequest> matchRequest) {
        // A second call in the same test replaces the screen and its stack but keeps the same
        // owner, so the owner's counts and errors add up over both screens.
        screen = make<LDTurnBasedInviteViewController>(std::move(matchRequest));
        screen->setDelegate(owner);
        navigation = make<SysNavigationController>(screen);
        driver.window()->setRootViewController(navigation);
        settle();
        return screen;
    }
    // Brings the screen to rest. An answer may start another request or an animation, so draining
    // the queue and moving the clock are repeated four times. That is 4 x 0.4 = 1.6 seconds of
    // screen time, short of the 3-second step that a waiting uninvite takes, so one call does not
    // complete such a step by itself.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
            driver.advance(0.4);
        }
        driver.render();
    }
    // Searches the friends that can still be picked. A friend who has been chosen is taken out of
    // that list, so null also means "already in a slot".
    Ref<LDPlayer> friendNamed(const std::string& alias) const {
        for (const auto& player : screen->friendPlayers().value_or(std::vector<Ref<LDPlayer>>{}))
            if (player->alias() == alias)
                return player;
        return nullptr;
    }
    /// Opens the picker, ticks `aliases` and comes back with `message`.
    void pick(const std::vector<std::string>& aliases, std::optional<std::string> message = "hi") {
        // The friends have to be loaded and unchosen before this is called, because each alias is
        // looked up in the screen's list. A failed ASSERT here leaves only this helper; the
        // calling test goes on.
        screen->showFriendPicker();
        settle();
        ASSERT_EQ(navigation->topViewController(), screen->friendPicker());
        for (const auto& alias : aliases)
            screen->friendPicker()->didSelectPlayer(friendNamed(alias));
        screen->friendPicker()->donePickingPlayersWithMessage(message);
        settle();
    }

    // Declared before the screen and its stack, so it is destroyed after the fixture has dropped
    // its references to them.
    SysUIDriver driver;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    Ref<LDTurnBasedInviteViewController> screen;
    Ref<SysNavigationController> navigation;
    // Null stands for the usual answer with "M1". A test sets it to make the creation fail.
    Ref<LDResponse> createAnswer;
};

TEST_F(LDTurnBasedNewMatchTest, TheSlotsTheRangeTextAndTheFooterFollowTheRequest) {
    show(request(2, 4));
    // The screen opens with the minimum of 2 slots, the local one and an empty one. The
    // invitations left are counted from the maximum instead: 4 less the local player is 3.
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "-"}));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 3);
    // The expected text is built from the same localized format as the label, so the check holds
    // in whatever language the test runs.
    EXPECT_EQ(screen->navView()->playersLabel()->text(),
              SysFormat(LDLocalizedString("PLAYERS_N1_TO_M2_FORMAT"), std::string("2"), std::string("4")));
    ASSERT_TRUE(screen->addRemovePlayersView());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3u);
    EXPECT_TRUE(screen->addPlayerButton()->isEnabled());
    EXPECT_EQ(screen->inviteMessage(), SysFormat(LDLocalizedString("DEFAULT_GAME_INVITATION_MESSAGE_FORMAT"),
                                                 LDGame::currentGame()->name().value_or("")));
    ASSERT_TRUE(screen->friendPlayers());
    EXPECT_EQ(screen->friendPlayers()->size(), 3u);

    // With minimum and maximum equal there is nothing to add or remove: the buttons' view is
    // absent, the table has one section fewer, and the label gives a plain count instead of a
    // range.
    show(request(2, 2));
    EXPECT_FALSE(screen->addRemovePlayersView());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2u);
    EXPECT_EQ(screen->navView()->playersLabel()->text(),
              SysFormat(LDLocalizedString("PLAYER_COUNT_PLURAL"), std::string("2")));
}

TEST_F(LDTurnBasedNewMatchTest, ItsTableAndItsResetBeforeThePickerFollowRulesOfTheirOwn) {
    // Where this screen parts from the real-time matchmaker: 12-point section headers, one footer row
    // for the buttons, and a chosen friend (status 13) that stays when the picker opens again.
    show(request(2, 4));
    Ref<SysTableView> table = screen->tableView();
    using Screen = LDTurnBasedInviteViewController;
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(table, Screen::headerSection), 12.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(table, Screen::slotSection), 12.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(table, Screen::footerSection), 10.0);
    EXPECT_EQ(table->numberOfRowsInSection(Screen::footerSection), 1u);
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, SysIndexPath::forRowInSection(0, Screen::footerSection)),
              46.0);

    pick({"bob"});
    ASSERT_EQ(slotNames(screen), (std::vector<std::string>{"me", "bob"}));
    // Opening the picker resets slots first. The second opening is what shows that a chosen friend
    // is left out of that reset.
    screen->showFriendPicker();
    settle();
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "bob"}));
    EXPECT_EQ(screen->invitedFriends()[1]->inviteStatus(), 13);
}

TEST_F(LDTurnBasedNewMatchTest, AnUnplayableRequestFillsNoSlotsAndFailsWithCode13) {
    // 4000000000 fits the request's unsigned 32-bit fields but is above 2147483647, the largest
    // signed 32-bit value. No slot beyond the local one may be made for it, and the owner hears of
    // it once.
    auto huge = request(2, 2);
    huge->setMinPlayers(4000000000u);
    huge->setMaxPlayers(4000000000u);
    show(huge);
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me"}));
    ASSERT_EQ(owner->errors.size(), 1u);
    EXPECT_EQ(owner->errors[0]->code(), static_cast<std::int64_t>(LDErrorCode::MatchRequestInvalid));
}

TEST_F(LDTurnBasedNewMatchTest, AddAndRemoveKeepToTheRangeAndARemovedFriendCanBePickedAgain) {
    show(request(2, 4));
    // Two slots plus two additions reach the maximum of 4, where the add button goes off. Two
    // removals lead back to the minimum of 2, where the remove button goes off.
    screen->addPlayer();
    screen->addPlayer();
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "-", "-", "-"}));
    EXPECT_FALSE(screen->addPlayerButton()->isEnabled());
    screen->removePlayer();
    screen->removePlayer();
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "-"}));
    EXPECT_FALSE(screen->removePlayerButton()->isEnabled());

    // One more slot makes three, so ann and bob fill both open ones. What remains is 4 - 1 - 2 = 1
    // invitation, and cat is the one friend left to pick.
    screen->addPlayer();
    pick({"ann", "bob"});
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "ann", "bob"}));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 1);
    EXPECT_EQ(screen->friendPlayers()->size(), 1u);
    EXPECT_EQ(screen->inviteMessageDictionary().at("G:bob"), "hi");

    // A chosen friend counts as removable; it gives back its invitation, its message and itself.
    EXPECT_TRUE(screen->removePlayerButton()->isEnabled());
    // Removing takes the last slot, bob's, away altogether instead of leaving it empty, which the
    // minimum of 2 allows. The invitations left go back up to 2, and bob stands ahead of cat in
    // the friends, with his status back at 0.
    screen->removePlayer();
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "ann"}));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 2);
    EXPECT_EQ(screen->inviteMessageDictionary().count("G:bob"), 0u);
    ASSERT_EQ(screen->friendPlayers()->size(), 2u);
    EXPECT_EQ((*screen->friendPlayers())[0]->alias(), "bob");
    EXPECT_EQ((*screen->friendPlayers())[0]->inviteStatus(), 0);
}

TEST_F(LDTurnBasedNewMatchTest, AnUninviteMovesTheEmptySlotLastAndWaitsWhileTheScreenIsCovered) {
    show(request(3, 4));
    pick({"ann", "bob"});
    ASSERT_EQ(slotNames(screen), (std::vector<std::string>{"me", "ann", "bob"}));
    // Unlike removing, uninviting keeps the number of slots: the minimum is 3, so ann's place is
    // emptied and moved behind bob. Her invitation is free again, giving 4 - 1 - 1 = 2.
    screen->cancelInviteForPlayerAtIndex(1);
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "bob", "-"}));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 2);
    EXPECT_TRUE(friendNamed("ann"));

    // Covered by the picker, the slot waits in 3-second steps until the screen shows again.
    screen->showFriendPicker();
    settle();
    // After the first uninvite, bob is the one at index 1.
    screen->cancelInviteForPlayerAtIndex(1);
    // Just over one 3-second step. The revert comes due, finds the screen still covered and waits
    // for another step, so the slots read as before.
    driver.advance(3.1);
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "bob", "-"}));
    // Uncovering the screen does not clear the slot by itself here; the clock has to run through
    // one more step before the revert is carried out.
    navigation->popToViewControllerAnimated(screen, false);
    driver.render();
    driver.advance(3.1);
    driver.render();
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "-", "-"}));
}

TEST_F(LDTurnBasedNewMatchTest, AFriendChosenAgainWhileItsRevertWaitsKeepsItsSlot) {
    show(request(3, 4));
    pick({"ann", "bob"});
    screen->showFriendPicker();
    settle();
    // Uninvited while covered, bob waits to be cleared; a late friends answer offers him again.
    screen->cancelInviteForPlayerAtIndex(2);
    // The uninvited friend is offered again at once, although his slot still waits to be cleared.
    // That gap is what lets him be chosen a second time.
    ASSERT_TRUE(friendNamed("bob"));
    // Gives the open picker the screen's current friends, as an answer arriving late would, so bob
    // can be selected in it.
    screen->friendPicker()->setPickableFriends(screen->friendPlayers());
    screen->friendPicker()->didSelectPlayer(friendNamed("bob"));
    screen->friendPicker()->donePickingPlayersWithMessage("again");
    settle();
    // Two steps, each just over 3 seconds, with the screen in view again: time enough for a revert
    // that was still pending to clear bob's slot.
    driver.advance(3.1);
    driver.render();
    driver.advance(3.1);
    driver.render();
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "ann", "bob"}));
    EXPECT_EQ(screen->invitedFriends()[2]->inviteStatus(), 13);
    // Bob has to be back in full: his slot, his message, his absence from the pickable friends and
    // his share of the count, 4 - 1 - 2 = 1. A late revert would undo these together.
    EXPECT_EQ(screen->inviteMessageDictionary().count("G:bob"), 1u);
    EXPECT_FALSE(friendNamed("bob"));
    EXPECT_EQ(screen->numberOfInvitesRemaining(), 1);
}

TEST_F(LDTurnBasedNewMatchTest, AWaitingRevertDoesNotKeepAScreenThatWasLetGo) {
    show(request(3, 4));
    pick({"ann", "bob"});
    screen->showFriendPicker();
    settle();
    // Starts a revert that cannot finish while the picker covers the screen, so it is still
    // waiting when the stack is let go.
    screen->cancelInviteForPlayerAtIndex(1);
    // The game lets the whole stack go with the picker on top.
    WeakRef<LDTurnBasedInviteViewController> gone = screen;
    driver.window()->setRootViewController(nullptr);
    navigation = nullptr;
    screen = nullptr;
    driver.advance(3.1);
    driver.advance(3.1);
    EXPECT_FALSE(gone.lock());
}

TEST_F(LDTurnBasedNewMatchTest, OpeningThePickerNeverEmptiesTheLocalSlot) {
    show(request(2, 3));
    LDLocalPlayer::localPlayer()->setInviteStatus(12); // as while signed out
    screen->showFriendPicker();
    settle();
    // The reset before the picker goes by invite status, and this status would empty a friend's
    // slot. The local player has to stay in slot 0 whatever the status says.
    EXPECT_EQ(slotNames(screen), (std::vector<std::string>{"me", "-"}));
    EXPECT_TRUE(screen->invitedFriends()[0]->isLocalPlayer());
}

TEST_F(LDTurnBasedNewMatchTest, PlayCreatesTheMatchWithEverySlotAndReportsItsIdentifier) {
    show(request(2, 4));
    screen->addPlayer();
    pick({"bob"}, "your move");
    // Three slots, one of them still open, in a request that allowed 2 to 4. The numbers sent
    // below follow these slots and not the request.
    ASSERT_EQ(slotNames(screen), (std::vector<std::string>{"me", "bob", "-"}));
    // Drops what the screen asked for while loading and picking, so that only the requests made by
    // play() are counted.
    daemon->clearRequests();
    screen->play();
    settle();
    auto sent = requestsFor("ld-tb-create-session");
    ASSERT_EQ(sent.size(), 1u);
    SysValue body(LDSentBody(sent[0]));
    // Minimum and maximum are both 3, the number of slots on the screen. The open slot counts
    // towards the size but brings no entry in the invites, and neither does the local player,
    // which leaves bob alone with his message.
    EXPECT_EQ(body["min-players"]->int64Value(), 3);
    EXPECT_EQ(body["max-players"]->int64Value(), 3);
    const SysArray* invites = body["invites"]->array();
    ASSERT_TRUE(invites);
    ASSERT_EQ(invites->size(), 1u);
    EXPECT_EQ(*(*(*invites)[0]["player-id"]).string(), "G:bob");
    EXPECT_EQ(*(*(*invites)[0]["invite-message"]).string(), "your move");
    EXPECT_EQ(owner->created, (std::vector<std::string>{"M1"}));
}

TEST_F(LDTurnBasedNewMatchTest, ACreationFailureAlertsThenCancelsOrReportsTheError) {
    show(request(2, 2));
    // The answer's status, not its error code, selects the alert for too many matches. Pressing
    // its button ends the screen as a cancel, with no error passed on.
    createAnswer = resultAnswer(SysDictionary{{"status", 5068}}, userErrorForCodeUnderlyingError(LDErrorCode::Unknown));
    screen->play();
    settle();
    ASSERT_EQ(driver.shownAlerts().size(), 1u);
    EXPECT_EQ(driver.shownAlerts()[0]->tag(), LDTurnBasedInviteViewController::maxSessionsAlertTag);
    driver.pressAlertButton(0);
    EXPECT_EQ(owner->cancelled, 1);
    EXPECT_TRUE(owner->errors.empty());

    // A new screen with the same owner. The first case added no error, so the single one counted
    // at the end comes from this failure.
    show(request(2, 2));
    createAnswer = resultAnswer(SysValue(), userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure));
    screen->play();
    settle();
    // The play button is off while the alert is up, so a second creation cannot be started from
    // it; pressing the alert's button turns it on again and passes the error to the owner.
    EXPECT_FALSE(screen->playButton()->isEnabled());
    ASSERT_EQ(driver.shownAlerts().size(), 1u);
    EXPECT_EQ(driver.shownAlerts()[0]->tag(), LDTurnBasedInviteViewController::createFailedAlertTag);
    driver.pressAlertButton(0);
    EXPECT_TRUE(screen->playButton()->isEnabled());
    ASSERT_EQ(owner->errors.size(), 1u);
    EXPECT_EQ(owner->errors[0]->code(), static_cast<std::int64_t>(LDErrorCode::CommunicationsFailure));
}

TEST_F(LDTurnBasedNewMatchTest, ACoveredScreenStillHearsTheSignInAndAnAcceptedInviteEndsItQuietly) {
    show(request(2, 2));
    // Something presented over the screen (as the sign-in screens are) only covers it.
    auto cover = make<SysViewController>();
    navigation->presentViewControllerAnimatedCompletion(cover, false);
    settle();
    // Turned off by hand, so that only the sign-in notice can turn it on again. The check follows
    // the post directly, which means the screen has to act during the post even while covered.
    screen->playButton()->setEnabled(false);
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                LDLocalPlayer::localPlayer());
    EXPECT_TRUE(screen->playButton()->isEnabled());
    navigation->dismissViewControllerAnimatedCompletion(false);
    settle();

    // With the cover gone, an accepted invitation ends the screen without a cancel, and the
    // delegate is still set afterwards.
    SysNotificationCenter::defaultCenter().post(LDAcceptedGameInviteNotification, LDLocalPlayer::localPlayer());
    EXPECT_EQ(owner->cancelled, 0);
    EXPECT_TRUE(screen->delegate());
    // It has stopped listening: a second notice does nothing.
    screen->setDelegate(owner);
    SysNotificationCenter::defaultCenter().post(LDAcceptedGameInviteNotification, LDLocalPlayer::localPlayer());
    EXPECT_EQ(owner->cancelled, 0);
}

TEST_F(LDTurnBasedNewMatchTest, PushOffShowsTheNotificationsAlertInsteadOfThePicker) {
    // Replaces the answers from SetUp before the screen is shown, because the screen's push check
    // is among its first loads.
    serve(false);
    show(request(2, 2));
    screen->showFriendPicker();
    settle();
    // No picker has been pushed: the new-match screen is still on top, with the alert over it.
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_EQ(driver.shownAlerts().size(), 1u);
    EXPECT_EQ(driver.shownAlerts()[0]->tag(), LDTurnBasedInviteViewController::pushDisabledAlertTag);
    daemon->clearRequests();
    // The button is found by its localized title. The earlier requests were cleared, so the one
    // counted below comes from this press.
    driver.pressAlertButton(LDLocalizedString("SETTINGS_BUTTON"));
    settle();
    EXPECT_EQ(requestsFor("LDShowNotificationSettingsRequest").size(), 1u);
}

TEST_F(LDTurnBasedNewMatchTest, AScreenGoneWhileThePushCheckRunsGivesTouchesBack) {
    show(request(2, 3));
    // Back in the foreground, the push check goes unanswered until the screen is gone.
    daemon->clearRequests();
    // Answers everything except the push check, which is left open so that the picker has to wait
    // for it.
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        if (r.key() != "LDIsPushEnabledRequest")
            d.answer(r, resultAnswer("ok"));
    });
    // Coming back to the foreground starts the push check anew, although the first load had
    // already answered it. The wait below makes sure the new one is under way before the picker is
    // asked for.
    screen->applicationWillEnterForeground();
    ASSERT_TRUE(LDRunMainUntil([this] { return !requestsFor("LDIsPushEnabledRequest").empty(); }));
    // With the push status unknown the picker cannot open yet, and touches are ignored for the
    // whole application in the meantime. Whoever turned them off has to turn them on again, even
    // if the answer finds no screen.
    screen->showFriendPicker();
    EXPECT_TRUE(SysApplication::isIgnoringInteractionEvents());

    // Touches come back when the screen is destroyed, not when the check is answered, so the weak
    // reference is first shown to be empty.
    WeakRef<LDTurnBasedInviteViewController> gone = screen;
    driver.window()->setRootViewController(nullptr);
    navigation = nullptr;
    screen = nullptr;
    driver.advance(0.4);
    ASSERT_FALSE(gone.lock());
    EXPECT_FALSE(SysApplication::isIgnoringInteractionEvents());
    // The held answers now arrive with their screen gone. They must not turn touches off again,
    // and answering them lets the request queue run empty.
    for (const auto& held : requestsFor("LDIsPushEnabledRequest"))
        daemon->answer(held, resultAnswer(SysValue(true)));
    LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    EXPECT_FALSE(SysApplication::isIgnoringInteractionEvents());
}

TEST_F(LDTurnBasedNewMatchTest, TheRanksAreThoseOfTheGamesDefaultLeaderboard) {
    // A game with an aggregate leaderboard would otherwise be asked for the aggregate ranks.
    const Ref<LDGameInternal>& game = LDGame::currentGame()->internal();
    // The game object is shared with other tests, so its fields are copied here before they are
    // changed and put back by the destructor. That also happens when an ASSERT returns early.
    struct Restore {
        Ref<LDGameInternal> game;
        std::optional<std::string> category;
        bool aggregate;
        ~Restore() {
            game->defaultCategory = category;
            game->hasAggregateLeaderboard = aggregate;
        }
    } restore{game, game->defaultCategory, game->hasAggregateLeaderboard};
    game->defaultCategory = "board.main";
    game->hasAggregateLeaderboard = true;
    show(request(2, 3));
    auto sent = requestsFor("ld-get-leaderboard-rank");
    ASSERT_FALSE(sent.empty());
    // The last rank request is the one examined; it has to name the default category even though
    // the game says it has an aggregate leaderboard.
    EXPECT_TRUE(LDSentBody(sent.back())["category"] == SysValue("board.main"));
}

TEST_F(LDTurnBasedNewMatchTest, AFailedFriendsLoadOfPlaceholdersIsNoList) {
    // The identifiers load but the profiles fail, so the two friends are known by identifier
    // alone.
    answerByKey([](const std::string& key, const SysDictionary&) -> Ref<LDResponse> {
        if (key == "LDIsPushEnabledRequest")
            return resultAnswer(SysValue(true));
        if (key == "ld-get-friend-player-ids")
            return resultAnswer(SysArray{"G:ann", "G:bob"});
        if (key == "ld-get-profile-info")
            return LDAnswerOfError(3);
        return nullptr;
    });
    show(request(2, 3));
    // The list is present but empty: loading has finished and there is nobody to pick. The failure
    // flag tells this apart from a player who has no friends.
    ASSERT_TRUE(screen->friendPlayers());
    EXPECT_TRUE(screen->friendPlayers()->empty());
    EXPECT_TRUE(screen->loadingFriendsFailed());
}

TEST_F(LDTurnBasedNewMatchTest, TheListOpensTheNewMatchScreenWhenItHasNoMatches) {
    answerByKey([](const std::string& key, const SysDictionary&) -> Ref<LDResponse> {
        if (key == "ld-tb-find-sessions")
            return LDAnswerOfRecords(std::vector<Ref<LDTurnBasedMatchInternal>>{});
        if (key == "LDIsPushEnabledRequest")
            return resultAnswer(SysValue(true));
        return nullptr;
    });
    auto game = std::make_shared<Game>();
    auto matchmaker = make<LDTurnBasedMatchmakerViewController>(request(2, 2));
    matchmaker->setTurnBasedMatchmakerDelegate(game);
    auto root = make<SysViewController>();
    driver.window()->setRootViewController(root);
    root->presentViewControllerAnimatedCompletion(matchmaker, false);
    settle();
    auto invite = std::dynamic_pointer_cast<LDTurnBasedInviteViewController>(matchmaker->topViewController());
    ASSERT_TRUE(invite);
    // The match list stays at the bottom of the stack and the new-match screen is pushed on it.
    EXPECT_EQ(matchmaker->viewControllers().size(), 2u);
    ASSERT_TRUE(invite->navigationItem()->leftBarButtonItem());
    // A sign-in notice loads again, but a new-match screen on top is not pushed twice.
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                LDLocalPlayer::localPlayer());
    settle();
    EXPECT_EQ(matchmaker->viewControllers().size(), 2u);
    // The new-match screen's left button reports a cancel, which the matchmaker passes on to the
    // game.
    invite->navigationItem()->leftBarButtonItem()->sendAction();
    EXPECT_EQ(game->cancelled, 1);
}

// Saves pictures of both screens for looking at. No picture is compared with another; the checks
// cover the screens reached, the saving and the tablet's width.
TEST_F(LDTurnBasedNewMatchTest, TheScreensDrawOnTheHandsetBothWaysAndOnTheTablet) {
    std::filesystem::path folder = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "turnbased-newmatch";
    std::filesystem::create_directories(folder);
    answerByKey([](const std::string& key, const SysDictionary&) -> Ref<LDResponse> {
        if (key == "ld-tb-find-sessions")
            return LDAnswerOfRecords(std::vector<Ref<LDTurnBasedMatchInternal>>{});
        if (key == "LDIsPushEnabledRequest")
            return resultAnswer(SysValue(true));
        if (key == "ld-get-friend-player-ids")
            return resultAnswer(SysArray{"G:ann", "G:bob", "G:cat"});
        if (key == "ld-get-profile-info")
            return LDAnswerOfRecords(
                std::vector{playerRecord("G:ann", "ann"), playerRecord("G:bob", "bob"), playerRecord("G:cat", "cat")});
        return nullptr;
    });
    for (SysUIDevice device : {SysUIDevice::handset, SysUIDevice::tablet}) {
        // Each device has a driver and window of its own, apart from the fixture's.
        SysUIDriver shown(device);
        // The same rounds as settle(), but on this device's clock. The fixture's version moves its
        // own driver and would leave this window's animations standing.
        auto settleShown = [&] {
            for (int i = 0; i < 4; ++i) {
                LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
                shown.advance(0.4);
            }
            shown.render();
        };
        auto matchmaker = make<LDTurnBasedMatchmakerViewController>(request(2, 4));
        auto root = make<SysViewController>();
        shown.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(matchmaker, false);
        settleShown();
        auto invite = std::dynamic_pointer_cast<LDTurnBasedInviteViewController>(matchmaker->topViewController());
        ASSERT_TRUE(invite);
        invite->showFriendPicker();
        settleShown();
        Ref<LDFriendPickerViewController> picker = invite->friendPicker();
        ASSERT_EQ(matchmaker->topViewController(), picker);
        picker->didSelectPlayer(picker->friendListSection()->friends()[1]);
        shown.render();
        std::string kind = device == SysUIDevice::tablet ? "tablet" : "handset-portrait";
        EXPECT_TRUE(shown.savePNG(folder / ("picker-" + kind + ".png")));
        picker->donePickingPlayersWithMessage(std::string("hi"));
        settleShown();
        // One more slot within the range of 2 to 4, so the picture shows the local player, a
        // chosen friend and an open slot together.
        invite->addPlayer();
        settleShown();
        EXPECT_TRUE(shown.savePNG(folder / ("newmatch-" + kind + ".png")));
        // The tablet shows the matchmaker 420 points wide and is done here; the turned pictures
        // are taken on the handset alone.
        if (device == SysUIDevice::tablet) {
            EXPECT_EQ(matchmaker->view()->bounds().size.width, 420);
            continue;
        }
        ASSERT_TRUE(shown.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0));
        settleShown();
        EXPECT_TRUE(shown.savePNG(folder / "newmatch-handset-landscape.png"));
        // Opened again after the turn, so the picker is laid out for the wide window from the
        // start.
        invite->showFriendPicker();
        settleShown();
        EXPECT_TRUE(shown.savePNG(folder / "picker-handset-landscape.png"));
        shown.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
    }
}

} // namespace
