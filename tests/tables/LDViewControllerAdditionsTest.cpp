/*
 * Drives content updates, URL routing and split-column backgrounds through screens that record
 * what they were asked. An update request travels from the caller to the main queue, then to the
 * screen's work, and back through the main queue to the caller's handler, so the tests run the
 * queue once to start work and again to see answers. Time moves through the driver's advance,
 * which lets the tests step inside or past the one-second window in which a finished update is
 * reused. Counts are checked between the steps, so the order of the calls matters.
 */
#include "ludora/tables/LDViewControllerAdditions.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSplitViewController.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDURLHandling.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ludora {
namespace {

/// A screen whose work finishes when the test says so, and which writes down what it was asked.
class Screen : public SysViewController, public LDContentRefresh, public LDURLHandling, public LDTableViewOwner {
public:
    // The log is borrowed and may be shared by several screens to show their order, so it has to
    // outlive them; null switches logging off.
    explicit Screen(std::string name, std::vector<std::string>* log = nullptr)
        : name(std::move(name))
        , log(log) {}

    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override {
        works++;
        if (log)
            log->push_back("update " + name);
        // The handler is stored before finish can run, so a screen with finishAtOnce answers this
        // request too and not just earlier ones.
        pending.push_back(std::move(handler));
        if (finishAtOnce)
            finish();
    }
    void _ldResetContents() override {
        resets++;
        // The override replaces the default, so it has to call it for the library's own part of a
        // reset to happen.
        _ldDefaultResetContents(self<SysViewController>());
    }
    void _ldHandleURLPathComponentsQuery(const std::vector<std::string>& components, const std::string&) override {
        routed = components;
    }
    Ref<SysTableView> tableView() const override { return table; }
    // Asked before the default request runs; answering false lets it run.
    bool _ldSetContentsNeedUpdateWithHandler(const std::function<void()>&) override {
        // Once set, the flag stays set, so a later request on the main thread cannot hide an
        // earlier one made elsewhere.
        askedOffMain = askedOffMain || !SysQueue::isMainThread();
        return false;
    }

    void finish() {
        // The list is moved out before any handler runs, because a handler may lead to a new
        // update that appends to pending during the loop. It also means that a second finish calls
        // no handler twice.
        auto handlers = std::move(pending);
        for (auto& handler : handlers)
            handler(nullptr);
    }

    std::string name;
    std::vector<std::string>* log;
    // When false, the work stays open until the test calls finish, which lets it look at the state
    // in between.
    bool finishAtOnce = false;
    int works = 0, resets = 0;
    std::vector<ErrorHandler> pending;
    std::vector<std::string> routed;
    // Null until a test sets it, which makes the screen count as one without a table.
    Ref<LDTableView> table;
    // Atomic because the hook that writes it could run on another thread than the one reading it.
    std::atomic<bool> askedOffMain{false};
};

/// Counts how often it ran.
struct Calls {
    int count = 0;
    // The closure holds a plain pointer to this object, so the counter must stay in place until
    // the last handler has run. All closures from one object add to the same count.
    std::function<void()> handler() {
        return [this] {
            count++;
        };
    }
};

TEST(LDContentUpdate, RequestsCloseTogetherShareOneUpdateAndASecondSkipsNewWork) {
    SysUIDriver driver;
    auto screen = make<Screen>("list");
    Calls calls;
    for (int i = 0; i < 3; i++)
        _ldSetContentsNeedUpdateWithHandler(screen, calls.handler());
    _ldSetContentsNeedUpdateWithHandler(screen, nullptr); // takes part, calls nothing back
    // Starts the shared work but cannot complete it, since finishAtOnce is off and the handler
    // waits in pending.
    driver.runMainQueue();
    EXPECT_EQ(screen->works, 1);
    EXPECT_EQ(calls.count, 0) << "not before the work is done";
    screen->finish();
    driver.runMainQueue();
    EXPECT_EQ(calls.count, 3);

    // The two advances add up: 0.5 s is still inside the second, while 0.5 + 0.6 = 1.1 s is past
    // it and calls for new work.
    driver.advance(0.5);
    _ldSetContentsNeedUpdateWithHandler(screen, calls.handler());
    EXPECT_EQ(calls.count, 3) << "handlers always run later, on the main queue";
    driver.runMainQueue();
    EXPECT_EQ(calls.count, 4) << "answered at once within the second";
    EXPECT_EQ(screen->works, 1);

    driver.advance(0.6);
    _ldSetContentsNeedUpdateWithHandler(screen, calls.handler());
    driver.runMainQueue();
    EXPECT_EQ(screen->works, 2) << "1.1 s after the start of the last update";
}

TEST(LDContentUpdate, AQueuedUpdateRunsEvenOnceTheScreenIsClosed) {
    SysUIDriver driver;
    std::vector<std::string> log;
    auto screen = make<Screen>("closed", &log);
    screen->finishAtOnce = true;
    Calls calls;
    _ldSetContentsNeedUpdateWithHandler(screen, calls.handler());
    WeakRef<Screen> weak = screen;
    // Drops the test's own strong reference before the queue has run, so the waiting request has
    // to keep the screen alive for its update.
    screen.reset();
    driver.runMainQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"update closed"}));
    EXPECT_EQ(calls.count, 1) << "the requester is answered";
    driver.advance(1.1);
    driver.runMainQueue();
    EXPECT_TRUE(weak.expired()) << "let go once the window has closed";
}

