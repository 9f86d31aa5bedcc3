/*
 * Checks the public leaderboard screen: which controllers its navigation stack holds, how it
 * insists on being presented, and how it reacts to sign-in. The stack is built from the running
 * game's record, so each test sets the number of categories before it makes a screen or posts a
 * sign-in. That record and the sign-in state outlive a test, and the fixture saves and restores
 * them around it. Tests that present a screen do so through a host driver with a plain root
 * controller, and run the main queue so that the presentation takes effect.
 */
#include "screens/leaderboards/LDLeaderboardsFixture.h"

#include "look/LookTestSupport.h"

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/leaderboards/LDLeaderboardCategoryViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerDelegate.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivate.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

// Keeps one entry for each call, so repeated finishes of the same screen stay visible. The entries
// are strong references and keep those screens alive.
struct Finishes : LDLeaderboardViewControllerDelegate {
    std::vector<Ref<LDLeaderboardViewController>> screens;
    void leaderboardViewControllerDidFinish(const Ref<LDLeaderboardViewController>& screen) override {
        screens.push_back(screen);
    }
};

class LDLeaderboardViewControllerTest : public LDLeaderboardsTest {
protected:
    void SetUp() override {
        LDLeaderboardsTest::SetUp();
        serve({30, 3});
        // Both values are saved before the line below, or a test, changes them.
        keptCategory = running->internal()->defaultCategory;
        keptCount = running->internal()->numberOfCategories;
        running->internal()->defaultCategory = "speed";
    }
    void TearDown() override {
        running->internal()->defaultCategory = keptCategory;
        running->internal()->numberOfCategories = keptCount;
        // Some tests leave the player signed out; this signs the player in again for whatever runs
        // next, without posting a notification.
        LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(true, false);
        LDLeaderboardsTest::TearDown();
    }
    // Affects stacks built after the call; a stack that already stands keeps its controllers until
    // a sign-in it waits for rebuilds it.
    void categories(std::uint32_t count) { running->internal()->numberOfCategories = count; }

    // Initialised when the fixture object is constructed, so it is ready before SetUp() reads the
    // record through it.
    Ref<LDGame> running = LDGame::currentGame();
    std::optional<std::string> keptCategory;
    std::uint32_t keptCount = 0;
};

TEST_F(LDLeaderboardViewControllerTest, ManyCategoriesPutTheListBeneathTheTable) {
    categories(1);
    auto single = make<LDLeaderboardViewController>();
    ASSERT_EQ(single->viewControllers().size(), 1u);
    // With one category there is nothing to choose from, so the table is the root and no list is
    // made.
    EXPECT_EQ(single->viewControllers()[0], single->privateViewController());
    EXPECT_FALSE(single->categoryController());

    categories(3);
    auto several = make<LDLeaderboardViewController>();
    ASSERT_EQ(several->viewControllers().size(), 2u);
    // Index 0 is the bottom of the stack. The table lies on top, so the screen opens on the
    // default category and going back leads to the list.
    EXPECT_EQ(several->viewControllers()[0], several->categoryController());
    EXPECT_EQ(several->viewControllers()[1], several->privateViewController());
    EXPECT_EQ(several->categoryController()->publicLeaderboard(), several);
    EXPECT_EQ(several->category(), std::optional<std::string>("speed"));
}

TEST_F(LDLeaderboardViewControllerTest, InsistsOnModalPresentation) {
    categories(1);
    SysUIDriver driver;
    auto root = make<SysViewController>();
    driver.window()->setRootViewController(root);
    auto pushed = make<LDLeaderboardViewController>();
    try {
        pushed->viewWillAppear(false);
        // Without this line the test would pass silently if no exception were thrown.
        ADD_FAILURE() << "no exception";
    } catch (const SysException& e) {
        EXPECT_EQ(e.name(), LDInvalidPresentationException);
        EXPECT_EQ(e.reason(), "LDLeaderboardViewController must be presented modally.");
    }
    // A screen made anew and presented by the root passes the check that the unpresented one
    // failed.
    auto presented = make<LDLeaderboardViewController>();
    EXPECT_NO_THROW(root->presentViewControllerAnimatedCompletion(presented, false));
    driver.runMainQueue();
    EXPECT_EQ(root->presentedViewController(), presented);
}

TEST_F(LDLeaderboardViewControllerTest, TabletShowsAFormSheet) {
    // Stands before the screen is made, because the sheet style and size are checked straight
    // after construction.
    test::ScreenAs tablet{1, SysUserInterfaceIdiom::pad};
    categories(1);
    auto screen = make<LDLeaderboardViewController>();
    EXPECT_EQ(screen->modalPresentationStyle(), SysModalPresentationStyle::formSheet);
    EXPECT_EQ(screen->formSheetSize(), (DwSize{420, 518}));
    // The inner table must know that it is in a sheet as well, since it is a controller of its
    // own.
    EXPECT_TRUE(screen->privateViewController()->isInFormSheet());
    EXPECT_TRUE(screen->modalPresentationDisallowsMixedOrientations());
}

