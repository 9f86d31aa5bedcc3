/*
 * Drives the leaderboard table screen against a scripted daemon that serves a made-up board of 60
 * ranked players with the local player at rank 40. Each test makes a controller, loads its view
 * and then changes scope, category, sign-in state or orientation, checking the data source and the
 * number of leaderboard requests. The remembered time scope, the running game's record and the
 * local player's sign-in state are shared beyond a single controller, so tests that touch them
 * save, clear or restore them. Counting requests means something only after the request queue has
 * drained or an update has ended.
 */
#include "screens/leaderboards/LDLeaderboardsFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/records/LDGameInternal.h"
#include "ludora/host/base/SysUserDefaults.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSegmentedControl.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/leaderboards/LDLeaderboardCell.h"
#include "ludora/screens/leaderboards/LDLeaderboardControlSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardDataSource.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivate.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivateDelegate.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableView.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

// Keeps the reported players in order of arrival, so a test can check who was reported and also
// how many times.
struct Selections : LDLeaderboardViewControllerPrivateDelegate {
    std::vector<Ref<LDPlayer>> players;
    void leaderboardDidSelectPlayer(const Ref<LDAbstractLeaderboardViewController>&,
                                    const Ref<LDPlayer>& player) override {
        players.push_back(player);
    }
};

// Adds to the leaderboard fixture a clean time scope, a standard board, and helpers that build a
// controller and run one of its updates.
class LDLeaderboardTableControllerTest : public LDLeaderboardsTest {
protected:
    void SetUp() override {
        LDLeaderboardsTest::SetUp();
        // The scope is kept in the standard user defaults, where a value left by another test
        // would change the scope a new table starts with. It is cleared before the test here and
        // again in TearDown().
        forgetScope();
        serve({60, 40});
    }
    void TearDown() override {
        forgetScope();
        LDLeaderboardsTest::TearDown();
    }
    static void forgetScope() {
        // Storing an empty optional leaves the key without a value, the state in which a table
        // starts at AllTime.
        SysUserDefaults::standard().setObjectForKey(std::nullopt, LDLeaderboardTimeScopeKey);
        SysUserDefaults::standard().synchronize();
    }
    Ref<LDLeaderboardViewControllerPrivate> table(Ref<LDGame> of = game()) {
        auto controller = make<LDLeaderboardViewControllerPrivate>(of);
        // Asking for the view makes the controller set itself up, so tests can look at the data
        // source and scope controls straight away. The default argument is evaluated on each call,
        // so two plain table() calls get two separate game objects.
        controller->view();
        return controller;
    }
    /// Runs a content update to its end.
    bool update(const Ref<LDAbstractLeaderboardViewController>& controller) {
        bool done = false;
        // The handler writes to a local variable by reference, so this method has to wait for it
        // before returning. The result tells whether the update ended; the error is ignored, which
        // lets the failing-service test use this helper too.
        controller->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>&) { done = true; });
        return LDRunMainUntil([&] { return done; });
    }
};

TEST_F(LDLeaderboardTableControllerTest, ChosenScopeIsRememberedForTheNextScreen) {
    auto first = table();
    EXPECT_EQ(first->timeScope(), LDLeaderboardTimeScope::AllTime);
    first->setTimeScope(LDLeaderboardTimeScope::Today);
    std::optional<SysValue> stored = SysUserDefaults::standard().objectForKey(LDLeaderboardTimeScopeKey);
    // Today is stored as 0, so a stored scope and a missing one differ only in whether the
    // optional holds a value. That is checked before the number is read.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64Value(), 0);
    EXPECT_EQ(first->leaderboardDataSource()->timeScope(), LDLeaderboardTimeScope::Today);
    // This second table has its own controller and game object, so the stored default is what
    // carries Today over to it.
    EXPECT_EQ(table()->timeScope(), LDLeaderboardTimeScope::Today);
}

TEST_F(LDLeaderboardTableControllerTest, SameCategoryAndScopeChangeNothing) {
    auto controller = table();
    ASSERT_TRUE(update(controller));
    Ref<LDLeaderboardDataSource> source = controller->leaderboardDataSource();
    // Taken after the first update has ended, so that its own request is part of the baseline.
    std::size_t loads = countOf("ld-get-leaderboard");
    controller->setCategoryIDTimeScope(controller->categoryID(), controller->timeScope());
    // Draining the queue gives a wrongly started load the time to reach the daemon and be counted
    // below.
    LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    // Compares object identity: an equal but newly made data source would fail here, because it
    // would have lost its loaded scores.
    EXPECT_EQ(controller->leaderboardDataSource(), source);
    EXPECT_EQ(countOf("ld-get-leaderboard"), loads);
    // SetUp() cleared the key, so a value here would mean that setting an unchanged scope had
    // written it.
    EXPECT_FALSE(SysUserDefaults::standard().objectForKey(LDLeaderboardTimeScopeKey));
}

