// A new match over two devices' daemons and one service, all real. Ann, who has no matches yet, presents
// the turn-based matchmaker: it opens on the new-match screen, where she finds her friend Bob by searching
// the friend picker, invites him with a message, plays and takes her turn. Bob's list then shows the
// invitation with her name and message. Each device runs in a process of its own (this program again,
// with one disabled test); they meet through files in the scene's folder.

#include "players/support/LDServiceScene.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysSearchDisplayController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchCellContents.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesDataSource.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesSection.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewControllerDelegate.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

// Ann's test hands this text to the picker and Bob's test compares a line of his row with it. The
// two run in separate processes of the same program, so one constant serves both.
const char* const invitation = "Your move after mine";

// The game's side of the matchmaker on one device. Matches are collected for the test to wait on,
// while an error fails the test at the moment it is reported.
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
    SysUIDriver driver;
    std::shared_ptr<Game> game = std::make_shared<Game>();
    Ref<LDTurnBasedMatchmakerViewController> screen;

    // The minimum and maximum are both 2, so the match has room for the local player and one
    // friend. Presenting without animation puts the matchmaker up at once; what it loads still
    // needs until() to run.
    Shown() {
        auto request = make<LDMatchRequest>();
        request->setMinPlayers(2);
        request->setMaxPlayers(2);
        screen = make<LDTurnBasedMatchmakerViewController>(request);
        screen->setTurnBasedMatchmakerDelegate(game);
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(screen, false);
    }
    // Polls done() with the screen's clock moved on 0.1 seconds before each try. Without that
    // step, pushes, pops and timers that run on the driver's clock would stand still while the
    // daemon's answers came in.
    bool until(const std::function<bool()>& done) {
        return sceneRunUntil([&] {
            driver.advance(0.1);
            return done();
        });
    }
    // Gives null while a screen of another type is on top, so a test can poll it until the
    // expected screen arrives.
    template <class Screen> Ref<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(screen->topViewController());
    }
};

} // namespace

// Ann's half. She leaves "asked", waits for "friends", plays, leaves "ann-moved" with the match's
// identifier, waits for "bob-done" and leaves "ann-done". Bob's half waits for and leaves the
// matching files, so a change in the order of either half can leave both waiting.
TEST(LDTurnBasedNewMatchDevice, DISABLED_AnnStartsAMatchWithBobFromTheNewMatchScreen) {
    sceneSignInAs();
    bool asked = false;
    LDLocalPlayer::localPlayer()->sendFriendRequestToAliasesPlayersEmailAddressesRidBlock(
        "Let us play", {"bob"}, {}, {}, std::nullopt, [&](const SysValue&, const Ref<SysError>& error) {
            EXPECT_FALSE(error) << error->description();
            asked = true;
        });
    SCENE_UNTIL(asked);
    // Left only after the request has been answered, so that Bob, who loads his friend requests on
    // seeing it, finds Ann's there.
    sceneLeave("asked");
    // The matchmaker is built after Bob has accepted, so the friends it loads already include him.
    sceneAwait("friends");

    Shown shown;
    Ref<LDTurnBasedInviteViewController> invite;
    // The condition stores the screen and tests it in one step: invite stays null until the
    // new-match screen is on top.
    ASSERT_TRUE(shown.until([&] { return bool(invite = shown.top<LDTurnBasedInviteViewController>()); }))
        << "with no matches the new-match screen opens";
    // Both loads have to be in before the picker is asked for: the friends, so that Bob can be
    // offered, and the push status, which decides whether the picker opens at all. A status of 0
    // is waited out here as not yet known.
    ASSERT_TRUE(shown.until([&] {
        return invite->friendPlayers() && invite->friendPlayers()->size() == 1 && invite->pushStatus() != 0;
    })) << "Bob is a friend to pick";
    invite->showFriendPicker();
    Ref<LDFriendPickerViewController> picker;
    ASSERT_TRUE(shown.until([&] { return bool(picker = shown.top<LDFriendPickerViewController>()); }));

    // Ann types part of Bob's name into the search bar and picks the one row left.
    // The push ends on the screen's clock; then the bar takes the touch.
    ASSERT_TRUE(shown.until([&] {
        shown.driver.render();
        return picker->view()->window() && shown.driver.tap(picker->searchController()->searchBar()) &&
               shown.driver.type("bo");
    }));
    shown.driver.render();
    // Gathered only for the failure message of the next check: each friend's alias with the invite
    // status, such as "bob 0;".
    std::string names;
    for (const auto& player : picker->friendListSection()->friends())
        names += player->alias().value_or("<no alias>") + " " + std::to_string(player->inviteStatus()) + ";";
    ASSERT_EQ(picker->friendListSection()->visibleItems().size(), 1u) << names;
    Ref<SysTableView> table = picker->visibleTableView();
    SysIndexPath first = SysIndexPath::forRowInSection(0, 0);
    // Will-select and then did-select are called in the order a table uses for a touch. An empty
    // result from the first would mean that the row refuses selection.
    ASSERT_TRUE(picker->tableViewWillSelectRowAtIndexPath(table, first));
    picker->tableViewDidSelectRowAtIndexPath(table, first);
    ASSERT_EQ(picker->numSelected(), 1);
    // Finishes the message step by calling the picker's own callback, with null in place of a
    // message screen. The picker then hands Bob and the text to the new-match screen.
    picker->gameInviteMessageViewControllerDidFinishWithMessage(nullptr, std::string(invitation));
    ASSERT_TRUE(shown.until([&] { return shown.screen->topViewController() == invite; }));
    // The local player holds slot 0, so two entries mean Ann and Bob, and Bob is at index 1.
    ASSERT_EQ(invite->invitedFriends().size(), 2u);
    EXPECT_EQ(invite->invitedFriends()[1]->alias(), "bob");

    invite->play();
    ASSERT_TRUE(shown.until([&] { return !shown.game->found.empty(); })) << "the game gets the new match";
    Ref<LDTurnBasedMatch> match = shown.game->found[0];
    ASSERT_TRUE(match->matchID());
    // With two players, the participant whose identifier is not the local player's is Bob. The
    // turn has to be passed to this object from the match, not to the LDPlayer that was picked.
    Ref<LDTurnBasedParticipant> bob;
    for (const auto& participant : match->participants())
        if (participant->playerID() != LDLocalPlayer::localPlayer()->playerID())
            bob = participant;
    ASSERT_TRUE(bob);
    bool moved = false;
    match->endTurnWithNextParticipantMatchDataCompletionHandler(bob, SysData("A1", 2), [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        moved = true;
    });
    // The handler writes to locals of this test by reference, so the test must not go on until it
    // has run.
    SCENE_UNTIL(moved);
    // The file carries the match's identifier as its content. Bob's sceneAwait returns it, and he
    // uses it to find this match in his list.
    sceneLeave("ann-moved", *match->matchID());
    // Ann's process stays up until Bob has seen the invitation; her last file then tells the
    // parent test that she got through each ASSERT.
    sceneAwait("bob-done");
    sceneLeave("ann-done");
}

