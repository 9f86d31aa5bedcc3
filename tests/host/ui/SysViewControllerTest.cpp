/*
 * Checks when view controllers load, show, hide and give up their views, and how they pass on
 * touches, titles and layout. The logging controllers of one test write every call into one shared
 * log, so comparing the whole log checks the order between controllers as well as the calls of
 * each. Where appearance matters, a driver supplies the window, and the log is cleared between
 * steps so that each comparison covers one change.
 */
#include "LoggingViewController.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using testing::Log;
using testing::makeController;
using testing::makeLog;
using Lines = std::vector<std::string>;

TEST(SysViewController, TheViewIsMadeOnFirstUseAndCanBeLetGoWhenOffScreen) {
    Log log = makeLog();
    auto c = makeController("a", log);
    EXPECT_FALSE(c->isViewLoaded());
    Ref<SysView> first = c->view();
    c->view();
    // Two calls of view() leave one pair of lines, so the second call returned the view already
    // made.
    EXPECT_EQ(*log, (Lines{"a loadView", "a viewDidLoad"}));
    EXPECT_EQ(first->viewController(), c) << "the view leads to its controller in the responder chain";

    SysUIDriver driver;
    // A memory warning lets go of a view only when it is out of the window, so the same warning is
    // sent once with the view in place and once after its removal.
    driver.window()->addSubview(first);
    c->didReceiveMemoryWarning();
    EXPECT_TRUE(c->isViewLoaded()) << "a view on screen stays";
    first->removeFromSuperview();
    c->didReceiveMemoryWarning();
    EXPECT_FALSE(c->isViewLoaded());
    EXPECT_EQ(log->back(), "a viewDidUnload");
    // The test still holds the old view in first, so the new one cannot happen to get the same
    // address.
    EXPECT_NE(c->view(), first) << "a later use loads it again";
    EXPECT_EQ(log->back(), "a viewDidLoad");
}

TEST(SysViewController, TheRootControllersViewFillsTheWindowAndAppears) {
    SysUIDriver driver;
    Log log = makeLog();
    auto root = makeController("root", log);
    driver.window()->setRootViewController(root);
    EXPECT_EQ(root->view()->superview(), driver.window());
    EXPECT_EQ(root->view()->frame(), driver.window()->bounds());
    EXPECT_EQ(*log, (Lines{"root loadView", "root viewDidLoad", "root willAppear", "root didAppear"}));

    log->clear();
    auto other = makeController("other", log);
    driver.window()->setRootViewController(other);
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_FALSE(root->isBeingDismissed()) << "a root that is swapped out is not being dismissed";
    // The old root has gone completely before the new one even loads its view.
    EXPECT_EQ(*log, (Lines{"root willDisappear", "root didDisappear", "other loadView", "other viewDidLoad",
                           "other willAppear", "other didAppear"}));
}

TEST(SysViewController, ASwappedOutRootKeepsWhatItPresentsForItsReturn) {
    SysUIDriver driver;
    Log log = makeLog();
    auto root = makeController("root", log);
    auto sheet = makeController("sheet", log);
    driver.window()->setRootViewController(root);
    root->presentViewControllerAnimatedCompletion(sheet, false);
    EXPECT_TRUE(root->view()->isHidden()) << "a full-screen presentation covers its presenter";

    // The root's view is already hidden under the sheet, so the swap sends the disappearing calls
    // to the sheet and none to the root.
    auto stand = makeController("stand", log);
    log->clear();
    driver.window()->setRootViewController(stand);
    EXPECT_EQ(sheet->view()->window(), nullptr);
    // The link from root to sheet outlives the swap, and it is what brings the sheet back when the
    // root returns.
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(*log, (Lines{"sheet willDisappear", "sheet didDisappear", "stand loadView", "stand viewDidLoad",
                           "stand willAppear", "stand didAppear"}));

    log->clear();
    driver.window()->setRootViewController(root);
    EXPECT_EQ(sheet->view()->window(), driver.window());
    EXPECT_EQ(*log, (Lines{"stand willDisappear", "stand didDisappear", "sheet willAppear", "sheet didAppear"}))
        << "only the screen on top comes back into view";
}

TEST(SysViewController, TouchesThatNothingTakesOverAClearRootAreTheGames) {
    SysUIDriver driver;
    Log log = makeLog();
    auto root = makeController("root", log);
    driver.window()->setRootViewController(root);
    root->view()->setBackgroundColor(SysColor::clearColor());
    auto button = make<SysView>(DwRect{10, 10, 50, 50});
    button->setBackgroundColor(SysColor::whiteColor());
    root->view()->addSubview(button);
    // The button covers 10 to 60 in both directions: (30, 30) lies on it and (200, 200) on the
    // bare root. The taps below use the same two points, so what is see-through can be compared
    // with what lets touches pass.
    Ref<DwImage> picture = driver.snapshot();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelAt(200, 200).alpha, 0) << "the game shows through the clear root";
    EXPECT_EQ(picture->pixelAt(30, 30).alpha, 1);
    EXPECT_FALSE(driver.tapAt({200, 200})) << "the clear root lets the touch through";
    EXPECT_TRUE(driver.tapAt({30, 30})) << "a view on it takes it";
    root->view()->setBackgroundColor(SysColor::blackColor());
    EXPECT_TRUE(driver.tapAt({200, 200})) << "a root with a colour covers the game";
}

TEST(SysViewController, ContainersAreFoundAmongTheAncestors) {
    Log log = makeLog();
    auto inner = makeController("inner", log);
    auto outer = makeController("outer", log);
    // The navigation controller is the parent of outer, and outer that of inner, so the search
    // from inner has to climb two steps.
    auto nav = make<SysNavigationController>(outer);
    outer->addChildViewController(inner);
    EXPECT_EQ(inner->parentViewController(), outer);
    EXPECT_EQ(inner->navigationController(), nav);
    EXPECT_EQ(inner->tabBarController(), nullptr);
    EXPECT_EQ(nav->navigationController(), nullptr) << "a container is not its own container";
    inner->removeFromParentViewController();
    EXPECT_EQ(inner->navigationController(), nullptr);
    EXPECT_TRUE(outer->childViewControllers().empty());
}

TEST(SysViewController, TheTitleIsAlsoTheNavigationItemsAndLayoutReachesTheController) {
    struct Counting : SysViewController {
        int layouts = 0;
        void viewDidLayoutSubviews() override { ++layouts; }
    };
    auto c = make<Counting>();
    // The item is asked for before the title is set, so the title has to reach an item that
    // already exists.
    c->navigationItem();
    c->setTitle("Scores");
    EXPECT_EQ(c->navigationItem()->title(), "Scores");

    SysUIDriver driver;
    driver.window()->setRootViewController(c);
    driver.render();
    // The first render may lay out more than once, so its count serves as the base; after that one
    // request must cost exactly one layout.
    int before = c->layouts;
    EXPECT_GE(before, 1);
    c->view()->setNeedsLayout();
    driver.render();
    EXPECT_EQ(c->layouts, before + 1);
}

} // namespace
} // namespace ludora
