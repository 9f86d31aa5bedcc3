/*
 * Drives a scroll view with touches, flicks, wheel steps, keys and offsets set by code, and checks
 * where the content comes to rest and what the delegate hears. Fixture places a scroll view with
 * content 2000 points high in a handset window, which makes 1520 the largest offset without an
 * inset. The input goes through the window, as in a running program, and glides, springs and
 * animated scrolls advance with the driver's clock. The scroll view under test also counts bounds
 * changes that did not come through its offset setter, so an override of that setter can be relied
 * on to see the scrolling.
 */
#include "ludora/host/ui/SysScrollView.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using Kind = SysInputEvent::Kind;

/// Writes down what the scroll view tells, except the scrolls themselves, which it counts.
class Recorder : public SysScrollViewDelegate {
public:
    std::vector<std::string> log;
    int scrolls = 0;
    void scrollViewDidScroll(const Ref<SysScrollView>&) override { ++scrolls; }
    void scrollViewWillBeginDragging(const Ref<SysScrollView>&) override { log.push_back("begin"); }
    // The flag tells whether the content moves on after the finger lifts. The two texts let a
    // comparison of the log check it along with the order.
    void scrollViewDidEndDraggingWillDecelerate(const Ref<SysScrollView>&, bool decelerate) override {
        log.push_back(decelerate ? "end dragging, glides" : "end dragging");
    }
    void scrollViewDidEndDecelerating(const Ref<SysScrollView>&) override { log.push_back("end decelerating"); }
    void scrollViewDidEndScrollingAnimation(const Ref<SysScrollView>&) override { log.push_back("end animation"); }
};

/// Checks that each new bounds origin was asked for through `setContentOffset`.
class WatchedScrollView : public SysScrollView {
public:
    using SysScrollView::SysScrollView;
    std::vector<DwPoint> offsetsAsked;
    int originsNotAsked = 0;
    // The offset is noted before the base class runs, because setBounds may be called from within
    // it and looks at the last entry.
    void setContentOffset(DwPoint offset) override {
        offsetsAsked.push_back(offset);
        SysScrollView::setContentOffset(offset);
    }
    void setBounds(const DwRect& b) override {
        // Compares a changed origin with the offset asked for last: a move to y 100 passes if the
        // last request was y 100 and counts as unasked otherwise. A change of size alone is
        // ignored.
        if (b.origin != bounds().origin && (offsetsAsked.empty() || offsetsAsked.back() != b.origin))
            ++originsNotAsked;
        SysScrollView::setBounds(b);
    }
};

// Stands in for content that wants touches. Its log tells a finished touch from one taken away,
// and the first flag lets it take the keyboard focus.
class TouchView : public SysView {
public:
    using SysView::SysView;
    std::vector<std::string> log;
    bool first = false;
    void touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { log.push_back("began"); }
    void touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { log.push_back("ended"); }
    void touchesCancelledWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { log.push_back("cancelled"); }
    bool canBecomeFirstResponder() const override { return first; }
};

struct Fixture {
    // Declared first, so it is built before the scroll view and destroyed after it.
    SysUIDriver driver;
    Ref<WatchedScrollView> scroll = make<WatchedScrollView>(DwRect{0, 0, 320, 480});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    Fixture() {
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(recorder);
        driver.window()->addSubview(scroll);
        driver.render();
    }
    // Sends a single step of a touch, for tests that need to look at the state between steps or to
    // hold the finger still.
    void send(Kind kind, DwPoint p) { driver.window()->sendInputEvent(SysInputEvent::touch(kind, p)); }
    double y() const { return scroll->contentOffset().y; }
    /// Lets everything that moves come to rest.
    void settle() {
        // Ten seconds of clock in quarter-second steps, so that what one step starts, such as a
        // fade after a glide, gets further steps to end in.
        for (int i = 0; i < 40; ++i)
            driver.advance(0.25);
    }
};

TEST(SysScrollView, TheContentFollowsTheFingerAndRestsWhenLetGoStill) {
    Fixture f;
    f.send(Kind::touchDown, {160, 400});
    f.driver.advance(0.05);
    // Five points are within the slack that tells a tap from a drag, so the offset does not move
    // yet.
    f.send(Kind::touchMove, {160, 395});
    EXPECT_EQ(f.y(), 0) << "a small move is not yet a drag";
    // Once it is a drag, the way counts from the touch-down: 400 - 300 = 100, with the first five
    // points included.
    f.send(Kind::touchMove, {160, 300});
    EXPECT_EQ(f.y(), 100);
    EXPECT_TRUE(f.scroll->isDragging());
    f.send(Kind::touchMove, {160, 250});
    EXPECT_EQ(f.y(), 150);
    f.driver.advance(0.3); // the finger stands still before it lifts
    f.send(Kind::touchUp, {160, 250});
    // Without speed at the release there is no glide, and no "end decelerating" follows either.
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"begin", "end dragging"}));
    f.settle();
    EXPECT_EQ(f.y(), 150);
    EXPECT_EQ(f.scroll->originsNotAsked, 0);
}