TEST_F(LDLeaderboardTableControllerTest, SignedOutWaitsForSignInAndTakesTheFilledGamesCategory) {
    // Sign-in fills the running game's own record, so the table sees the same game object again.
    Ref<LDGame> running = LDGame::currentGame();
    // The running game's record is altered in place and outlives the controller, so the category
    // is kept here and put back at the end.
    std::optional<std::string> kept = running->internal()->defaultCategory;
    running->internal()->defaultCategory.reset();
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(false, false);
    auto controller = table(running);
    EXPECT_FALSE(controller->leaderboardDataSource());
    std::size_t loads = countOf("ld-get-leaderboard");
    // With no data source there is nothing to request, yet the update must still call its handler,
    // or whoever waits for it would hang.
    ASSERT_TRUE(update(controller));
    EXPECT_EQ(countOf("ld-get-leaderboard"), loads);

    // The category has to be in the record before the notification goes out, because the
    // controller takes it from there when it hears of the sign-in.
    running->internal()->defaultCategory = "speed";
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(true, true);
    EXPECT_EQ(controller->categoryID(), std::optional<std::string>("speed"));
    ASSERT_TRUE(controller->leaderboardDataSource());
    EXPECT_TRUE(LDRunMainUntil([&] { return controller->leaderboardDataSource()->loaded(); }));
    // Observed once: a later notice changes nothing.
    controller->setCategoryID("other");
    Ref<LDLeaderboardDataSource> source = controller->leaderboardDataSource();
    // If the controller were still listening, this notice would set the category back to "speed".
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(true, true);
    EXPECT_EQ(controller->categoryID(), std::optional<std::string>("other"));
    running->internal()->defaultCategory = kept;
}

TEST_F(LDLeaderboardTableControllerTest, SignInReplacesTheAggregateBoardMadeWhileSignedOut) {
    // Signed out after a reset, a game with an aggregate board shows that board for no category.
    Ref<LDGame> running = LDGame::currentGame();
    auto record = running->internal();
    std::optional<std::string> kept = record->defaultCategory;
    bool keptAggregate = record->hasAggregateLeaderboard;
    record->defaultCategory.reset();
    record->hasAggregateLeaderboard = true;
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(false, false);
    auto controller = table(running);
    // Unlike a game with neither category nor aggregate board, this one already has a data source
    // before sign-in. Sign-in therefore has to replace an existing source, not just fill an empty
    // place.
    ASSERT_TRUE(controller->leaderboardDataSource());
    EXPECT_FALSE(controller->leaderboardDataSource()->categoryID());
    ASSERT_TRUE(update(controller));

    record->defaultCategory = "speed";
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(true, true);
    EXPECT_EQ(controller->categoryID(), std::optional<std::string>("speed"));
    ASSERT_TRUE(controller->leaderboardDataSource());
    // Both the controller and its data source must carry the new category; a source left over from
    // the aggregate board would still have none.
    EXPECT_EQ(controller->leaderboardDataSource()->categoryID(), std::optional<std::string>("speed"));
    EXPECT_TRUE(LDRunMainUntil([&] { return controller->leaderboardDataSource()->loaded(); }));
    record->defaultCategory = kept;
    record->hasAggregateLeaderboard = keptAggregate;
}

TEST_F(LDLeaderboardTableControllerTest, ReloadWithNothingToLoadStillEnds) {
    // The explicit null replaces the default game, leaving the controller without a game to load
    // from.
    auto controller = table(nullptr);
    EXPECT_FALSE(controller->leaderboardDataSource());
    int calls = 0;
    controller->reloadScoresWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error);
        ++calls;
    });
    // Checked without running the main queue, so the handler must have been called inside the
    // reload itself, and exactly once.
    EXPECT_EQ(calls, 1);
}

TEST_F(LDLeaderboardTableControllerTest, AppearingWithinASecondStillLoadsTheNewDataSource) {
    auto controller = table();
    controller->viewWillAppear(false);
    controller->viewDidAppear(false);
    ASSERT_TRUE(LDRunMainUntil([&] { return controller->leaderboardDataSource()->loaded(); }));
    controller->viewWillDisappear(false);
    // Appearing again installs a fresh data source; the update that loads it is not skipped.
    controller->viewWillAppear(false);
    Ref<LDLeaderboardDataSource> fresh = controller->leaderboardDataSource();
    // Makes the final wait meaningful: a source that was already loaded would satisfy it at once,
    // without any new load.
    ASSERT_FALSE(fresh->loaded());
    controller->viewDidAppear(false);
    EXPECT_TRUE(LDRunMainUntil([&] { return fresh->loaded(); }));
}

