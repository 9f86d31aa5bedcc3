// The match list over two devices' daemons and one service, all real. Ann starts a match that invites Bob
// with a message and takes her turn; Bob's list shows the invitation with her name and message, and he
// accepts it from there and gets the match with her data. Ann then swipes the match away out of turn,
// finds it under finished and removes it. Each device runs in a process of its own (this program again,
// with one disabled test); they meet through files in the scene's folder.

#include "players/support/LDServiceScene.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/multiplayer/requests/LDCreateTurnBasedMatchDataRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchCellContents.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesDataSource.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesSection.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewControllerDelegate.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

// Both devices run this same program, so Ann can send the text and Bob can compare it without
// passing it through a file.
const char* const invitation = "Best of three?";

// Keeps the matches that the screen hands to the game, in order. An error from the screen fails
// the test where it happens.
class Game : public LDTurnBasedMatchmakerViewControllerDelegate {
public:
    void turnBasedMatchmakerViewControllerDidFindMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                       const Ref<LDTurnBasedMatch>& match) override {
        found.push_back(match);
    }
    void turnBasedMatchmakerViewControllerDidFailWithError(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                           const Ref<SysError>& error) override {
        ADD_FAILURE() << error->description();
    }
    std::vector<Ref<LDTurnBasedMatch>> found;
};

/// The matchmaker presented over the game, on one device.
struct Shown {
    // First in, last out: the screens below are released before the window that shows them.
    SysUIDriver driver;
    std::shared_ptr<Game> game = std::make_shared<Game>();
    Ref<LDTurnBasedMatchmakerViewController> screen;
    Ref<LDTurnBasedMatchesViewController> list;

    Shown() {
        auto request = make<LDMatchRequest>();
        request->setMinPlayers(2);
        request->setMaxPlayers(2);
        screen = make<LDTurnBasedMatchmakerViewController>(request);
        screen->setTurnBasedMatchmakerDelegate(game);
        // The list is the body of the public screen. The tests read their rows from it, while the
        // game hears from the public one.
        list = screen->privateViewController();
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(screen, false);
    }
    /// Runs the main queue, and the screen's clock, until `done`.
    bool until(const std::function<bool()>& done) {
        // Every look at the condition moves the screen's clock by 0.1 s, so timers and animations
        // go on while the daemons answer.
        return sceneRunUntil([&] {
            driver.advance(0.1);
            return done();
        });
    }
    // Table sections 1 to 3 are invitations, the player's turn and the others' turn; any other
    // number gives the finished ones, which the tests ask for as 4. The result refers to the
    // section's own list, so a refresh can change it under the caller. The data source must exist,
    // which lists() checks first.
    const std::vector<Ref<LDTurnBasedMatch>>& matchesIn(std::size_t tableSection) const {
        const auto& source = list->matchesDataSource();
        const Ref<LDTurnBasedMatchesSection>& section = tableSection == 1   ? source->invitationSection()
                                                        : tableSection == 2 ? source->yourTurnSection()
                                                        : tableSection == 3 ? source->otherTurnSection()
                                                                            : source->finishedSection();
        return section->matches();
    }
    bool lists(std::size_t tableSection, const std::string& matchID) const {
        // Before the list has its data source the answer is a plain no, so until() can ask from
        // the first moment.
        if (!list->matchesDataSource())
            return false;
        for (const auto& match : matchesIn(tableSection))
            if (match->matchID() == matchID)
                return true;
        return false;
    }
    // Finds the row's contents for a match, or null when the match is not in the section or its
    // cell is not there. The row is looked up again for every use, because a refresh can move it.
    Ref<LDTurnBasedMatchCellContents> rowOf(std::size_t tableSection, const std::string& matchID) {
        driver.render();
        const auto& matches = matchesIn(tableSection);
        for (std::size_t row = 0; row < matches.size(); ++row)
            if (matches[row]->matchID() == matchID) {
                SysIndexPath path = SysIndexPath::forRowInSection(row, tableSection);
                Ref<SysTableView> table = list->tableView();
                // The row is scrolled into view and laid out first, since a table may have no cell
                // for a row that is off the screen.
                table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::none, false);
                table->layoutIfNeeded();
                auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->cellForRowAtIndexPath(path));
                return cell ? std::dynamic_pointer_cast<LDTurnBasedMatchCellContents>(cell->contents()) : nullptr;
            }
        return nullptr;
    }
    /// Swipes the row and touches its confirmation button. Nothing of the main queue runs from the stroke to
    /// the touch: a refresh of the list landing between them would leave a confirmation that deletes nothing.
    void swipeAway(const Ref<SysView>& row) {
        // A refresh that is already waiting is let in now, before the stroke, so that it cannot
        // come in the middle.
        driver.runMainQueue();
        driver.render();
        // The start is a point inside the row, taken over to the window and then to the screen.
        // The stroke runs 80 points to the left with a stop halfway, at 40, so that it arrives as
        // a movement and not as a jump.
        DwPoint from = driver.window()->screenPointForWindowPoint(row->convertPointToView({200, 30}, nullptr));
        DwPoint to{from.x - 80, from.y};
        auto send = [&](SysInputEvent::Kind kind, DwPoint at) {
            return driver.window()->sendInputEvent(SysInputEvent::touch(kind, at));
        };
        send(SysInputEvent::Kind::touchDown, from);
        send(SysInputEvent::Kind::touchMove, {(from.x + to.x) / 2, from.y});
        send(SysInputEvent::Kind::touchMove, to);
        send(SysInputEvent::Kind::touchUp, to);
        driver.render(); // lays the confirmation out, and runs nothing
        // A failure here leaves this function but not the test that called it; the checks after
        // the call then fail as well.
        ASSERT_TRUE(list->overlayTouchView()) << "the swipe shows a confirmation";
        for (const auto& view : list->overlayTouchView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<LDInviteButton>(view)) {
                DwPoint at = driver.screenCenter(button);
                ASSERT_TRUE(send(SysInputEvent::Kind::touchDown, at));
                send(SysInputEvent::Kind::touchUp, at);
            }
        }
        // With the button touched, the queue may run again and carry out what the confirmation
        // started.
        driver.runMainQueue();
        driver.render();
    }
};

} // namespace

