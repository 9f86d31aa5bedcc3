/*
 * Exercises controls from two sides: the table of targets, actions and events, and the tracking
 * that turns touches into those events. Some tests send events straight to a control; others feed
 * touches through a driver's window, which finds the control, starts tracking and sends the
 * actions. Small responders and a logging control record what arrives, so that order can be
 * compared as well as counts. The last tests change the table, or release the control, from inside
 * a running action.
 */
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// One action hands the sender to its handler and the other passes nothing, so the handler's
// signature must match the action it is registered for.
inline const SysAction<Ref<SysControl>> controlTapped{"controlTapped:"};
inline const SysAction<> plainAction{"plainAction"};

/// Counts the actions it gets and remembers the last sender.
class Target : public SysResponder {
public:
    int count = 0;
    // A strong reference: the target keeps the last sender alive until another one replaces it or
    // the target itself goes.
    Ref<SysControl> sender;
    void didConstruct() override {
        // The handler captures a plain this. The responder holds its own handlers, so a counted
        // reference to itself would be a cycle and it would never be released.
        handleAction(controlTapped, std::function<void(Ref<SysControl>)>([this](Ref<SysControl> control) {
                         ++count;
                         sender = control;
                     }));
    }
};

/// Logs its tracking calls and highlight changes.
class LoggingControl : public SysControl {
public:
    using SysControl::SysControl;
    std::vector<std::string> log;
    bool beginAnswer = true;
    void setHighlighted(bool highlighted) override {
        // The comparison has to come before the base call, which changes isHighlighted. Setting
        // the same value again is not logged, so the log holds real changes only.
        if (highlighted != isHighlighted())
            log.push_back(highlighted ? "highlight" : "unhighlight");
        SysControl::setHighlighted(highlighted);
    }
    bool beginTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) override {
        log.push_back("begin");
        // Answering false refuses tracking, which one test uses to see what still happens without
        // it.
        return beginAnswer;
    }
    bool continueTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) override {
        log.push_back("continue");
        return true;
    }
    void endTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) override { log.push_back("end"); }
    void cancelTrackingWithEvent(const Ref<SysEvent>&) override { log.push_back("cancel"); }
};

/// Logs the events it is sent by name.
class EventLog : public SysResponder {
public:
    std::vector<std::string> events;
};

struct EventName {
    unsigned event;
    const char* name;
};
const EventName eventNames[] = {
    {SysControlEventTouchDown, "down"},
    {SysControlEventTouchDragInside, "dragInside"},
    {SysControlEventTouchDragOutside, "dragOutside"},
    {SysControlEventTouchDragEnter, "enter"},
    {SysControlEventTouchDragExit, "exit"},
    {SysControlEventTouchUpInside, "upInside"},
    {SysControlEventTouchUpOutside, "upOutside"},
    {SysControlEventTouchCancel, "cancel"},
};

/// One action per event, each logging its name.
std::vector<std::unique_ptr<SysAction<>>> recordEvents(const Ref<SysControl>& control, const Ref<EventLog>& log) {
    std::vector<std::unique_ptr<SysAction<>>> actions;
    for (const EventName& e : eventNames) {
        // Each action has its own allocation, so its address stays put while the vector grows and
        // when it is returned. Callers keep the vector for as long as they send touches.
        actions.push_back(std::make_unique<SysAction<>>(e.name));
        std::string name = e.name;
        // The log holds its own handlers: they must not hold it in turn.
        EventLog* events = log.get();
        // The name is captured by copy because the loop's string is gone after each pass.
        log->handleAction(*actions.back(), std::function<void()>([events, name] { events->events.push_back(name); }));
        control->addTargetActionForControlEvents(log, *actions.back(), e.event);
    }
    return actions;
}

TEST(SysControl, StatesCombineAsBits) {
    auto control = make<SysControl>();
    EXPECT_EQ(control->state(), SysControlStateNormal);
    control->setSelected(true);
    control->setHighlighted(true);
    EXPECT_EQ(control->state(), SysControlStateSelected | SysControlStateHighlighted);
    control->setEnabled(false);
    // The highlight bit was set a moment ago and is missing here, while selected survives.
    EXPECT_EQ(control->state(), SysControlStateSelected | SysControlStateDisabled) << "disabling ends the highlight";
    EXPECT_TRUE(control->accessibilityTraits() & SysAccessibilityTraitSelected);
}