TEST(LDContentUpdate, ForcingOrResettingStartsNewWorkWithinTheSecond) {
    SysUIDriver driver;
    auto screen = make<Screen>("list");
    screen->finishAtOnce = true;
    _ldSetContentsNeedUpdateWithHandler(screen, nullptr);
    driver.runMainQueue();
    // No time passes between these requests, so without the forcing the second would be answered
    // from the first update and works would stay at 1.
    _ldForceNextContentUpdate(screen);
    _ldSetContentsNeedUpdateWithHandler(screen, nullptr);
    driver.runMainQueue();
    EXPECT_EQ(screen->works, 2);

    _ldResetContents(screen);
    EXPECT_EQ(screen->resets, 1);
    _ldSetContentsNeedUpdateWithHandler(screen, nullptr);
    driver.runMainQueue();
    EXPECT_EQ(screen->works, 3);
}

TEST(LDContentUpdate, APresentingControllerAnswersOnceBothHaveFinished) {
    SysUIDriver driver;
    auto presenter = make<Screen>("presenter");
    auto presented = make<Screen>("presented");
    driver.window()->setRootViewController(presenter);
    presenter->presentViewControllerAnimatedCompletion(presented, false);
    driver.runMainQueue();

    Calls calls;
    _ldSetContentsNeedUpdateWithHandler(presenter, calls.handler());
    driver.runMainQueue();
    // One request to the presenter has to reach both screens, and both are left unfinished so that
    // they can be completed one at a time.
    ASSERT_EQ(presenter->works, 1);
    ASSERT_EQ(presented->works, 1);
    presenter->finish();
    driver.runMainQueue();
    EXPECT_EQ(calls.count, 0);
    presented->finish();
    driver.runMainQueue();
    EXPECT_EQ(calls.count, 1);
}

TEST(LDContentUpdate, TheNavigationContainerAsksItsRootAndItsTop) {
    SysUIDriver driver;
    std::vector<std::string> log;
    auto root = make<Screen>("root", &log);
    auto top = make<Screen>("top", &log);
    root->finishAtOnce = top->finishAtOnce = true;
    auto navigation = make<SysNavigationController>(root);
    driver.window()->setRootViewController(navigation);
    driver.runMainQueue();

    Calls calls;
    _ldSetContentsNeedUpdateWithHandler(navigation, calls.handler());
    driver.runMainQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"update root"})) << "the root is the top: asked once";
    EXPECT_EQ(calls.count, 1);

    navigation->pushViewControllerAnimated(top, false);
    driver.runMainQueue();
    // The root was updated a moment ago; without stepping past the second it would be answered
    // without work, and the log would hold the top screen alone.
    driver.advance(1.1);
    log.clear();
    _ldSetContentsNeedUpdateWithHandler(navigation, calls.handler());
    driver.runMainQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"update root", "update top"}));
    EXPECT_EQ(calls.count, 2);

    auto empty = make<SysNavigationController>();
    _ldSetContentsNeedUpdateWithHandler(empty, calls.handler());
    driver.runMainQueue();
    EXPECT_EQ(calls.count, 3) << "no controllers: the handler still runs";

    auto tabs = make<SysTabBarController>();
    _ldSetContentsNeedUpdateWithHandler(tabs, calls.handler());
    driver.runMainQueue();
    EXPECT_EQ(calls.count, 4) << "no selected tab: the handler still runs";
}