TEST_F(LDLeaderboardTableControllerTest, AggregateBoardHasADataSourceWithoutCategoryAndResetDropsIt) {
    // game() makes a new record on each call, so these changes stay in this test and need no
    // restoring.
    auto record = game()->internal();
    record->defaultCategory.reset();
    record->hasAggregateLeaderboard = true;
    auto controller = table(make<LDGame>(record));
    ASSERT_TRUE(controller->leaderboardDataSource());
    EXPECT_FALSE(controller->leaderboardDataSource()->categoryID());
    ASSERT_TRUE(update(controller));
    EXPECT_TRUE(controller->leaderboardDataSource()->loaded());

    std::size_t loads = countOf("ld-get-leaderboard");
    controller->_ldResetContents();
    EXPECT_FALSE(controller->leaderboardDataSource());
    // The wait comes before the count so that a load started by the reset would show up in it.
    LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    EXPECT_EQ(countOf("ld-get-leaderboard"), loads);

    auto plain = game()->internal();
    plain->defaultCategory.reset();
    // With no category and the aggregate flag left unset, there is no board to show and so no data
    // source.
    EXPECT_FALSE(table(make<LDGame>(plain))->leaderboardDataSource());
}

TEST_F(LDLeaderboardTableControllerTest, HandsetLandscapePutsTheScopeIntoTheBar) {
    auto controller = table();
    ASSERT_TRUE(controller->landscapeScopeControl());
    // A duration of 0 lets the result be checked right after the call, with no animation to wait
    // for.
    controller->willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation::landscapeRight, 0);
    EXPECT_EQ(controller->navigationItem()->titleView(), controller->landscapeScopeControl());
    // The bar's control is the small one, also once sized to fit its titles.
    EXPECT_EQ(controller->landscapeScopeControl()->frame().height(),
              SysSegmentedControl::defaultHeightForControlSize(SysControlSize::small));
    ASSERT_TRUE(controller->portraitScopeControl());
    EXPECT_EQ(controller->portraitScopeControl()->controlSize(), SysControlSize::regular);
    // While the bar carries the scope control, the table's own control section is hidden, so the
    // choice is not offered twice.
    EXPECT_FALSE(controller->leaderboardDataSource()->showControlSection());
    controller->willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation::portrait, 0);
    EXPECT_EQ(controller->navigationItem()->titleView(), nullptr);
    EXPECT_TRUE(controller->leaderboardDataSource()->showControlSection());

    controller->setTimeScope(LDLeaderboardTimeScope::Week);
    // The landscape control is out of the bar now but must still follow the scope, since the next
    // rotation shows it again. Week is the segment at index 1.
    EXPECT_EQ(controller->landscapeScopeControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(controller->leaderboardDataSource()->controlSection()->timeScope(), LDLeaderboardTimeScope::Week);
}

TEST_F(LDLeaderboardTableControllerTest, SelectedPlayerReachesThePrivateDelegateOnlyWhenAllowed) {
    auto controller = table();
    auto selections = std::make_shared<Selections>();
    controller->setDelegate(selections);
    auto stranger = make<LDPlayer>(playerRecord("G:stranger", "Stranger"));
    controller->didSelectPlayer(stranger);
    // Friend selection has not been allowed yet, so the selection is dropped before it reaches the
    // delegate.
    EXPECT_TRUE(selections->players.empty());

    controller->setAllowsFriendSelection(true);
    // The counter may already hold a value from earlier use, so the test compares against a
    // baseline and not against zero.
    std::uint64_t friends = LDUsageCounters::value("leaderboard.friend");
    controller->didSelectPlayer(stranger);
    controller->didSelectPlayer(nullptr);
    // One entry after two calls shows that the null player was not passed on.
    EXPECT_EQ(selections->players, std::vector<Ref<LDPlayer>>{stranger});
    // The stranger is reported to the delegate but is not counted as a friend.
    EXPECT_EQ(LDUsageCounters::value("leaderboard.friend"), friends);
}

TEST_F(LDLeaderboardTableControllerTest, AFailingServiceReadsUnableToLoad) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        // Only the leaderboard request fails, with error 3; the other requests still succeed, so
        // the message comes from the scores' failure alone.
        d.answer(r, r.key() == "ld-get-leaderboard" ? LDAnswerOfError(3) : resultAnswer("ok"));
    });
    auto controller = table();
    ASSERT_TRUE(update(controller));
    Ref<LDLeaderboardDataSource> source = controller->leaderboardDataSource();
    const Ref<LDTableView>& tableView = controller->ldTableView();
    // Stays -1 if no section matches, which the check after the loop catches before the value is
    // converted to an unsigned index.
    int global = -1;
    for (int i = 0; i < source->numberOfSectionsInTableView(tableView); ++i)
        if (source->tableViewSectionAtIndex(tableView, i) == source->globalSection())
            global = i;
    ASSERT_GE(global, 0);
    auto cell = std::dynamic_pointer_cast<LDLeaderboardCell>(
        controller->tableViewCellForRowAtIndexPath(tableView, SysIndexPath::forRowInSection(0, std::size_t(global))));
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->contentsArray().empty());
    // The failure text is shown by a section header placed as the first content of the section's
    // first row.
    auto header = std::dynamic_pointer_cast<LDSectionHeader>(cell->contentsArray()[0]);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->primaryText(), LDLocalizedString("UNABLE_TO_LOAD"));
}

} // namespace
