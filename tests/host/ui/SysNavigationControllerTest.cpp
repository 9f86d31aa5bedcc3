/*
 * Checks that a navigation controller keeps its stack, the view tree, the bar and the appearance
 * calls in step through pushes, pops, replacements, rotation and memory warnings. The controllers
 * from makeController write their calls into a shared log, while RecordingNavigationController
 * notes when transitions end. Slides move on only as the driver's time is advanced, so a test can
 * look at the state in the middle of one or start another operation there. Most tests use a Scene,
 * whose log is emptied once the root is on screen.
 */
#include "LoggingViewController.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using testing::Log;
using testing::LoggingViewController;
using testing::makeController;
using testing::makeLog;
using Lines = std::vector<std::string>;

/// Notes the end of every transition, with the transition flag as it stands then.
class RecordingNavigationController : public SysNavigationController {
public:
    using SysNavigationController::SysNavigationController;
    std::vector<std::string> shown;

protected:
    // Builds lines such as "next animated". The word "transitioning" is added if the flag is still
    // set at this point, so an expected line without it also proves that the flag is cleared
    // before the hook runs.
    void didShowViewControllerAnimated(const Ref<SysViewController>& c, bool animated) override {
        auto* logging = dynamic_cast<LoggingViewController*>(c.get());
        shown.push_back((logging ? logging->name() : "?") + (animated ? " animated" : "") +
                        (_isTransitioning() ? " transitioning" : ""));
    }
};

struct Scene {
    explicit Scene(SysUIDevice device = SysUIDevice::handset)
        : driver(device) {
        root = makeController("root", log);
        nav = make<RecordingNavigationController>(root);
        driver.window()->setRootViewController(nav);
        // Drops the lines from loading and showing the root, so that a test sees only what it
        // causes itself.
        log->clear();
    }
    // The members are built in this order before the constructor's body runs, so the log is ready
    // when the root is made; they are destroyed in reverse, with the driver last.
    SysUIDriver driver;
    Log log = makeLog();
    Ref<LoggingViewController> root;
    Ref<RecordingNavigationController> nav;
};

TEST(SysNavigationController, BuildingItLoadsNoChildViewAndTheChildKnowsItsContainerWhileLoading) {
    Log log = makeLog();
    auto body = makeController("body", log);
    bool knew = false;
    // Runs while the view is being loaded, which is the moment to check: a controller may already
    // need its container there.
    body->onLoadView = [&] {
        knew = body->navigationController() != nullptr;
    };
    auto nav = make<SysNavigationController>(body);
    EXPECT_FALSE(body->isViewLoaded());
    EXPECT_EQ(nav->topViewController(), body);
    SysUIDriver driver;
    // Only here is the child's view loaded; up to this point the container just holds the
    // controller.
    driver.window()->setRootViewController(nav);
    EXPECT_TRUE(knew);
    EXPECT_EQ(*log, (Lines{"body loadView", "body viewDidLoad", "body willAppear", "body didAppear"}));
}

TEST(SysNavigationController, APushSlidesInAndTheCoveredViewLeavesTheTree) {
    Scene s;
    auto next = makeController("next", s.log);
    s.nav->pushViewControllerAnimated(next, true);
    EXPECT_TRUE(s.nav->_isTransitioning());
    EXPECT_EQ(*s.log, (Lines{"next loadView", "next viewDidLoad", "next willAppear animated", "root willDisappear"}));
    // The frame on screen is still to the right of its place, as the slide has only begun.
    EXPECT_GT(next->view()->presentationFrame().minX(), 0);
    s.driver.advance(0.1);
    // After 0.1 seconds the slide is still running; the further 0.4 take it past its end, and only
    // then do didAppear and the hook follow.
    EXPECT_TRUE(s.nav->shown.empty());
    s.driver.advance(0.4);
    EXPECT_EQ(s.log->back(), "next didAppear");
    EXPECT_EQ(s.nav->shown, (Lines{"next animated"}));
    EXPECT_EQ(s.root->view()->superview(), nullptr);
    // 480 - 44 = 436. The child's frame starts at zero within its own area; the next check
    // converts to window coordinates, where the 44 points of the bar appear.
    EXPECT_EQ(next->view()->frame(), (DwRect{0, 0, 320, 436})) << "the child fills the area below the bar";
    EXPECT_EQ(next->view()->convertPointToView({0, 0}, nullptr), (DwPoint{0, 44}));
    EXPECT_EQ(s.nav->navigationBar()->items().size(), 2u);
}

