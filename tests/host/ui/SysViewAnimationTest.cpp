/*
 * Runs view animations against the driver's clock and compares the model values, which change as
 * soon as the animation block runs, with the presentation values, which move from old to new, and
 * with the pixels of the window. Midway values are read with a linear curve, so the expected value
 * is plain proportion. Completion callbacks write to locals, which shows when they ran.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

SysViewAnimationOptions linear(double duration, double delay = 0) {
    SysViewAnimationOptions options;
    options.duration = duration;
    options.delay = delay;
    options.curve = SysViewAnimationCurve::linear;
    return options;
}

// The clock also runs with real time, so what a test reads lags a little behind its moves; long
// animations keep that lag small beside them.
::testing::AssertionResult about(const DwRect& actual, const DwRect& expected) {
    // One point of tolerance is a tenth of a second of lag for a move of 100 points in 10 seconds.
    bool close = std::fabs(actual.origin.x - expected.origin.x) < 1 &&
                 std::fabs(actual.origin.y - expected.origin.y) < 1 &&
                 std::fabs(actual.size.width - expected.size.width) < 1 &&
                 std::fabs(actual.size.height - expected.size.height) < 1;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.description() << " is not about " << expected.description();
}

TEST(SysViewAnimation, ModelChangesAtOnceTheScreenFollowsTheClock) {
    SysUIDriver driver;
    auto view = make<SysView>(DwRect{0, 0, 100, 100});
    view->setBackgroundColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    driver.window()->addSubview(view);
    driver.render();
    std::vector<bool> done;
    SysView::animateWithOptions(
        linear(30), [&] { view->setAlpha(0); }, [&](bool finished) { done.push_back(finished); });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_NEAR(view->presentationAlpha(), 1, 0.02);
    EXPECT_TRUE(driver.window()->needsRender());
    driver.advance(15);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.02);
    EXPECT_PIXEL(driver.window()->buffer()->makeImage(), 50, 50, DwColor::rgba(1, 0, 0, 0.5));
    EXPECT_TRUE(done.empty()) << "the completion waits for the end";
    driver.advance(15);
    EXPECT_EQ(done, (std::vector<bool>{true}));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_PIXEL(driver.window()->buffer()->makeImage(), 50, 50, test::none);
    EXPECT_FALSE(driver.window()->needsRender()) << "at rest again";
}

TEST(SysViewAnimation, AViewTakenAwayWhenItsSlideEndsLeavesNothingBehind) {
    SysUIDriver driver;
    auto holder = make<SysView>(DwRect{0, 0, 0, 0}); // covers nothing of its own
    auto sheet = make<SysView>(DwRect{0, 0, 320, 480});
    sheet->setBackgroundColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    holder->addSubview(sheet);
    driver.window()->addSubview(holder);
    driver.render();
    SysView::animateWithOptions(
        linear(1),
        [&] {
            sheet->setFrame({0, 480, 320, 480});
        },
        [&](bool) { holder->removeFromSuperview(); });
    // At 0.9 of the way the sheet's top is at about 432, so the pixel at 470 is still red.
    driver.advance(0.9);
    EXPECT_PIXEL(driver.window()->buffer()->makeImage(), 160, 470, DwColor::rgba(1, 0, 0, 1)) << "near the end";
    // The clock jumps past the end: the view goes before the window draws its last step.
    driver.advance(5);
    EXPECT_EQ(holder->window(), nullptr);
    // The sheet was last drawn over this pixel, and its holder has an empty frame, so clearing
    // only the holder's own area would leave the red standing.
    EXPECT_PIXEL(driver.window()->buffer()->makeImage(), 160, 470, test::none);
}

TEST(SysViewAnimation, FramesMoveAfterTheDelayAndChildrenFollow) {
    SysUIDriver driver;
    auto view = make<SysView>(DwRect{0, 0, 100, 50});
    auto child = make<SysView>(DwRect{0, 0, 100, 10});
    child->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    view->addSubview(child);
    driver.window()->addSubview(view);
    SysView::animateWithOptions(linear(10, 5), [&] { view->setFrame({100, 0, 200, 50}); });
    // Setting the frame inside the block resizes the child through its mask, so the child has its
    // new width at once and animates from 100 to 200 along with its parent.
    EXPECT_EQ(child->frame().size.width, 200);
    driver.advance(2.5);
    EXPECT_EQ(view->presentationFrame(), (DwRect{0, 0, 100, 50})) << "the old frame shows during the delay";
    // Now 10 seconds in, 5 of delay and 5 of the 10 second move: half way, so x is 50 and the
    // width 150.
    driver.advance(7.5);
    EXPECT_TRUE(about(view->presentationFrame(), {50, 0, 150, 50}));
    EXPECT_NEAR(child->presentationFrame().size.width, 150, 1);
    driver.advance(10);
    EXPECT_EQ(view->presentationFrame(), view->frame());
}

TEST(SysViewAnimation, ALaterAnimationTakesOverFromWhereTheScreenIs) {
    SysUIDriver driver;
    auto view = make<SysView>(DwRect{0, 0, 10, 10});
    driver.window()->addSubview(view);
    std::vector<std::string> done;
    SysView::animateWithOptions(
        linear(10),
        [&] {
            view->setCenter({105, 5});
        },
        [&](bool finished) { done.push_back(finished ? "first" : "first cut short"); });
    driver.advance(5);
    SysView::animateWithOptions(
        linear(10),
        [&] {
            view->setCenter({5, 5});
        },
        [&](bool finished) { done.push_back(finished ? "second" : "second cut short"); });
    // The first move was half way from 5 to 105, at 55. The second starts there, not at the model
    // value of 105, so after 5 seconds it stands half way from 55 to 5, at 30; a start at 105
    // would give 55.
    EXPECT_NEAR(view->presentationFrame().midX(), 55, 1);
    driver.advance(5);
    EXPECT_NEAR(view->presentationFrame().midX(), 30, 1);
    driver.advance(5);
    EXPECT_EQ(done, (std::vector<std::string>{"first cut short", "second"}));
}

TEST(SysViewAnimation, WithoutAnimationChangesShowAtOnceAndCompletionsStillComeLater) {
    SysUIDriver driver;
    auto view = make<SysView>(DwRect{0, 0, 10, 10});
    driver.window()->addSubview(view);
    bool done = false;
    SysView::performWithoutAnimation([&] {
        EXPECT_FALSE(SysView::areAnimationsEnabled());
        SysView::animateWithDurationAnimationsCompletion(
            0.3, [&] { view->setAlpha(0.2); }, [&](bool) { done = true; });
    });
    EXPECT_TRUE(SysView::areAnimationsEnabled());
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.2);
    EXPECT_FALSE(done) << "never inside the call";
    // The completion waits in the main queue even though nothing is animated, so a caller can
    // count on it running after the call has returned.
    driver.runMainQueue();
    EXPECT_TRUE(done);
}

TEST(SysViewAnimation, AReleasedViewEndsItsAnimationCleanly) {
    SysUIDriver driver;
    bool done = false;
    {
        // The scope drops the test's own reference, and the lambdas capture by reference and add
        // none, so after the removal nothing in the test holds the view. The completion has to
        // come all the same.
        auto view = make<SysView>(DwRect{0, 0, 10, 10});
        driver.window()->addSubview(view);
        SysView::animateWithDurationAnimationsCompletion(
            0.3, [&] { view->setAlpha(0); }, [&](bool) { done = true; });
        driver.advance(0.1);
        view->removeFromSuperview();
    }
    driver.advance(0.3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(driver.window()->needsRender());
}

TEST(SysViewAnimation, MovingViewsTakeTouchesOnlyWhenTheirBlockAllowsIt) {
    SysUIDriver driver;
    auto under = make<SysView>(DwRect{0, 0, 200, 200});
    auto moving = make<SysView>(DwRect{0, 0, 100, 100});
    auto child = make<SysView>(DwRect{0, 0, 50, 50});
    moving->addSubview(child);
    driver.window()->addSubview(under);
    driver.window()->addSubview(moving);
    auto hitAt = [&](DwPoint point) {
        return driver.window()->hitTestWithEvent(point, nullptr);
    };

    for (bool allow : {false, true}) {
        SysViewAnimationOptions options = linear(1);
        options.allowUserInteraction = allow;
        SysView::animateWithOptions(options, [&] { moving->setFrame({10, 10, 100, 100}); });
        // The points checked below do not depend on exact timing: while the frame's origin goes
        // from 0 to 10, the child covers 30 throughout, and 80 is inside the moving view but
        // beyond the child, whose edge reaches 60 at most.
        driver.advance(0.5);
        // Without the option the moving view and its subviews let the touch through to what is under them.
        EXPECT_EQ(hitAt({30, 30}), allow ? child : under) << allow;
        EXPECT_EQ(hitAt({80, 80}), allow ? moving : under) << allow;
        driver.advance(0.6);
        EXPECT_EQ(hitAt({30, 30}), child) << "once the block is over";
        // Back to the start, so the second pass has the same move to animate; from the end
        // position the frame would not change.
        moving->setFrame({0, 0, 100, 100});
    }
}

} // namespace
} // namespace ludora
