/*
 * Checks the activity indicator's size for each style, its hiding while stopped, and its stepping,
 * the last through a SysUIDriver whose clock the test moves on with advance.
 */
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

TEST(SysActivityIndicatorView, SizesByStyle) {
    struct Case {
        SysActivityIndicatorViewStyle style;
        double side;
    };
    const Case cases[] = {{SysActivityIndicatorViewStyle::whiteLarge, 37},
                          {SysActivityIndicatorViewStyle::white, 20},
                          {SysActivityIndicatorViewStyle::gray, 20}};
    for (const Case& c : cases) {
        auto spinner = make<SysActivityIndicatorView>(c.style);
        EXPECT_EQ(spinner->frame().size, (DwSize{c.side, c.side}));
        // The frame is now larger than the style's side and the offered size below is smaller, so
        // sizeThatFits has to answer from the style alone.
        spinner->setFrame({0, 0, 100, 100});
        EXPECT_EQ(spinner->sizeThatFits({5, 5}), (DwSize{c.side, c.side}));
    }
}

TEST(SysActivityIndicatorView, HiddenWhileStoppedUnlessAskedNotTo) {
    auto spinner = make<SysActivityIndicatorView>();
    EXPECT_TRUE(spinner->isHidden()) << "stopped from the start";
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    // The spinner is already stopped, so the setter itself has to show it; no later start or stop
    // does.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

TEST(SysActivityIndicatorView, TurnsOnTheClockOnlyWhileAnimatingInAWindow) {
    SysUIDriver driver;
    auto spinner = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::whiteLarge);
    spinner->setCenter({160, 240});
    spinner->startAnimating();
    driver.advance(1);
    EXPECT_EQ(spinner->step(), 0) << "out of a window it sleeps";

    driver.window()->addSubview(spinner);
    driver.render();
    Ref<DwImage> before = driver.snapshot();
    // Three advances of one step length take step from 0 to 3, so the second spent outside the
    // window is not made up.
    for (int i = 0; i < 3; ++i)
        driver.advance(SysActivityIndicatorView::stepSeconds);
    EXPECT_EQ(spinner->step(), 3);
    EXPECT_NE(driver.snapshot()->pixels(), before->pixels()) << "the picture turned";

    spinner->stopAnimating();
    // Read after the stop, so the check holds whether or not stopping resets the step.
    int stopped = spinner->step();
    driver.advance(1);
    EXPECT_EQ(spinner->step(), stopped);
    EXPECT_FALSE(driver.window()->needsRender()) << "at rest nothing asks to be drawn";
}

} // namespace
} // namespace ludora
