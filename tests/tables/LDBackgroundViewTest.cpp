/*
 * Checks the texts, spinner, action button and layout of a table's background view, mostly on one
 * view placed in a test window. The fixture's handler notes each loading value the view reports in
 * `handled`, and the tests move time on with driver.advance() to get past the delay before loading
 * shows. Some tests change state shared by the whole process, the route table or the launch
 * snapshot flag, and it has to be put back for the tests after them.
 */
#include "ludora/tables/LDBackgroundView.h"

#include "ludora/controls/LDButton.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysReachability.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace ludora {
namespace {

class LDBackgroundViewTest : public testing::Test {
protected:
    void SetUp() override {
        view = make<LDBackgroundView>(DwRect{0, 0, 320, 200});
        driver.window()->addSubview(view);
        view->setLoadingHandler([this](bool loading) { handled.push_back(loading); });
    }
    // Put back here rather than in the test, so that it also happens when the test stops early.
    void TearDown() override { SysReachability::setRouteTableForTesting({}); }

    // The spinner may not exist yet, which counts as not spinning.
    bool spinning() const { return view->loadingSpinner() && view->loadingSpinner()->isAnimating(); }
    static std::string loadingText() { return LDLocalizedString("LOADING_LABEL"); }
    void layOut() {
        view->setNeedsLayout();
        view->layoutIfNeeded();
    }