// An entry is a target, an action and an event. Null in a removal stands for any: a target with a
// null action drops all of that target's entries, and a null target with an action drops that
// action from every target.
TEST(SysControl, TargetsAndActions) {
    auto control = make<SysControl>();
    auto target = make<Target>();
    control->addTargetActionForControlEvents(target, controlTapped, SysControlEventTouchUpInside);
    control->addTargetActionForControlEvents(target, controlTapped, SysControlEventTouchUpInside);
    control->sendActionsForControlEvents(SysControlEventTouchUpInside);
    EXPECT_EQ(target->count, 1) << "the same pair added twice is registered once";
    EXPECT_EQ(target->sender, control);
    EXPECT_EQ(control->allTargets().size(), 1u);

    control->sendActionsForControlEvents(SysControlEventValueChanged);
    EXPECT_EQ(target->count, 1) << "no action for that event";

    auto other = make<Target>();
    control->addTargetActionForControlEvents(other, controlTapped, SysControlEventTouchUpInside);
    control->removeTargetActionForControlEvents(target.get(), nullptr);
    control->sendActionsForControlEvents(SysControlEventTouchUpInside);
    EXPECT_EQ(target->count, 1) << "all actions of the target were removed";
    EXPECT_EQ(other->count, 1);

    control->addTargetActionForControlEvents(target, controlTapped, SysControlEventTouchUpInside);
    control->removeTargetActionForControlEvents(nullptr, &controlTapped);
    control->sendActionsForControlEvents(SysControlEventTouchUpInside);
    // Both counts stood at 1 before this last send, so a sum of 2 means neither target was called
    // again.
    EXPECT_EQ(target->count + other->count, 2) << "removed from any target";
    EXPECT_TRUE(control->allTargets().empty());
}

TEST(SysControl, TargetsAreNotOwned) {
    auto control = make<SysControl>();
    WeakRef<Target> weak;
    {
        // The inner scope holds the one strong reference, so the target dies at its end and the
        // control is left with an entry for an object that no longer exists.
        auto target = make<Target>();
        weak = target;
        control->addTargetActionForControlEvents(target, controlTapped, SysControlEventTouchUpInside);
    }
    EXPECT_TRUE(weak.expired());
    control->sendActionsForControlEvents(SysControlEventTouchUpInside); // must not reach anything
    // Dead entries count neither as targets nor towards the events the control reports.
    EXPECT_TRUE(control->allTargets().empty());
    EXPECT_EQ(control->allControlEvents(), 0u);
}

TEST(SysControl, ANullTargetSendsUpTheResponderChain) {
    SysUIDriver driver;
    auto holder = make<SysView>(DwRect{0, 0, 100, 100});
    auto controller = make<Target>();
    // The target stands in as the holder's controller. The control does not handle the action, nor
    // does the holder, so the search for a handler goes on up to this controller.
    holder->setViewController(controller);
    auto control = make<SysControl>(DwRect{10, 10, 40, 40});
    holder->addSubview(control);
    driver.window()->addSubview(holder);
    control->addTargetActionForControlEvents(nullptr, controlTapped, SysControlEventTouchUpInside);
    EXPECT_TRUE(driver.tap(control));
    EXPECT_EQ(controller->count, 1);
    EXPECT_EQ(controller->sender, control);
}

// The control covers x 100 to 160 and y 100 to 140. One touch goes down inside, moves within it,
// leaves, moves outside, returns and lifts.
TEST(SysControl, TrackingOrderAndHighlightAsTheTouchLeavesAndEnters) {
    SysUIDriver driver;
    auto control = make<LoggingControl>(DwRect{100, 100, 60, 40});
    driver.window()->addSubview(control);
    auto log = make<EventLog>();
    auto actions = recordEvents(control, log);
    auto w = driver.window();
    using K = SysInputEvent::Kind;
    w->sendInputEvent(SysInputEvent::touch(K::touchDown, {120, 120}));
    EXPECT_TRUE(control->isTracking());
    EXPECT_TRUE(control->isHighlighted());
    w->sendInputEvent(SysInputEvent::touch(K::touchMove, {130, 120}));
    w->sendInputEvent(SysInputEvent::touch(K::touchMove, {300, 120})); // far outside
    EXPECT_FALSE(control->isHighlighted());
    w->sendInputEvent(SysInputEvent::touch(K::touchMove, {310, 120}));
    w->sendInputEvent(SysInputEvent::touch(K::touchMove, {140, 130})); // back in
    w->sendInputEvent(SysInputEvent::touch(K::touchUp, {140, 130}));
    EXPECT_FALSE(control->isTracking());
    EXPECT_FALSE(control->isHighlighted());
    // On each move the highlight changes before continue is called, so an override of continue
    // sees the new highlight. At the lift, end comes first and the highlight goes after it.
    EXPECT_EQ(control->log, (std::vector<std::string>{"highlight", "begin", "continue", "unhighlight", "continue",
                                                      "continue", "highlight", "continue", "end", "unhighlight"}));
    // A move that crosses the edge sends exit or enter in place of a drag event, so four moves
    // give dragInside, exit, dragOutside and enter.
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"down", "dragInside", "exit", "dragOutside", "enter", "upInside"}));
}