TEST(SysNavigationController, PopsAnswerWhatLeftAndLetItGo) {
    Scene s;
    auto a = makeController("a", s.log);
    auto b = makeController("b", s.log);
    auto c = makeController("c", s.log);
    s.nav->pushViewControllerAnimated(a, false);
    s.nav->pushViewControllerAnimated(b, false);
    s.nav->pushViewControllerAnimated(c, false);
    EXPECT_EQ(s.nav->shown, (Lines{"a", "b", "c"})) << "unanimated transitions end with the hook too";

    EXPECT_EQ(s.nav->popViewControllerAnimated(true), c);
    s.driver.advance(0.5);
    EXPECT_EQ(c->navigationController(), nullptr);
    EXPECT_EQ(c->view()->superview(), nullptr);

    auto stranger = makeController("stranger", s.log);
    EXPECT_TRUE(s.nav->popToViewControllerAnimated(stranger, true).empty()) << "one not on the stack is ignored";
    // The root, a and b are left, as c has been popped.
    EXPECT_EQ(s.nav->viewControllers().size(), 3u);

    // The answer lists the controllers from the bottom of the stack up, so a comes before b.
    EXPECT_EQ(s.nav->popToRootViewControllerAnimated(false), (std::vector<Ref<SysViewController>>{a, b}));
    EXPECT_EQ(s.nav->topViewController(), s.root);
    EXPECT_EQ(s.nav->popViewControllerAnimated(false), nullptr) << "the root stays";
    EXPECT_EQ(a->navigationController(), nullptr);

    s.nav->pushViewControllerAnimated(c, false);
    EXPECT_EQ(s.nav->topViewController(), c) << "a popped controller can be pushed again";
    // A controller can be on the stack only once; pushing one that is already there throws.
    EXPECT_THROW(s.nav->pushViewControllerAnimated(c, false), SysException);

    // Popped and pushed again in one turn, while the pop still slides.
    EXPECT_EQ(s.nav->popViewControllerAnimated(true), c);
    EXPECT_NO_THROW(s.nav->pushViewControllerAnimated(c, true));
    s.driver.advance(0.5);
    EXPECT_EQ(s.nav->topViewController(), c);
    // The end of the interrupted pop must not take the container or the view away from c, which is
    // back on the stack by then.
    EXPECT_EQ(c->navigationController(), s.nav);
    EXPECT_EQ(c->view()->window(), s.driver.window());
}

TEST(SysNavigationController, APushFromInsideTheRootsLoadViewWorks) {
    Log log = makeLog();
    auto root = makeController("root", log);
    auto deeper = makeController("deeper", log);
    auto nav = make<SysNavigationController>(root);
    // The push happens inside setRootViewController below, while the container is still asking the
    // root for its view. The root's view is finished all the same, but must not enter the tree
    // over the one pushed on top.
    root->onLoadView = [&] {
        root->navigationController()->pushViewControllerAnimated(deeper, false);
    };
    SysUIDriver driver;
    driver.window()->setRootViewController(nav);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(deeper->view()->window(), driver.window());
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_TRUE(deeper->isAppearing());
    EXPECT_FALSE(root->isAppearing());
}

TEST(SysNavigationController, AnExceptionFromThePushedWillAppearReachesTheCaller) {
    Scene s;
    auto bad = makeController("bad", s.log);
    // Throws in the middle of the push, after the push has begun its work. The checks below want
    // all of it undone: the stack, the container link, the transition flag and the root's place in
    // the window.
    bad->onWillAppear = [] {
        throw SysException("TestPresentationException", "must be presented");
    };
    EXPECT_THROW(s.nav->pushViewControllerAnimated(bad, true), SysException);
    EXPECT_EQ(s.nav->viewControllers().size(), 1u);
    EXPECT_EQ(bad->navigationController(), nullptr);
    EXPECT_FALSE(s.nav->_isTransitioning());
    EXPECT_EQ(s.root->view()->window(), s.driver.window());
}

TEST(SysNavigationController, TheBarCanHideAndItsHeightFollowsTheDevice) {
    Scene s;
    s.nav->setNavigationBarHiddenAnimated(true, true);
    s.driver.advance(0.5);
    EXPECT_TRUE(s.nav->navigationBar()->isHidden());
    // With the bar hidden the child takes the whole height of 480; with the bar back it starts at
    // 44 and has 480 - 44 = 436.
    EXPECT_EQ(s.root->view()->convertRectToView(s.root->view()->bounds(), nullptr), (DwRect{0, 0, 320, 480}));
    s.nav->setNavigationBarHiddenAnimated(false, false);
    EXPECT_EQ(s.root->view()->convertRectToView(s.root->view()->bounds(), nullptr), (DwRect{0, 44, 320, 436}));

    struct Case {
        SysUIDevice device;
        SysInterfaceOrientation orientation;
        double height;
    };
    const Case cases[] = {
        {SysUIDevice::handset, SysInterfaceOrientation::portrait, 44},
        {SysUIDevice::handset, SysInterfaceOrientation::landscapeLeft, 32},
        {SysUIDevice::tablet, SysInterfaceOrientation::landscapeLeft, 44},
    };
    for (const Case& c : cases) {
        Scene t(c.device);
        // Stops the test if the turn is refused, since the heights below would then belong to
        // another orientation.
        ASSERT_TRUE(t.driver.window()->rotateToInterfaceOrientation(c.orientation, 0));
        t.driver.advance(0.1);
        EXPECT_EQ(t.nav->navigationBar()->frame().height(), c.height);
        // The window's bounds are read after the turn, so the expected height follows the
        // orientation and the child always gets what the bar leaves.
        EXPECT_EQ(t.root->view()->frame().height(), t.driver.window()->bounds().height() - c.height);
    }
}