    // Declared before the view, so it is built first and destroyed after the fixture's reference
    // to the view is gone.
    SysUIDriver driver;
    Ref<LDBackgroundView> view;
    std::vector<bool> handled;
};

TEST_F(LDBackgroundViewTest, LoadingShowsOnlyAfterTheGracePeriod) {
    // A cleared text is one space, not an empty string; the checks below rely on the difference.
    EXPECT_EQ(view->status(), " ") << "a new view is cleared";

    view->setLoading(true);
    // The load ends after 0.1 seconds, within the delay. The 0.5 seconds that follow let the
    // delayed update run as well, and it reports the value of that moment, false, hence two
    // entries of false.
    driver.advance(0.1);
    view->setLoading(false);
    driver.advance(0.5);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(view->status(), " ") << "a short load shows nothing";
    EXPECT_EQ(handled, (std::vector<bool>{false, false})) << "both the immediate and the delayed update are told";

    // Emptied so that the last check counts the second load alone. That load shows nothing at 0.2
    // seconds and spins at 0.3, which puts the delay between the two.
    handled.clear();
    view->setLoading(true);
    driver.advance(0.2);
    EXPECT_FALSE(spinning());
    driver.advance(0.1);
    EXPECT_TRUE(spinning());
    EXPECT_TRUE(view->loading());
    EXPECT_EQ(view->status(), loadingText());
    view->clearStatus();
    EXPECT_EQ(view->status(), loadingText()) << "clearing keeps the loading text while the spinner runs";
    view->setLoading(false);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(view->status(), " ");
    EXPECT_EQ(handled, (std::vector<bool>{true, false}));
}

TEST_F(LDBackgroundViewTest, LoadingWithNoDelayShowsAtOnceAndIsNotAskedAgain) {
    view->setLoadingWithNoDelay();
    EXPECT_TRUE(spinning());
    EXPECT_EQ(view->status(), loadingText());
    view->setLoading(true);
    EXPECT_EQ(SysDelayedPerform::pendingCountForTarget(view.get()), 0u) << "already loading: nothing is scheduled";
    view->setLoadingWithNoDelay();
    // One entry for three calls: asking for loading again while it shows reports nothing.
    EXPECT_EQ(handled.size(), 1u);
}

// Only a status of the caller's outlives the loading text; the info text, the action and clearing the
// view leave the status line, and so the loading text, to loading.
TEST_F(LDBackgroundViewTest, TheLoadingTextGoesWithLoadingUnlessAStatusReplacedIt) {
    // `during` runs while the loading text shows, and `after` is the status expected once loading
    // has stopped.
    struct Case {
        const char* what;
        std::function<void(LDBackgroundView&)> during;
        std::string after;
    };
    const Case cases[] = {
        {"nothing", [](LDBackgroundView&) {}, " "},
        {"a status", [](LDBackgroundView& v) { v.setStatus("No friends yet"); }, "No friends yet"},
        {"an info", [](LDBackgroundView& v) { v.setInfo("Pull to refresh"); }, " "},
        {"an error", [](LDBackgroundView& v) { v.setInfoWithError(nullptr); }, " "},
        {"an action", [](LDBackgroundView& v) { v.setActionTitle("Retry"); }, " "},
        {"clearing", [](LDBackgroundView& v) { v.clearStatus(); }, " "},
    };
    for (const Case& c : cases) {
        // A new view for each case, so a status set by one cannot carry over to the next. Loading
        // starts without delay, so no time has to pass.
        auto v = make<LDBackgroundView>(DwRect{0, 0, 320, 200});
        v->setLoadingWithNoDelay();
        c.during(*v);
        v->setLoading(false);
        EXPECT_EQ(v->status(), c.after) << c.what;
    }

    view->setLoadingWithNoDelay();
    // Reuse alone has to end the loading; setLoading(false) is not called here.
    view->prepareForReuse();
    EXPECT_FALSE(spinning());
    EXPECT_EQ(view->status(), " ") << "a reused status row shows no stale loading text";
}

TEST_F(LDBackgroundViewTest, APendingUpdateKeepsTheViewUntilItHasRun) {
    auto alone = make<LDBackgroundView>(DwRect{0, 0, 320, 200});
    int updates = 0;
    alone->setLoadingHandler([&updates](bool) { updates++; });
    WeakRef<LDBackgroundView> weak = alone;
    alone->setLoading(true);
    // Gives up the test's own reference, so from here only the pending update can keep the view
    // alive.
    alone.reset();
    EXPECT_FALSE(weak.expired());
    driver.advance(0.3);
    EXPECT_EQ(updates, 1);
    // The reference is expected to be gone only after another run of the main queue, so expiry is
    // not checked before it.
    driver.runMainQueue();
    EXPECT_TRUE(weak.expired()) << "let go once run";
}

TEST_F(LDBackgroundViewTest, AnErrorShowsTheCannotConnectTextOnlyWhileTheNetworkIsDown) {
    auto routes = SysDeviceFolder() / "routes";
    // One route whose destination and mask are zero, a default route, makes the network count as
    // up. The stream is a temporary, so the file is written and closed at the end of this
    // statement, before the view reads it.
    std::ofstream(routes) << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                          << "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    auto error = SysError::make("test", 1);

    SysReachability::setRouteTableForTesting(routes);
    view->setInfoWithError(error);
    EXPECT_EQ(view->info(), "") << "network up";

    // A table that does not exist counts as no network.
    SysReachability::setRouteTableForTesting(SysDeviceFolder() / "no-such-table");
    view->setInfoWithError(error);
    EXPECT_EQ(view->info(), LDLocalizedString("CAN_NOT_CONNECT_TO_ARENET_MESSAGE"));
    EXPECT_NE(view->info(), "CAN_NOT_CONNECT_TO_ARENET_MESSAGE") << "the text is in the strings table";

    // The network is still down here, so it is the missing error that empties the text.
    view->setInfoWithError(nullptr);
    EXPECT_EQ(view->info(), "");
}

TEST_F(LDBackgroundViewTest, LayoutCentresThePartsAndKeepsRoomForWhatIsExpected) {
    view->setStatus("Nothing here");
    view->setInfo("a");
    layOut();
    // Copies of the frames, so `status` still holds the old position when the next layout is
    // compared with it.
    DwRect status = view->statusLabel()->frame();
    DwRect info = view->infoLabel()->frame();
    EXPECT_NEAR(status.midX(), 160, 0.5);
    EXPECT_EQ(info.origin.y, status.maxY() + 1);
    EXPECT_GE(info.size.width, 10) << "one short word still gets a minimum width";
    EXPECT_GE(info.size.height, std::floor(view->infoLabel()->font()->lineHeight())) << "one line is kept free";

    // Without image or spinner the status starts 10 below the computed top; an expected button moves the
    // whole block up by half its 46 points.
    view->setActionExpected(true);
    layOut();
    EXPECT_EQ(view->statusLabel()->frame().origin.y, status.origin.y - 23);

    // While loading the spinner and the text are centred as a pair, 5 points apart.
    view->setLoadingWithNoDelay();
    layOut();
    DwRect spinner = view->loadingSpinner()->frame();
    status = view->statusLabel()->frame();
    EXPECT_EQ(status.origin.x, spinner.maxX() + 5);
    // The middle of the pair, not of either part: a spinner 20 wide, the gap of 5 and a text 75
    // wide would run from 110 to 210, around 160.
    EXPECT_NEAR((spinner.minX() + status.maxX()) / 2, 160, 1);
    EXPECT_NEAR(spinner.midY(), status.midY(), 0.5);
}

TEST_F(LDBackgroundViewTest, TheActionButtonComesWithTheFirstTitleAndHidesWhenEmptied) {
    view->setActionTitle("");
    EXPECT_FALSE(view->actionButton()) << "no button for an empty title";
    view->setActionTitle("Try Again");
    ASSERT_TRUE(view->actionButton());
    EXPECT_EQ(view->actionTitle(), "Try Again");
    EXPECT_EQ(view->actionButton()->alpha(), 1.0);
    view->clearAllButStatus();
    EXPECT_EQ(view->actionTitle(), " ");
    // The button is hidden through its alpha and stays in place, so it can still be asked after
    // clearing.
    EXPECT_EQ(view->actionButton()->alpha(), 0);
    EXPECT_EQ(view->info(), " ");
}

TEST_F(LDBackgroundViewTest, NothingChangesWhileTheLaunchSnapshotIsDrawn) {
    SysApplication::setDrawingLaunchSnapshot(true);
    view->setStatus("Hello");
    view->setActionTitle("Go");
    view->setLoadingWithNoDelay();
    // Put back before the checks, which also shows that the calls made meanwhile were dropped and
    // not merely postponed.
    SysApplication::setDrawingLaunchSnapshot(false);
    EXPECT_EQ(view->status(), " ");
    EXPECT_FALSE(view->actionButton());
    EXPECT_FALSE(spinning());
}

} // namespace
} // namespace ludora