TEST(SysControl, EndsOutsideOrCancelled) {
    struct Case {
        const char* what;
        // Finishes a touch that is already down at 20, 20, inside the control.
        std::function<void(SysWindow&)> finish;
        std::vector<std::string> tracking;
        const char* lastEvent;
    };
    using K = SysInputEvent::Kind;
    // Moving outside already ends the highlight, so nothing follows end in the first case. In the
    // second the finger never left, so the highlight is still on at cancel and goes after it.
    const Case cases[] = {
        {"lifted outside",
         [](SysWindow& w) {
             w.sendInputEvent(SysInputEvent::touch(K::touchMove, {20, 300}));
             w.sendInputEvent(SysInputEvent::touch(K::touchUp, {20, 300}));
         },
         {"highlight", "begin", "unhighlight", "continue", "end"},
         "upOutside"},
        {"cancelled",
         [](SysWindow& w) { w.cancelAllTouches(); },
         {"highlight", "begin", "cancel", "unhighlight"},
         "cancel"},
    };
    for (const Case& c : cases) {
        // A new driver, control and log for each case keep an earlier touch out of the next log.
        SysUIDriver driver;
        auto control = make<LoggingControl>(DwRect{0, 0, 60, 40});
        driver.window()->addSubview(control);
        auto log = make<EventLog>();
        auto actions = recordEvents(control, log);
        driver.window()->sendInputEvent(SysInputEvent::touch(K::touchDown, {20, 20}));
        c.finish(*driver.window());
        EXPECT_EQ(control->log, c.tracking) << c.what;
        // Calling back on an empty vector is undefined, so the test stops here if no event came.
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->events.back(), c.lastEvent) << c.what;
        EXPECT_FALSE(control->isHighlighted()) << c.what;
    }
}

TEST(SysControl, ATrackingRefusalStopsContinueButNotTheEvents) {
    SysUIDriver driver;
    auto control = make<LoggingControl>(DwRect{0, 0, 60, 40});
    control->beginAnswer = false;
    driver.window()->addSubview(control);
    auto target = make<Target>();
    control->addTargetActionForControlEvents(target, controlTapped, SysControlEventTouchUpInside);
    driver.drag({10, 10}, {20, 20}, 2);
    // After the refusal neither continue nor end is called, though the finger moved and lifted.
    // The highlight still comes and goes, and touch up inside still reaches the target.
    EXPECT_EQ(control->log, (std::vector<std::string>{"highlight", "begin", "unhighlight"}));
    EXPECT_EQ(target->count, 1);
}

/// Hands touches within 20 points around its control to that control, as rows that widen a
/// small button do.
class RoutingView : public SysView {
public:
    using SysView::SysView;
    // Must be set before the first hit test, which reads its frame without a null check.
    Ref<SysControl> control;
    Ref<SysView> hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) override {
        // The control's frame and the point are both in this view's coordinates. A negative inset
        // grows the rectangle: 200, 30, 40, 20 becomes 180, 10, 80, 60.
        DwRect around = control->frame().insetBy(-20, -20);
        if (around.contains(point))
            return control;
        return SysView::hitTestWithEvent(point, event);
    }
};

// Routing a touch to a control is not enough to fire it: the lift must count as inside too, even
// when it is beyond the control's frame.
TEST(SysControl, ATouchRoutedFromJustOutsideEndsInside) {
    SysUIDriver driver;
    auto row = make<RoutingView>(DwRect{0, 100, 320, 80});
    row->control = make<SysControl>(DwRect{200, 30, 40, 20});
    row->addSubview(row->control);
    driver.window()->addSubview(row);
    auto target = make<Target>();
    row->control->addTargetActionForControlEvents(target, controlTapped, SysControlEventTouchUpInside);
    struct Case {
        DwPoint screen;
        int fired;
    };
    // On screen the control covers 200 to 240 across and 130 to 150 down, and the routed area 180
    // to 260 and 110 to 170. The last point is thus one short of that area's far corner.
    const Case cases[] = {
        {{219, 140}, 1}, // the middle
        {{185, 140}, 1}, // 15 points left of the frame
        {{219, 115}, 1}, // 15 points above
        {{259, 169}, 1}, // 19 points right and below
    };
    for (const Case& c : cases) {
        // The target is shared by all cases, so its count starts again for each.
        target->count = 0;
        EXPECT_TRUE(driver.tapAt(c.screen));
        EXPECT_EQ(target->count, c.fired) << c.screen.x << "," << c.screen.y;
    }
}