TEST(SysScrollView, AFlickGlidesOnSlowsDownAndThenNothingWakes) {
    Fixture f;
    // The finger covers 300 points in a quarter of a second and lifts while still moving, which
    // gives the glide its speed.
    f.driver.drag({160, 400}, {160, 100}, 8, 0.25);
    double released = f.y();
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"begin", "end dragging, glides"}));
    EXPECT_TRUE(f.scroll->isDecelerating());
    f.driver.advance(0.3);
    double soon = f.y();
    EXPECT_GT(soon, released);
    f.settle();
    EXPECT_GT(f.y() - soon, 0);
    EXPECT_LE(f.y(), f.scroll->maximumContentOffset().y);
    EXPECT_EQ(f.y(), std::round(f.y())) << "it comes to rest on a whole point";
    EXPECT_EQ(f.recorder->log.back(), "end decelerating");
    EXPECT_FALSE(f.scroll->isDecelerating());
    // The count is taken at rest. A further second must neither add a scroll nor ask for a new
    // picture, or an idle screen would keep on drawing.
    int scrolls = f.recorder->scrolls;
    f.driver.advance(1);
    EXPECT_FALSE(f.driver.window()->needsRender());
    EXPECT_EQ(f.recorder->scrolls, scrolls);
    EXPECT_EQ(f.scroll->originsNotAsked, 0);
}

TEST(SysScrollView, PastAnEndItStretchesAndSpringsBack) {
    struct Case {
        const char* what;
        DwPoint from, to;
        double steps, seconds;
        double expectedRest;
    };
    // The first case starts at the top and pulls the content 200 points further down. The second
    // starts at 1000, so the drag of 400 reaches about 1400 and the glide has some 120 points left
    // before the end at 1520.
    const Case cases[] = {
        {"pulled down at the top, let go still", {160, 100}, {160, 300}, 4, 0.1, 0},
        {"flicked hard towards the end", {160, 450}, {160, 50}, 4, 0.04, 2000 - 480},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.expectedRest > 0)
            f.scroll->setContentOffset({0, 1000});
        f.driver.drag(c.from, c.to, int(c.steps), c.seconds);
        if (c.expectedRest == 0) {
            // Half of a 200-point pull is about -100, so the bound of -50 leaves room for the
            // exact curve.
            EXPECT_LT(f.y(), -50) << c.what << ": it stretches by half the finger's way";
            // The finger had little or no speed, but content past an end still has to move back,
            // and the delegate is told of that as a glide.
            EXPECT_EQ(f.recorder->log.back(), "end dragging, glides") << c.what;
        }
        double farthest = f.y();
        // Short steps are needed to catch the overshoot, which may be over between two long ones.
        for (int i = 0; i < 40; ++i) {
            f.driver.advance(0.05);
            farthest = std::max(farthest, f.y());
        }
        EXPECT_EQ(f.y(), c.expectedRest) << c.what;
        if (c.expectedRest > 0) {
            EXPECT_GT(farthest, c.expectedRest) << c.what << ": a glide into the end goes a little past it";
        }
        EXPECT_EQ(f.recorder->log.back(), "end decelerating") << c.what;
    }
}

TEST(SysScrollView, WithoutBouncesItStopsAtTheEnds) {
    Fixture f;
    f.scroll->setBounces(false);
    f.driver.drag({160, 100}, {160, 300}, 4, 0.5);
    EXPECT_EQ(f.y(), 0);
    f.scroll->setContentOffset({0, 1400});
    // The drag alone would lead from 1400 to 1800, so the offset has to stop at 2000 - 480 = 1520.
    f.driver.drag({160, 450}, {160, 50}, 4, 0.04);
    f.settle();
    EXPECT_EQ(f.y(), 2000 - 480);
}

