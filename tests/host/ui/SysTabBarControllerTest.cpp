/*
 * Checks two container controllers, one that shows a single screen above a bar and one that shows
 * two side by side. Each test makes the container the root of a simulated window, while its child
 * controllers write their life-cycle calls to a shared log that the test reads.
 */
#include "LoggingViewController.h"

#include "ludora/host/ui/SysSplitViewController.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using testing::Log;
using testing::makeController;
using testing::makeLog;
using Lines = std::vector<std::string>;

TEST(SysTabBarController, TheSelectedScreenShowsAboveTheBar) {
    SysUIDriver driver;
    Log log = makeLog();
    auto a = makeController("a", log);
    auto b = makeController("b", log);
    auto tabs = make<SysTabBarController>();
    tabs->setViewControllers({a, b});
    EXPECT_FALSE(a->isViewLoaded()) << "nothing loads before the tabs' own view";
    driver.window()->setRootViewController(tabs);
    EXPECT_EQ(a->tabBarController(), tabs);
    EXPECT_EQ(a->view()->frame(), (DwRect{0, 0, 320, 480 - SysTabBarController::tabBarHeight}));
    EXPECT_EQ(tabs->tabBar()->frame().minY(), 480 - SysTabBarController::tabBarHeight);
    // Drops the calls made by the first appearance, so the comparison covers the switch alone. The
    // old screen leaves completely before the new one's view is even loaded.
    log->clear();
    tabs->setSelectedIndex(1);
    EXPECT_EQ(tabs->selectedViewController(), b);
    EXPECT_EQ(*log, (Lines{"a willDisappear", "a didDisappear", "b loadView", "b viewDidLoad", "b willAppear",
                           "b didAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1u) << "an index past the end is ignored";
}

TEST(SysSplitViewController, MasterAndDetailStandSideBySideAndBothAppear) {
    SysUIDriver driver(SysUIDevice::tablet);
    Log log = makeLog();
    auto master = makeController("master", log);
    auto detail = makeController("detail", log);
    auto split = make<SysSplitViewController>();
    split->setViewControllers({master, detail});
    driver.window()->setRootViewController(split);
    EXPECT_EQ(master->view()->frame(), (DwRect{0, 0, 320, 1024}));
    // The detail starts one point after the 320-point master and takes the rest, 768 - 321 = 447.
    // After the turn the width is 1024, which leaves 703.
    EXPECT_EQ(detail->view()->frame(), (DwRect{321, 0, 447, 1024}));
    EXPECT_TRUE(master->isAppearing());
    EXPECT_TRUE(detail->isAppearing());
    EXPECT_EQ(detail->splitViewController(), split);
    ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0));
    driver.advance(0.1);
    EXPECT_EQ(detail->view()->frame(), (DwRect{321, 0, 703, 768}));
    // One turn must reach a child once, not once for each step on the way.
    EXPECT_EQ(std::count(log->begin(), log->end(), "master willRotate"), 1);
}

} // namespace
} // namespace ludora