// The name keeps this test out of an ordinary run; the scene at the end starts it by its full
// name. The two devices wait for each other in a fixed order: Bob leaves his identifier, Ann
// creates the match and moves, Bob accepts, and Ann removes the match.
TEST(LDTurnBasedListDevice, DISABLED_AnnInvitesAndLaterSwipesTheMatchAway) {
    sceneSignInAs();
    std::string bob = sceneAwait("bob-id");
    auto create = make<LDCreateTurnBasedMatchDataRequest>();
    create->criteria = {0, 2, 2};
    create->playersToInvite = {bob};
    // Messages go by player, so the identifier has to be the one in playersToInvite.
    create->inviteMessageDictionary = {{bob, invitation}};
    bool created = false;
    create->setCompletionBlock([&](const Ref<LDResponse>&) { created = true; });
    create->send();
    SCENE_UNTIL(created);
    ASSERT_TRUE(create->sessionID) << "the service made the match";
    std::string matchID = *create->sessionID;

    Ref<LDTurnBasedMatch> match;
    bool loaded = false;
    // The creation gives no more than an identifier. Ending the turn needs the match and its
    // participants, so they are loaded here.
    LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
        matchID, [&](const Ref<LDTurnBasedMatch>& found, const Ref<SysError>&) {
            match = found;
            loaded = true;
        });
    SCENE_UNTIL(loaded);
    ASSERT_TRUE(match);
    Ref<LDTurnBasedParticipant> invitee;
    for (const auto& participant : match->participants())
        if (participant->playerID() == bob)
            invitee = participant;
    ASSERT_TRUE(invitee);
    bool moved = false;
    // The turn goes to Bob together with two bytes of data, which his test compares at the end.
    match->endTurnWithNextParticipantMatchDataCompletionHandler(invitee, SysData("A1", 2),
                                                                [&](const Ref<SysError>& error) {
                                                                    EXPECT_FALSE(error) << error->description();
                                                                    moved = true;
                                                                });
    SCENE_UNTIL(moved);
    // Left only when the move is through, because Bob expects to find the data and the turn
    // waiting for him. The file carries the match's identifier.
    sceneLeave("ann-moved", matchID);
    sceneAwait("bob-accepted");

    // Bob is to move: Ann quits out of turn, and the match is listed as finished.
    Shown shown;
    // Section 3 is the others' turn, as Ann passed the move on and Bob has accepted but not
    // played.
    ASSERT_TRUE(shown.until([&] { return shown.lists(3, matchID); })) << "under their turn";
    auto row = shown.rowOf(3, matchID);
    ASSERT_TRUE(row);
    shown.swipeAway(row);
    // Checked without running the queue any further: the list moves the row by itself and does not
    // wait for the service. The check that follows waits until the participant's status shows the
    // answer too.
    EXPECT_TRUE(shown.lists(4, matchID)) << "moved to finished at once";
    ASSERT_TRUE(shown.until([&] {
        return shown.lists(4, matchID) && shown.matchesIn(4).size() == 1 &&
               shown.matchesIn(4)[0]->localPlayerParticipant()->status() == LDTurnBasedParticipantStatus::Done;
    })) << "the service has her done";

    // Looked up again, since the match now has another row in another section.
    row = shown.rowOf(4, matchID);
    ASSERT_TRUE(row);
    shown.swipeAway(row);
    EXPECT_FALSE(shown.lists(4, matchID));
    // The service is asked itself, since the row is gone from the list already; a refresh of the list that
    // left before the removal must not bring it back.
    auto listedAtService = std::make_shared<std::optional<bool>>();
    auto ask = [listedAtService, matchID] {
        LDTurnBasedMatch::loadTurnBasedMatchSummaries(
            [listedAtService, matchID](const std::optional<std::vector<Ref<LDTurnBasedMatch>>>& matches,
                                       const Ref<SysError>& error) {
                // A failed answer counts as still listed, so that the service is asked again.
                bool listed = error || !matches;
                for (const Ref<LDTurnBasedMatch>& match : matches.value_or(std::vector<Ref<LDTurnBasedMatch>>{}))
                    listed = listed || (match && match->matchID() == matchID);
                *listedAtService = listed;
            });
    };
    ask();
    ASSERT_TRUE(shown.until([&] {
        // An empty optional equals neither true nor false, so a new question goes out only after
        // the last one was answered. The list is looked at in the same pass, so the match has to
        // be gone from both at once.
        if (*listedAtService == true) {
            listedAtService->reset();
            ask();
        }
        return *listedAtService == false && !shown.lists(4, matchID);
    })) << "removed at the service";
    sceneLeave("ann-done");
}

