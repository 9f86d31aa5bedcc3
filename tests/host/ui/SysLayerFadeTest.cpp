/*
 * Checks a layer's fade by reading single pixels from snapshots at chosen moments. The order
 * matters: render the old state, add the transition, change the views, render again, then advance
 * the driver's time.
 */
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

TEST(SysLayer, AFadeTransitionCrossFadesFromTheOldPictureToTheNew) {
    SysUIDriver driver;
    auto view = make<SysView>(DwRect{10, 10, 40, 40});
    auto inner = make<SysView>(DwRect{0, 0, 20, 20});
    view->setBackgroundColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    inner->setBackgroundColor(SysColor::colorWithRGBA(0, 1, 0, 1));
    view->addSubview(inner);
    driver.window()->addSubview(view);
    // The fade starts from what was last drawn, so the old state has to be rendered before
    // anything changes.
    driver.render();

    view->layer().addFadeTransition(0.3, SysViewAnimationCurve::linear);
    view->setBackgroundColor(SysColor::colorWithRGBA(0, 0, 1, 1));
    inner->removeFromSuperview();
    driver.render();
    // The view covers 10 to 50 in the window and inner 10 to 30, so (40, 40) shows the view alone
    // and (15, 15) shows inner.
    DwColor start = driver.snapshot()->pixelAt(40, 40);
    DwColor startInner = driver.snapshot()->pixelAt(15, 15);
    EXPECT_GT(start.red, 0.9) << "the old picture first";
    EXPECT_GT(startInner.green, 0.9) << "subviews are part of it";

    // Halfway through 0.3 seconds on a linear curve, both colours have a share of one half.
    driver.advance(0.15);
    driver.render();
    DwColor middle = driver.snapshot()->pixelAt(40, 40);
    EXPECT_NEAR(middle.red, 0.5, 0.1);
    EXPECT_NEAR(middle.blue, 0.5, 0.1);

    // 0.15 + 0.2 = 0.35 seconds, just past the end.
    driver.advance(0.2);
    driver.render();
    DwColor end = driver.snapshot()->pixelAt(40, 40);
    EXPECT_LT(end.red, 0.05);
    EXPECT_GT(end.blue, 0.95);
    EXPECT_LT(driver.snapshot()->pixelAt(15, 15).green, 0.05);
    EXPECT_FALSE(driver.window()->needsRender()) << "nothing more to draw once it is over";
}

TEST(SysLayer, AViewThatChangesShapeFadesFromItsOldPictureAtItsOldSize) {
    SysUIDriver driver;
    auto view = make<SysView>(DwRect{0, 0, 40, 80});
    auto mark = make<SysView>(DwRect{0, 0, 20, 20});
    view->setBackgroundColor(SysColor::colorWithRGBA(0, 0, 1, 1));
    mark->setBackgroundColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    view->addSubview(mark);
    driver.window()->addSubview(view);
    driver.render();

    view->layer().addFadeTransition(0.3, SysViewAnimationCurve::linear);
    view->setFrame({0, 0, 80, 40}); // turned
    driver.render();
    Ref<DwImage> shown = driver.snapshot();
    EXPECT_GT(shown->pixelAt(15, 15).red, 0.9) << "the old mark where it was";
    // Stretched from 40 to 80 points, the mark would reach to column 40 and cover column 30; at
    // its old size it ends at 20.
    EXPECT_LT(shown->pixelAt(30, 15).red, 0.1) << "and not stretched to twice its width";
}

TEST(SysLayer, AFadeOutsideAWindowDoesNothing) {
    auto view = make<SysView>(DwRect{0, 0, 10, 10});
    view->layer().addFadeTransition(0.3);
    EXPECT_FALSE(view->isAnimating());
}

} // namespace
} // namespace ludora