// The overlay is added second and covers the same area, so it is asked first. It has no subviews
// and a clear background, and still takes the tap while it is enabled.
TEST(SysControl, ABareClearControlCatchesTapsAndADisabledOneLetsThemThrough) {
    SysUIDriver driver;
    auto below = make<SysControl>(DwRect{0, 0, 320, 480});
    auto overlay = make<SysControl>(DwRect{0, 0, 320, 480});
    overlay->setBackgroundColor(SysColor::clearColor());
    driver.window()->addSubview(below);
    driver.window()->addSubview(overlay);
    auto onOverlay = make<Target>(), onBelow = make<Target>();
    overlay->addTargetActionForControlEvents(onOverlay, controlTapped, SysControlEventTouchUpInside);
    below->addTargetActionForControlEvents(onBelow, controlTapped, SysControlEventTouchUpInside);
    EXPECT_TRUE(driver.tapAt({160, 240})) << "the toolkit used the touch";
    EXPECT_EQ(onOverlay->count, 1);
    EXPECT_EQ(onBelow->count, 0);
    overlay->setEnabled(false);
    driver.tapAt({160, 240});
    EXPECT_EQ(onOverlay->count, 1);
    // Disabling took the overlay out of the hit test, so the second tap found the control behind
    // it and did not just go unanswered.
    EXPECT_EQ(onBelow->count, 1);
}

TEST(SysControl, AnActionMayRemoveAndReleaseItsOwnControl) {
    SysUIDriver driver;
    auto control = make<SysControl>(DwRect{0, 0, 50, 50});
    driver.window()->addSubview(control);
    WeakRef<SysControl> weak = control;
    auto target = make<EventLog>();
    target->handleAction(plainAction, std::function<void()>([&] {
                             // The lock gives a strong reference for the removal and drops it at
                             // the end of the if. The reset then gives up the test's own, so from
                             // there on the control lives just as long as the code sending the
                             // action holds it.
                             if (Ref<SysControl> c = weak.lock())
                                 c->removeFromSuperview();
                             control.reset();
                         }));
    control->addTargetActionForControlEvents(target, plainAction, SysControlEventTouchUpInside);
    EXPECT_TRUE(driver.tapAt({25, 25}));
    // Nothing may keep the control once the tap is over, neither the finished touch nor the send.
    EXPECT_TRUE(weak.expired());
}

TEST(SysControl, AnActionThatRemovesALaterTargetStopsItsCallInTheSameSend) {
    auto control = make<SysControl>();
    auto later = make<Target>();
    auto first = make<SysResponder>();
    first->handleAction(
        plainAction, std::function<void()>([&] { control->removeTargetActionForControlEvents(later.get(), nullptr); }));
    // Targets are called in the order they were added, so first must be registered before later
    // for its handler to run in time.
    control->addTargetActionForControlEvents(first, plainAction, SysControlEventTouchUpInside);
    control->addTargetActionForControlEvents(later, controlTapped, SysControlEventTouchUpInside);
    control->sendActionsForControlEvents(SysControlEventTouchUpInside);
    EXPECT_EQ(later->count, 0) << "removed before its turn came";

    // One added during a send is first called by the next one.
    auto added = make<Target>();
    // The handler now adds a target in place of removing one. The send under way must not pick up
    // the new entry, while a removal, as above, takes effect at once.
    first->handleAction(plainAction, std::function<void()>([&] {
                            control->addTargetActionForControlEvents(added, controlTapped,
                                                                     SysControlEventTouchUpInside);
                        }));
    control->sendActionsForControlEvents(SysControlEventTouchUpInside);
    EXPECT_EQ(added->count, 0);
    control->sendActionsForControlEvents(SysControlEventTouchUpInside);
    // The handler runs again in this second send and adds the same entry once more. A repeated
    // entry is registered once, so the target is called a single time.
    EXPECT_EQ(added->count, 1);
}

} // namespace
} // namespace ludora
