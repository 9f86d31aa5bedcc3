/*
 * Checks how library screens share a status view, order it against the shadows, ask for contents
 * as they appear, and hide the navigation bar for a split bar. Screens are placed in a navigation
 * controller on the driver's window where appearance matters, and the main queue is run so that it
 * takes effect before the checks. Other tests call the screen directly without a window. The
 * device given to the driver decides what applies, so tablet behaviour needs a tablet driver made
 * before the screens.
 */
#include "ludora/tables/LDViewController.h"

#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDContentRefresh.h"
#include "ludora/tables/LDImageBackgroundView.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDSplittableNavigationController.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// A library screen that counts the content updates it is asked for.
class Screen : public LDViewController, public LDContentRefresh {
public:
    // Answers inside the call, so no update is left open and the count alone tells how often the
    // screen was asked.
    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override {
        updates++;
        handler(nullptr);
    }
    void _ldResetContents() override {}
    int updates = 0;
};

/// A tablet screen that draws its own split bar.
class SplitScreen : public LDViewController, public LDSplitNavigationBarOwner {
public:
    Ref<SysView> splitNavigationBar() override { return nullptr; }
    // The bar above is null, so this answer is what marks the screen as using a split bar.
    bool displayUsingSplitNavigationBar() const override { return true; }
};

TEST(LDViewController, AChildScreenSharesItsRootsStatusView) {
    SysUIDriver driver;
    auto root = make<LDViewController>();
    auto child = make<LDViewController>();
    // A screen with no root set is its own root, so callers need no null check.
    EXPECT_EQ(root->rootViewController(), root);
    child->setRootViewController(root);
    EXPECT_EQ(child->rootViewController(), root);

    // This has to be asked before anything makes a status view, since the point is that reading
    // the visibility creates none.
    EXPECT_FALSE(child->statusViewVisible()) << "no status view yet, and asking makes none";
    EXPECT_FALSE(root->statusViewVisible());
    // The request goes through the child, but the view is made in the root's view; the child's own
    // view stays unloaded, as checked further down.
    child->setStatusViewVisible(true);
    Ref<LDImageBackgroundView> status = root->statusView();
    ASSERT_TRUE(status);
    EXPECT_EQ(child->statusView(), status) << "never a second one";
    EXPECT_EQ(status->superview(), root->view());
    EXPECT_EQ(status->frame(), root->view()->bounds());
    EXPECT_EQ(status->autoresizingMask(),
              unsigned(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight));
    EXPECT_FALSE(child->isViewLoaded());
    EXPECT_TRUE(root->statusViewVisible());

    // Hiding works through the alpha, which is 0 as soon as the call returns, and the visibility
    // read through the child follows it.
    child->setStatusViewVisible(false);
    EXPECT_EQ(status->alpha(), 0.0);
    EXPECT_FALSE(child->statusViewVisible());

    // The old view is still held by status, so the new one cannot have the same address and the
    // comparison is reliable.
    root->viewDidUnload();
    EXPECT_NE(root->statusView(), status) << "a new one after the view was let go";
}

TEST(LDViewController, TheStatusViewLiesBelowTheTopShadow) {
    SysUIDriver driver;
    auto screen = make<LDViewController>();
    auto content = make<SysView>(DwRect{0, 0, 10, 10});
    // Gives the screen an ordinary subview, so the expected order has three places: content at 0,
    // status view at 1, shadow at 2.
    screen->view()->addSubview(content);
    _ldAdjustShadows(screen);
    Ref<SysView> shadow = _ldTopShadowView(screen);
    ASSERT_TRUE(shadow);
    // The status view is made after the shadow is in place, so it has to be inserted beneath it;
    // simply adding it would cover the shadow.
    Ref<LDImageBackgroundView> status = screen->statusView();
    const auto& subviews = screen->view()->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[1], status);
    EXPECT_EQ(subviews[2], shadow);

    screen->setStatusView(nullptr);
    EXPECT_FALSE(status->superview());
    // The style takes effect with the adjustment that follows; together they clear the shadow, so
    // the replacement has nothing to go beneath.
    set_ldShadowStyle(screen, LDShadowStyle::none);
    _ldAdjustShadows(screen);
    auto replacement = make<LDImageBackgroundView>();
    screen->setStatusView(replacement);
    EXPECT_EQ(screen->view()->subviews().back(), replacement) << "on top without a shadow";
}

TEST(LDViewController, AppearingAsksForContentsAndPlacesTheShadows) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto screen = make<Screen>();
    auto navigation = make<LDNavigationController>(screen);
    driver.window()->setRootViewController(navigation);
    driver.runMainQueue();
    // Exactly one: the screen is asked as it appears, and being inside a navigation controller
    // does not ask it again.
    EXPECT_EQ(screen->updates, 1);
    Ref<SysView> top = _ldTopShadowView(screen);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->superview(), screen->view());
    EXPECT_NE(top->layer().zPosition(), 1000.0) << "raised only for host screens";
    EXPECT_TRUE(_ldBottomShadowView(screen)) << "the tablet's tab-bar shadow";
}

TEST(LDSplittableNavigationController, HidesTheBarOnlyForATabletScreenWithASplitBar) {
    // The expected result, hides, applies both to the question whether the bar can split and to
    // the effect of a request to hide it. It is true for one of the three cases, the tablet with a
    // split screen.
    struct Case {
        SysUIDevice device;
        bool splitScreen;
        bool hides;
    };
    for (Case c : {Case{SysUIDevice::handset, true, false}, Case{SysUIDevice::tablet, false, false},
                   Case{SysUIDevice::tablet, true, true}}) {
        // The device is fixed when the driver is made, so each case gets its own, which ends with
        // the pass before the next one starts.
        SysUIDriver driver(c.device);
        Ref<LDViewController> top =
            c.splitScreen ? Ref<LDViewController>(make<SplitScreen>()) : make<LDViewController>();
        auto navigation = make<LDSplittableNavigationController>(top);
        driver.window()->setRootViewController(navigation);
        driver.runMainQueue();
        EXPECT_EQ(navigation->canSplitNavigationBar(), c.hides);
        // Where the bar cannot split, the request to hide is ignored and the bar stays.
        navigation->setNavigationBarHiddenForSplittingAnimated(true, false);
        EXPECT_EQ(navigation->isNavigationBarHidden(), c.hides);
        navigation->setNavigationBarHiddenForSplittingAnimated(false, false);
        EXPECT_FALSE(navigation->isNavigationBarHidden()) << "showing always goes through";
    }
}

TEST(LDSplittableNavigationController, AScreenWithoutASplitBarGetsTheBarBackAsItAppears) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto split = make<SplitScreen>();
    auto navigation = make<LDSplittableNavigationController>(split);
    driver.window()->setRootViewController(navigation);
    driver.runMainQueue();
    navigation->setNavigationBarHiddenForSplittingAnimated(true, false);
    // Without a hidden bar to begin with, the last check would pass even if nothing brought the
    // bar back.
    ASSERT_TRUE(navigation->isNavigationBarHidden());
    navigation->pushViewControllerAnimated(make<LDViewController>(), false);
    // The bar returns as the pushed screen appears, so the queue has to run before the bar is
    // read.
    driver.runMainQueue();
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

} // namespace
} // namespace ludora