TEST(LDTurnBasedNewMatchDevice, DISABLED_BobSeesTheInvitationInHisList) {
    sceneSignInAs();
    sceneAwait("asked");
    auto me = LDLocalPlayer::localPlayer();
    // A friend request gives just the sender's identifier, so accepting takes two loads: first the
    // requests, then the player for the identifier found.
    std::vector<std::string> senders;
    bool loaded = false;
    me->loadFriendRequests([&](const auto& requests, const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        for (const auto& request : requests.value_or(std::vector<Ref<LDFriendRequest>>{}))
            senders.push_back(request->playerID().value_or(""));
        loaded = true;
    });
    SCENE_UNTIL(loaded);
    ASSERT_EQ(senders.size(), 1u);
    Ref<LDPlayer> ann;
    bool found = false;
    LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler({senders[0]}, 1,
                                                                       [&](const auto& players, const Ref<SysError>&) {
                                                                           if (players && players->size() == 1)
                                                                               ann = (*players)[0];
                                                                           // Set whether or not the player came, so that a
                                                                           // failed load ends the wait and is reported by the
                                                                           // check on ann instead of by a timeout.
                                                                           found = true;
                                                                       });
    SCENE_UNTIL(found);
    ASSERT_TRUE(ann);
    bool accepted = false;
    ann->acceptFriendRequestForHandleWithCompletionHandler(std::nullopt, [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        accepted = true;
    });
    SCENE_UNTIL(accepted);
    // Releases Ann to build her matchmaker, so it must come after the acceptance has been
    // answered.
    sceneLeave("friends");
    std::string matchID = sceneAwait("ann-moved");

    Shown shown;
    Ref<LDTurnBasedMatchesViewController> list = shown.screen->privateViewController();
    // Looks the match up by Ann's identifier among the invitations, so another match cannot
    // satisfy the wait. Null covers both a data source that is not there yet and a list without
    // the match.
    auto invited = [&]() -> Ref<LDTurnBasedMatch> {
        if (!list->matchesDataSource())
            return nullptr;
        for (const auto& match : list->matchesDataSource()->invitationSection()->matches())
            if (match->matchID() == matchID)
                return match;
        return nullptr;
    };
    ASSERT_TRUE(shown.until([&] { return bool(invited()); })) << "listed as an invitation";
    Ref<LDTurnBasedMatchCellContents> row;
    // The cell, its contents and the inviter's profile may each arrive later than the match, so
    // every try renders and fetches the row afresh. Section 1, row 0 is where the invitation is
    // expected.
    ASSERT_TRUE(shown.until([&] {
        shown.driver.render();
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(
            list->tableView()->cellForRowAtIndexPath(SysIndexPath::forRowInSection(0, 1)));
        row = cell ? std::dynamic_pointer_cast<LDTurnBasedMatchCellContents>(cell->contents()) : nullptr;
        if (!row)
            return false;
        row->updateLines();
        return row->player() && row->player()->alias() == std::optional<std::string>("ann") &&
               row->lineAtIndex(1)->text() == row->player()->displayName();
    })) << "the row names the inviter";
    EXPECT_EQ(row->lineAtIndex(2)->text(), invitation);
    sceneLeave("bob-done");
}

TEST(LDTurnBasedNewMatchScene, AFriendPickedBySearchIsInvitedToTheNewMatch) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadSceneGame(), 0);
    ASSERT_EQ(scene.addPlayers({"ann", "bob"}), 0);
    scene.startService();
    auto environment = [&](const std::string& name) {
        return scene.environment(name);
    };
    // Ann runs on a thread of her own because the two devices wait for each other's files. Run one
    // after the other, the first would wait for a file that the second had not yet been started to
    // write.
    std::thread ann([&] {
        runDeviceTest("LDTurnBasedNewMatchDevice.DISABLED_AnnStartsAMatchWithBobFromTheNewMatchScreen",
                      environment("ann"));
    });
    runDeviceTest("LDTurnBasedNewMatchDevice.DISABLED_BobSeesTheInvitationInHisList", environment("bob"));
    // The thread uses locals of this test by reference and has to end before they go; Ann's last
    // file is also written before her process ends.
    ann.join();
    // Each device leaves its file as its last step. A failed ASSERT returns before that, so a
    // missing file shows a half that stopped early or did not run.
    for (const char* done : {"ann-done", "bob-done"})
        EXPECT_TRUE(scene.left(done)) << done << ": the device's test did not run to its end";
}
