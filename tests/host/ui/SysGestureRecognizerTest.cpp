/*
 * Sends taps and drags from the driver through views that carry tap and swipe recognisers, and
 * checks both what is recognised and which touches the views still get. addRecognizer ties a
 * recogniser to a view and to a GestureTarget, which notes what it is sent; RowView logs the plain
 * touches, so the two records can be compared. A view has to be in the driver's window before a
 * touch can find it. Recognisers are set up before the drag they are to judge.
 */
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysSwipeGestureRecognizer.h"
#include "ludora/host/ui/SysTapGestureRecognizer.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// The key under which the target registers its handler and addRecognizer adds the target. Both
// must use the same one for a gesture to arrive.
inline const SysAction<Ref<SysGestureRecognizer>> gestureSeen{"gestureSeen:"};

/// Counts the gestures it is sent, with the state and location each had.
class GestureTarget : public SysResponder {
public:
    // Filled together with the locations, so the same index in both lists belongs to one gesture.
    std::vector<SysGestureRecognizerState> states;
    std::vector<DwPoint> locations;
    // State and centroid are copied while the action runs. Reading them from the recogniser later
    // would not do, as it goes back to possible once the touch is over.
    void didConstruct() override {
        handleAction(gestureSeen, std::function<void(Ref<SysGestureRecognizer>)>([this](Ref<SysGestureRecognizer> g) {
                         states.push_back(g->state());
                         locations.push_back(g->centroid());
                     }));
    }
};

/// Logs the touches it gets, as a table row does before it selects.
class RowView : public SysView {
public:
    using SysView::SysView;
    std::vector<std::string> log;
    // None of the four overrides calls the base class, so the log is all that a touch leaves
    // behind here.
    void touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { log.push_back("began"); }
    // Moves in a row make one entry. A drag in ten steps logs "began", "moved", "ended", so the
    // expected logs do not depend on the number of steps.
    void touchesMovedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override {
        if (log.empty() || log.back() != "moved")
            log.push_back("moved");
    }
    void touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { log.push_back("ended"); }
    void touchesCancelledWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { log.push_back("cancelled"); }
};

// Gives the same answer for every pair of recognisers. The test sets the answer before the drag.
class Simultaneous : public SysGestureRecognizerDelegate {
public:
    bool answer = true;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(SysGestureRecognizer&,
                                                                             SysGestureRecognizer&) override {
        return answer;
    }
};

// The recogniser type is named by the caller and the rest is deduced. The recogniser is returned
// so that a test can go on to set its direction or switch it off.
template <class R> Ref<R> addRecognizer(const Ref<SysView>& view, const Ref<GestureTarget>& target) {
    auto recognizer = make<R>();
    recognizer->addTargetAction(target, gestureSeen);
    view->addGestureRecognizer(recognizer);
    return recognizer;
}

TEST(SysGestureRecognizer, ATapIsRecognisedWithItsCentroidInTheViewsOwnCoordinates) {
    SysUIDriver driver;
    auto control = make<SysControl>(DwRect{40, 100, 200, 40});
    driver.window()->addSubview(control);
    auto target = make<GestureTarget>();
    auto tap = addRecognizer<SysTapGestureRecognizer>(control, target);
    EXPECT_EQ(tap->view(), control);
    driver.tapAt({70, 110});
    ASSERT_EQ(target->states.size(), 1u);
    EXPECT_EQ(target->states[0], SysGestureRecognizerState::ended);
    // The control starts at 40,100, so the tap at 70,110 in the window is at 30,10 in the control.
    EXPECT_EQ(target->locations[0], (DwPoint{30, 10}));
    EXPECT_EQ(tap->state(), SysGestureRecognizerState::possible) << "ready for the next once the touch is over";

    driver.drag({70, 110}, {150, 112});
    EXPECT_EQ(target->states.size(), 1u) << "a finger that travels is no tap";
    // A second passes so that the next tap stands apart in time from the drag.
    driver.advance(1);
    driver.tapAt({200, 120});
    EXPECT_EQ(target->states.size(), 2u);
}