TEST(SysScrollView, ADragThatStartsOnASubviewScrollsAndCancelsItsTouchButATapReachesIt) {
    Fixture f;
    auto child = make<TouchView>(DwRect{0, 200, 320, 100});
    f.scroll->addSubview(child);
    // The tap lands on the child, which lies from y 200 to 300 in content that is not scrolled
    // yet. A touch that does not move gets its normal end.
    f.driver.tapAt({160, 250});
    EXPECT_EQ(child->log, (std::vector<std::string>{"began", "ended"}));
    child->log.clear();
    f.driver.drag({160, 250}, {160, 150}, 4, 0.5);
    // The child gets the touch first and loses it when the movement turns out to be a drag. It
    // must hear "cancelled" instead of "ended", or a button would fire at the end of a scroll.
    EXPECT_EQ(child->log, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(f.y(), 100);

    // A touch that stops a glide belongs to the content: the subview gets nothing.
    f.driver.drag({160, 450}, {160, 300}, 4, 0.04);
    ASSERT_TRUE(f.scroll->isDecelerating());
    child->log.clear();
    double caught = f.y();
    f.driver.tapAt({160, 250});
    EXPECT_TRUE(child->log.empty());
    EXPECT_FALSE(f.scroll->isDecelerating());
    f.settle();
    // The content stays exactly where the touch caught it. The glide does not resume after the
    // finger lifts.
    EXPECT_EQ(f.y(), caught);
    EXPECT_EQ(f.recorder->log.back(), "end decelerating");
}

TEST(SysScrollView, NestedScrollViewsEachTakeTheDragsOfTheirOwnDirection) {
    Fixture f;
    auto strip = make<WatchedScrollView>(DwRect{0, 100, 320, 100});
    // The content is as high as the strip itself, so the strip can move sideways and not up or
    // down.
    strip->setContentSize({1000, 100});
    f.scroll->addSubview(strip);
    f.driver.drag({200, 150}, {100, 150}, 4, 0.5);
    EXPECT_EQ(strip->contentOffset().x, 100) << "sideways: the inner one, which scrolls sideways";
    EXPECT_EQ(f.y(), 0);
    // This drag also begins on the strip, which spans y 100 to 200. The direction decides which
    // view takes it, not the place where it starts.
    f.driver.drag({200, 190}, {200, 90}, 4, 0.5);
    EXPECT_EQ(f.y(), 100) << "up and down: the outer one";
    EXPECT_EQ(strip->contentOffset(), (DwPoint{100, 0}));
}

TEST(SysScrollView, TheWheelScrollsWithinTheEndsAndAPauseEndsIt) {
    Fixture f;
    auto w = f.driver.window();
    // Each wheel step moves the content at once, 120 + 30 = 150, and steps in quick succession
    // count as one drag with a single "begin".
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::wheelAt({100, 100}, {0, 120})));
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::wheelAt({100, 100}, {0, 30})));
    EXPECT_EQ(f.y(), 150);
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"begin"}));
    // A wheel has no moment of release, so a pause of this length stands for the end of the drag.
    f.driver.advance(0.2);
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"begin", "end dragging"}));
    // A step of any size is cut to the range, 1520 at the bottom and 0 at the top, without
    // stretching past it.
    w->sendInputEvent(SysInputEvent::wheelAt({100, 100}, {0, 5000}));
    EXPECT_EQ(f.y(), 2000 - 480);
    w->sendInputEvent(SysInputEvent::wheelAt({100, 100}, {0, -9000}));
    EXPECT_EQ(f.y(), 0);
    f.scroll->setScrollEnabled(false);
    // The false result shows that a scroll view that is switched off does not use up the event.
    EXPECT_FALSE(w->sendInputEvent(SysInputEvent::wheelAt({100, 100}, {0, 50}))) << "left to the game";
    EXPECT_EQ(f.y(), 0);
}

TEST(SysScrollView, KeysScrollByLinePageAndToTheEnds) {
    Fixture f;
    auto focus = make<TouchView>(DwRect{0, 0, 10, 10});
    focus->first = true;
    f.scroll->addSubview(focus);
    // The keys go to the view with the focus, which has no use for them, and reach the scroll view
    // around it from there.
    ASSERT_TRUE(focus->becomeFirstResponder());
    struct Case {
        SysKeyCode key;
        double expected;
    };
    // The cases build on one another. A line is 40 points and a page is 440, the height of 480
    // less one line, so the reader keeps a line in view: 0, 40, 480, 440. End goes to 1520, where
    // another page down changes nothing.
    const Case cases[] = {
        {SysKeyCode::down, 40},  {SysKeyCode::pageDown, 40 + 440}, {SysKeyCode::up, 440},
        {SysKeyCode::end, 1520}, {SysKeyCode::pageDown, 1520},     {SysKeyCode::home, 0},
    };
    for (const Case& c : cases) {
        f.recorder->log.clear();
        EXPECT_TRUE(f.driver.pressKey(c.key));
        f.driver.advance(0.5);
        EXPECT_EQ(f.y(), c.expected) << int(c.key);
        // The page down at the end is the one press that moves nothing. It still counts as handled
        // but must not report the end of a movement.
        bool moved = c.key != SysKeyCode::pageDown || c.expected != 1520;
        EXPECT_EQ(f.recorder->log, moved ? std::vector<std::string>{"end decelerating"} : std::vector<std::string>{})
            << int(c.key);
    }
    EXPECT_FALSE(f.driver.pressKey(SysKeyCode::left)) << "a key it has no use for goes on";
}