TEST_F(LDLeaderboardViewControllerTest, SignInRebuildsTheStackAndKeepsTheDelegate) {
    categories(1);
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(false, false);
    SysUIDriver driver;
    auto root = make<SysViewController>();
    driver.window()->setRootViewController(root);
    auto screen = make<LDLeaderboardViewController>();
    auto finishes = std::make_shared<Finishes>();
    // Set before the sign-in, so that the rebuilt stack has to lead back to the same delegate.
    screen->setLeaderboardDelegate(finishes);
    root->presentViewControllerAnimatedCompletion(screen, false);
    driver.runMainQueue();

    // The sign-in brings the game's three boards: the list now lies beneath.
    categories(3);
    // The new category count has to be in the record by now, as the rebuild happens during this
    // notification.
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(true, true);
    ASSERT_EQ(screen->viewControllers().size(), 2u);
    ASSERT_TRUE(screen->categoryController());
    screen->categoryController()->donePressed();
    screen->privateViewController()->donePressed();
    // Done in the list and Done in the table each report the outer screen once, which makes two
    // equal entries.
    EXPECT_EQ(finishes->screens, (std::vector<Ref<LDLeaderboardViewController>>{screen, screen}));
    // Awaited once.
    categories(1);
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(true, true);
    // A second rebuild would have read the count of 1 and left a single controller, so two show
    // that none took place.
    EXPECT_EQ(screen->viewControllers().size(), 2u);
}

TEST_F(LDLeaderboardViewControllerTest, ReleasedWhileSignedOutHearsNoLaterSignIn) {
    // Three categories put the list into the stack, and its category requests are what the end of
    // the test counts.
    categories(3);
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(false, false);
    WeakRef<LDLeaderboardViewController> weak;
    {
        SysUIDriver driver;
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        auto screen = make<LDLeaderboardViewController>();
        // The block ends the life of the local strong references; what remains afterwards can be
        // seen through this weak one.
        weak = screen;
        root->presentViewControllerAnimatedCompletion(screen, false);
        driver.runMainQueue();
        root->dismissViewControllerAnimatedCompletion(false, nullptr);
        driver.runMainQueue();
        driver.window()->setRootViewController(nullptr);
    }
    // Requests still under way could keep the screen alive, so they are let finish before its
    // release is checked.
    LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    EXPECT_TRUE(weak.expired());
    std::size_t loads = countOf("ld-get-leaderboard-categories");
    LDLocalPlayer::localPlayer()->setAuthenticatedPostNotification(true, true);
    // A screen still listening would ask for the categories now; waiting for the queue makes sure
    // such a request is counted.
    LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    EXPECT_EQ(countOf("ld-get-leaderboard-categories"), loads);
}

TEST_F(LDLeaderboardViewControllerTest, OnTheTabletTheRowsStandTwentyPointsIn) {
    // The screen answers the table's margin question itself; the table's own margin in a
    // 420 wide sheet would be 10.
    categories(1);
    SysUIDriver driver(SysUIDevice::tablet);
    auto root = make<SysViewController>();
    driver.window()->setRootViewController(root);
    auto screen = make<LDLeaderboardViewController>();
    root->presentViewControllerAnimatedCompletion(screen, false);
    // Each round lets the requests end and then moves the driver's time on by 0.3, so five rounds
    // cover 1.5 of loading, layout and animation before the cells are measured.
    for (int i = 0; i < 5; ++i) {
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
        driver.advance(0.3);
    }
    Ref<SysTableView> table = screen->privateViewController()->tableView();
    ASSERT_TRUE(table);
    // The edges below are worked out from this width, so a different one must stop the test here.
    ASSERT_EQ(table->bounds().width(), 420);
    std::vector<Ref<SysTableViewCell>> cells = table->visibleCells();
    ASSERT_FALSE(cells.empty());
    for (const Ref<SysTableViewCell>& cell : cells) {
        EXPECT_EQ(cell->frame().minX(), 20 + table->sectionContentInset().left);
        // The right edge mirrors the left: 420 wide less the 20 margin gives 400, from which the
        // section's own inset is then taken.
        EXPECT_EQ(cell->frame().maxX(), 400 - table->sectionContentInset().right);
    }
    driver.savePNG("leaderboard-tablet-margin.png");
    root->dismissViewControllerAnimatedCompletion(false, nullptr);
    driver.runMainQueue();
    driver.window()->setRootViewController(nullptr);
}

} // namespace