TEST(SysNavigationController, RotationIsTheTopControllersToDecideAndHears) {
    Scene s;
    auto top = makeController("top", s.log);
    top->allows = [](SysInterfaceOrientation o) {
        return o != SysInterfaceOrientation::landscapeLeft;
    };
    s.nav->pushViewControllerAnimated(top, false);
    s.log->clear();
    // The refused turn leaves nothing in the log, so the three lines expected at the end come from
    // the second turn alone. The covered root adds none, neither for the question nor for the
    // rotation.
    EXPECT_FALSE(s.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0));
    EXPECT_TRUE(s.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0));
    s.driver.advance(0.1);
    EXPECT_EQ(*s.log, (Lines{"top willRotate", "top willAnimate", "top didRotate"}));
}

TEST(SysNavigationController, ReplacingTheVisibleStackShowsTheNewTop) {
    Scene s;
    auto a = makeController("a", s.log);
    auto b = makeController("b", s.log);
    s.nav->pushViewControllerAnimated(a, true);
    // No time has passed since the animated push, so the stack is replaced while a is still
    // sliding in. The new state must hold at once, without waiting for that slide.
    s.nav->setViewControllersAnimated({s.root, b}, false);
    EXPECT_EQ(s.nav->topViewController(), b);
    EXPECT_EQ(a->navigationController(), nullptr);
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_TRUE(b->isAppearing());
    EXPECT_FALSE(a->isAppearing());
    // Runs past the time the interrupted slide would have ended; nothing left over from it may
    // report a after b.
    s.driver.advance(1);
    EXPECT_EQ(s.nav->shown.back(), "b");
}

TEST(SysNavigationController, TheBarsBackButtonPopsAndAScreenMayPushFromItsDidAppear) {
    Scene s;
    auto a = makeController("a", s.log);
    auto b = makeController("b", s.log);
    // Pushes b only while a is on top and b has no container. This starts a new transition from
    // within the callback that ends the previous one.
    a->onDidAppear = [&] {
        if (s.nav->topViewController() == a && !b->navigationController())
            s.nav->pushViewControllerAnimated(b, true);
    };
    s.nav->pushViewControllerAnimated(a, true);
    // Long enough for both slides: a comes in, and its didAppear starts the one for b.
    s.driver.advance(1);
    EXPECT_EQ(s.nav->topViewController(), b);
    s.nav->navigationBar()->goBack();
    // Comes before any time has passed. Had it counted as another pop, the stack of three would be
    // down to the root instead of to a.
    s.nav->navigationBar()->goBack();
    s.driver.advance(1);
    EXPECT_EQ(s.nav->topViewController(), a) << "a second tap while sliding back is not another pop";
    EXPECT_EQ(s.nav->navigationBar()->items().size(), 2u);
}

TEST(SysNavigationController, AMemoryWarningLetsGoOfCoveredViewsOnly) {
    Scene s;
    auto top = makeController("top", s.log);
    s.nav->pushViewControllerAnimated(top, false);
    s.log->clear();
    // Sent through the application and not to a single controller; running the main queue lets the
    // queued work take place.
    SysApplication::didReceiveMemoryWarning();
    s.driver.runMainQueue();
    EXPECT_EQ(*s.log, (Lines{"root viewDidUnload"}));
    EXPECT_TRUE(top->isViewLoaded());
    // The root's view was unloaded, so the pop has to load it anew and give it its place below the
    // bar again.
    s.nav->popViewControllerAnimated(false);
    EXPECT_EQ(s.root->view()->window(), s.driver.window()) << "it comes back when it shows again";
    EXPECT_EQ(s.root->view()->frame(), (DwRect{0, 0, 320, 436}));
}

TEST(SysNavigationController, AViewMadeAgainAfterAnUnloadShowsTheTopAgain) {
    Log log = makeLog();
    auto root = makeController("root", log);
    auto nav = make<SysNavigationController>(root);
    // Loads the container's view with no window, so the warning that follows may release it.
    nav->view();
    nav->didReceiveMemoryWarning();
    ASSERT_FALSE(nav->isViewLoaded());
    SysUIDriver driver;
    // The container's view is made a second time here. The stack has not changed in between, so
    // the top controller's view must be put in because of the loading itself and not because of a
    // push.
    driver.window()->setRootViewController(nav);
    EXPECT_EQ(root->view()->window(), driver.window());
    EXPECT_EQ(root->view()->frame(), (DwRect{0, 0, 320, 436}));
}

} // namespace
} // namespace ludora