TEST(SysScrollView, AnimatedOffsetsAndScrollRectToVisible) {
    Fixture f;
    // The call just starts the scroll; the offset is between 0 and 300 after 0.1 s and exactly 300
    // once the time is up.
    f.scroll->setContentOffsetAnimated({0, 300}, true);
    EXPECT_EQ(f.y(), 0) << "an animated scroll moves on the clock";
    f.driver.advance(0.1);
    EXPECT_GT(f.y(), 0);
    EXPECT_LT(f.y(), 300);
    f.driver.advance(0.5);
    EXPECT_EQ(f.y(), 300);
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"end animation"}));
    f.recorder->log.clear();

    struct Case {
        DwRect rect;
        double expected;
    };
    // The inset at the bottom leaves 460 of the 480 points for content and raises the largest
    // offset from 1520 to 1540.
    f.scroll->setContentInset({0, 0, 20, 0});
    // Starts from offset 300 and carries on from case to case. Content from 300 to 760 is in view
    // at first, so the first rectangle moves nothing. For the second, 1000 - 460 = 540 brings its
    // bottom edge into view. The last gives 2000 - 460 = 1540, just the end of the range.
    const Case cases[] = {
        {{0, 400, 10, 100}, 300},  // already visible
        {{0, 900, 10, 100}, 540},  // below: its bottom comes to the bottom
        {{0, 100, 10, 44}, 100},   // above: its top comes to the top
        {{0, 1990, 10, 10}, 1540}, // never past the end and its inset
    };
    for (const Case& c : cases) {
        f.scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(f.y(), c.expected) << c.rect.description();
    }
    EXPECT_TRUE(f.recorder->log.empty()) << "a scroll without animation ends nothing";
    EXPECT_EQ(f.scroll->originsNotAsked, 0);
}

TEST(SysScrollView, IndicatorsShowWhileScrollingOnly) {
    Fixture f;
    // An indicator counts as visible if it is neither hidden nor fully transparent, so one that is
    // fading out still counts. The scroll view has no other subviews here.
    auto visibleIndicators = [&] {
        int n = 0;
        for (const Ref<SysView>& v : f.scroll->subviews())
            n += !v->isHidden() && v->alpha() > 0;
        return n;
    };
    EXPECT_EQ(f.scroll->subviews().size(), 0u) << "a scroll view at rest adds nothing";
    f.send(Kind::touchDown, {160, 400});
    f.send(Kind::touchMove, {160, 300});
    EXPECT_EQ(visibleIndicators(), 1) << "only the vertical one: the content is not wider";
    f.driver.advance(0.3);
    f.send(Kind::touchUp, {160, 300});
    f.settle();
    EXPECT_EQ(visibleIndicators(), 0);

    // An animated scroll cut short by a plain offset, or by one to where it already stands, never
    // finishes: its indicators go all the same.
    for (bool animatedAgain : {false, true}) {
        // Relative to the current offset, because each round starts where the previous one was cut
        // short.
        f.scroll->setContentOffsetAnimated({0, f.y() + 300}, true);
        f.driver.advance(0.1);
        ASSERT_EQ(visibleIndicators(), 1);
        // Asks for the offset already reached, which ends the running scroll without ever coming
        // to its target at +300.
        f.scroll->setContentOffsetAnimated(f.scroll->contentOffset(), animatedAgain);
        f.settle();
        EXPECT_EQ(visibleIndicators(), 0) << (animatedAgain ? "animated to where it is" : "plain offset");
    }

    // A clock that moves on in one step past the end of an animated scroll finds its indicators gone.
    f.scroll->setContentOffsetAnimated({0, f.y() + 300}, true);
    f.driver.advance(0.01);
    ASSERT_EQ(visibleIndicators(), 1);
    // One long step covers both the rest of the scroll and the fade after it. The fade must be
    // counted from the moment the scroll ended, not from the end of the step, or it would still be
    // running here.
    f.driver.advance(1.5);
    for (const Ref<SysView>& v : f.scroll->subviews())
        EXPECT_TRUE(v->isHidden()) << "not still fading out";
}

} // namespace
} // namespace ludora