TEST(LDTurnBasedListDevice, DISABLED_BobAcceptsTheInvitationFromHisList) {
    sceneSignInAs();
    // Ann cannot invite Bob before she knows his identifier, so this comes ahead of everything
    // else.
    sceneLeave("bob-id", LDLocalPlayer::localPlayer()->playerID().value_or(""));
    std::string matchID = sceneAwait("ann-moved");

    Shown shown;
    ASSERT_TRUE(shown.until([&] { return shown.lists(1, matchID); })) << "listed as an invitation";
    // The players arrive after the matches. The pointer is kept and its entries are gone through
    // on each pass, so a player who comes in later is found.
    auto players = shown.list->matchesDataSource()->players();
    Ref<LDPlayer> ann;
    ASSERT_TRUE(shown.until([&] {
        for (const auto& [id, player] : *players)
            if (player->alias() == "ann")
                ann = player;
        return bool(ann);
    })) << "the inviter is loaded";
    auto row = shown.rowOf(1, matchID);
    ASSERT_TRUE(row);
    // The row may have been filled before Ann's name was there, so its lines are worked out once
    // more.
    row->updateLines();
    EXPECT_EQ(row->lineAtIndex(1)->text(), ann->displayName()) << "the inviter's name";
    EXPECT_EQ(row->player(), ann) << "and photo";
    EXPECT_EQ(row->lineAtIndex(2)->text(), invitation);

    ASSERT_TRUE(shown.driver.tap(row));
    // The tap accepts nothing yet. It brings up an alert that repeats the message, and the button
    // in it sends the answer.
    ASSERT_TRUE(shown.until([&] { return !shown.driver.shownAlerts().empty(); }));
    auto alert = std::dynamic_pointer_cast<SysAlertView>(shown.driver.shownAlerts()[0]);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), invitation);
    ASSERT_TRUE(shown.driver.pressAlertButton(LDLocalizedString("ACCEPT_INVITE_BUTTON_TITLE")));
    ASSERT_TRUE(shown.until([&] { return !shown.game->found.empty(); }));
    const Ref<LDTurnBasedMatch>& accepted = shown.game->found[0];
    EXPECT_EQ(accepted->matchID(), matchID);
    EXPECT_EQ(accepted->matchData(), SysData("A1", 2));
    // Ann had ended her turn in Bob's favour, so the accepted match must say that he is to move.
    EXPECT_EQ(accepted->currentParticipant(), accepted->localPlayerParticipant());
    // The first file lets Ann go on and the second tells the scene that this test reached its end.
    // A check that fails earlier leaves neither.
    sceneLeave("bob-accepted");
    sceneLeave("bob-done");
}

TEST(LDTurnBasedListScene, AnInvitationIsAcceptedFromTheListAndTheInviterRemovesTheMatch) {
    SceneFolder scene;
    // The game and the players are put in place before the service starts and before a device
    // signs in.
    ASSERT_EQ(scene.loadSceneGame(), 0);
    ASSERT_EQ(scene.addPlayers({"ann", "bob"}), 0);
    scene.startService();
    auto environment = [&](const std::string& name) {
        return scene.environment(name);
    };
    // The devices have to run side by side, as each waits for files of the other. One after the
    // other, Ann would wait for an identifier that Bob had no chance to leave.
    std::thread ann([&] {
        runDeviceTest("LDTurnBasedListDevice.DISABLED_AnnInvitesAndLaterSwipesTheMatchAway", environment("ann"));
    });
    runDeviceTest("LDTurnBasedListDevice.DISABLED_BobAcceptsTheInvitationFromHisList", environment("bob"));
    // Joined before the files are looked at, and before the scene that the thread refers to goes
    // away.
    ann.join();
    for (const char* done : {"ann-done", "bob-done"})
        EXPECT_TRUE(scene.left(done)) << done << ": the device's test did not run to its end";
}