TEST(LDContentUpdate, ARequestFromAnotherThreadRunsOnTheMainQueue) {
    SysUIDriver driver;
    auto screen = make<Screen>("list");
    screen->finishAtOnce = true;
    // Both flags are written away from the waiting code, one on the worker thread and one in the
    // handler.
    std::atomic<bool> returned{false};
    std::atomic<bool> answered{false};
    SysQueue::global()->async([&] {
        _ldSetContentsNeedUpdateWithHandler(screen, [&] {
            EXPECT_TRUE(SysQueue::isMainThread());
            answered = true;
        });
        returned = true;
    });
    // The wait has to keep the main queue running, since the handler runs there and blocking would
    // hold it up for good. Waiting for returned as well keeps the captured locals alive until the
    // worker has finished with them.
    EXPECT_TRUE(SysMainQueue::runUntil([&] { return returned && answered; }, std::chrono::seconds(20)));
    EXPECT_EQ(screen->works, 1);
    EXPECT_FALSE(screen->askedOffMain) << "the controller is read on the main queue only";
}

TEST(LDURLRouting, TheNavigationContainerPopsToARootThatTakesThePath) {
    SysUIDriver driver;
    auto plainRoot = make<SysViewController>();
    auto pushed = make<Screen>("pushed");
    auto navigation = make<SysNavigationController>(plainRoot);
    driver.window()->setRootViewController(navigation);
    navigation->pushViewControllerAnimated(pushed, false);
    driver.runMainQueue();
    // The pushed screen could take the path, but the container goes by its root, so the screen on
    // top is not asked.
    _ldHandleURLPathComponentsQuery(navigation, {"games", "42"}, "");
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "a root that takes no paths leaves the stack alone";
    EXPECT_TRUE(pushed->routed.empty());

    auto root = make<Screen>("root");
    // The same pushed screen stays on top, so only the kind of root differs from the case above.
    // The drop from two controllers to one shows the pop.
    navigation->setViewControllersAnimated({root, pushed}, false);
    driver.runMainQueue();
    _ldHandleURLPathComponentsQuery(navigation, {"games", "42"}, "");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(root->routed, (std::vector<std::string>{"games", "42"}));
}

TEST(LDSplitPosition, TheSecondColumnsStatusAreaStaysClearOfTheFirst) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto first = make<Screen>("first");
    auto second = make<Screen>("second");
    second->table = make<LDTableView>(DwRect{0, 0, 700, 700});
    auto split = make<SysSplitViewController>();
    split->setViewControllers({first, second});
    driver.window()->setRootViewController(split);
    driver.runMainQueue();
    // Fixes the first column's width so that the inset is known: 320 and one more point give -321.
    first->view()->setBounds({0, 0, 320, 700});

    ldAdjustBackgroundForSplitPosition(second);
    EXPECT_EQ(_ldBackgroundView(second)->contentInsets(), (DwEdgeInsets{0, -321, 0, 0}));
    first->table = make<LDTableView>(DwRect{0, 0, 320, 700});
    // Starts from insets other than zero, so the check shows that the adjustment clears them.
    _ldBackgroundView(first)->setContentInsets({5, 5, 5, 5});
    ldAdjustBackgroundForSplitPosition(first);
    EXPECT_EQ(_ldBackgroundView(first)->contentInsets(), DwEdgeInsets{}) << "the first column has none";
    ldAdjustBackgroundForSplitPosition(make<SysViewController>()); // no table: nothing
}

} // namespace
} // namespace ludora