TEST(SysGestureRecognizer, SwipeDirectionsAndSpeed) {
    // One drag and whether it should count as a swipe. The mask holds the permitted directions,
    // and the seconds are the time of the whole drag.
    struct Case {
        const char* what;
        unsigned mask;
        DwPoint from, to;
        double seconds;
        bool recognised;
    };
    const unsigned sideways = SysSwipeGestureRecognizerDirectionRight | SysSwipeGestureRecognizerDirectionLeft;
    // Each refused drag fails for one reason. "crooked" goes 100 across and 100 down, while
    // "right" drifts only 5 in 150. "too slow" covers 60 points in 2 seconds, 30 a second, against
    // 750 a second for "right". The downward path appears twice, and the mask alone decides
    // between the two outcomes.
    const Case cases[] = {
        {"right", sideways, {50, 200}, {200, 205}, 0.2, true},
        {"left", sideways, {250, 200}, {100, 190}, 0.2, true},
        {"down, not permitted", sideways, {150, 100}, {150, 300}, 0.2, false},
        {"crooked", sideways, {50, 100}, {150, 200}, 0.2, false},
        {"too slow", sideways, {50, 200}, {110, 200}, 2.0, false},
        {"right only, going left", SysSwipeGestureRecognizerDirectionRight, {250, 200}, {100, 200}, 0.2, false},
        {"down", SysSwipeGestureRecognizerDirectionDown, {150, 100}, {150, 300}, 0.2, true},
    };
    for (const Case& c : cases) {
        // A new driver, view and target for each case, so no count or touch carries over.
        SysUIDriver driver;
        auto view = make<RowView>(DwRect{0, 0, 320, 480});
        driver.window()->addSubview(view);
        auto target = make<GestureTarget>();
        auto swipe = addRecognizer<SysSwipeGestureRecognizer>(view, target);
        swipe->setDirection(c.mask);
        driver.drag(c.from, c.to, 10, c.seconds);
        EXPECT_EQ(target->states.size(), c.recognised ? 1u : 0u) << c.what;
        if (c.recognised) {
            EXPECT_EQ(target->states[0], SysGestureRecognizerState::ended) << c.what;
        }
    }
}

TEST(SysGestureRecognizer, ARecognisedSwipeCancelsTheTouchInTheRowBeneath) {
    SysUIDriver driver;
    auto table = make<SysView>(DwRect{0, 0, 320, 480});
    // The row covers 44 to 88 from the top, so a drag from 60 to 64 stays inside it.
    auto row = make<RowView>(DwRect{0, 44, 320, 44});
    table->addSubview(row);
    driver.window()->addSubview(table);
    auto target = make<GestureTarget>();
    auto swipe = addRecognizer<SysSwipeGestureRecognizer>(row, target);
    swipe->setDirection(SysSwipeGestureRecognizerDirectionLeft | SysSwipeGestureRecognizerDirectionRight);
    driver.drag({250, 60}, {60, 64});
    // The row sees the touch begin and move first, because a swipe is known only once the finger
    // has travelled. Recognition then cancels the touch.
    EXPECT_EQ(row->log, (std::vector<std::string>{"began", "moved", "cancelled"}))
        << "no end, so the row is not selected";
    ASSERT_EQ(target->states.size(), 1u);
    // The place of the swipe can still be asked for after the finger is up, as a table would to
    // find the row.
    DwPoint where = swipe->locationInView(row);
    EXPECT_TRUE(row->bounds().contains(where));

    row->log.clear();
    // The swipe is still recognised, making the target's count 2, but now the row gets the touch
    // to its end.
    swipe->setCancelsTouchesInView(false);
    driver.drag({250, 60}, {60, 64});
    EXPECT_EQ(row->log, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(target->states.size(), 2u);

    row->log.clear();
    driver.tapAt({100, 60});
    EXPECT_EQ(row->log, (std::vector<std::string>{"began", "ended"})) << "a tap reaches the row";
}

// The drag runs at 150 from the top, inside both views. Without leave the inner view's recogniser
// wins and the outer one gets nothing.
TEST(SysGestureRecognizer, SimultaneousRecognitionOnlyWhenTheDelegateAllows) {
    for (bool allow : {false, true}) {
        SysUIDriver driver;
        auto outer = make<SysView>(DwRect{0, 0, 320, 480});
        auto inner = make<RowView>(DwRect{0, 100, 320, 100});
        outer->addSubview(inner);
        driver.window()->addSubview(outer);
        auto innerTarget = make<GestureTarget>(), outerTarget = make<GestureTarget>();
        auto first = addRecognizer<SysSwipeGestureRecognizer>(inner, innerTarget);
        auto second = addRecognizer<SysSwipeGestureRecognizer>(outer, outerTarget);
        auto delegate = std::make_shared<Simultaneous>();
        delegate->answer = allow;
        // Only the inner recogniser has a delegate, and its yes is enough for both to recognise.
        first->setDelegate(delegate);
        driver.drag({20, 150}, {200, 150});
        EXPECT_EQ(innerTarget->states.size(), 1u) << allow;
        EXPECT_EQ(outerTarget->states.size(), allow ? 1u : 0u) << allow;
    }
}

TEST(SysGestureRecognizer, DisabledOrRemovedRecognisersSeeNothing) {
    SysUIDriver driver;
    auto view = make<RowView>(DwRect{0, 0, 320, 480});
    driver.window()->addSubview(view);
    auto target = make<GestureTarget>();
    auto tap = addRecognizer<SysTapGestureRecognizer>(view, target);
    tap->setEnabled(false);
    driver.tapAt({10, 10});
    EXPECT_TRUE(target->states.empty());
    // Switched on again before it is removed, so the silence that follows comes from the removal
    // and not from being disabled.
    tap->setEnabled(true);
    view->removeGestureRecognizer(tap);
    EXPECT_FALSE(tap->view());
    driver.advance(1);
    driver.tapAt({10, 10});
    EXPECT_TRUE(target->states.empty());
    EXPECT_TRUE(view->gestureRecognizers().empty());
}

} // namespace
} // namespace ludora
