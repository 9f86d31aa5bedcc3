/*
 * Checks a navigation controller that holds back a push or pop asked for during a running
 * transition and carries it out once that transition ends, and the shadows put on the screens it
 * pushes. Tests start transitions with animation, ask for more before they finish, and move the
 * driver's clock on to see the stack change. The last test sets a shadow style on a screen without
 * a navigation controller; the shadow views follow the style when they are adjusted, so each
 * change is followed by that call.
 */
#include "ludora/tables/LDNavigationController.h"

#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDShadowView.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

class LDNavigationControllerTest : public testing::Test {
protected:
    void show(SysUIDriver& driver) {
        // The main queue runs after the controller is shown, so the first animated push in a test
        // starts from a settled screen.
        navigation = make<LDNavigationController>(root);
        driver.window()->setRootViewController(navigation);
        driver.runMainQueue();
    }
    Ref<SysViewController> root = make<SysViewController>();
    Ref<SysViewController> first = make<SysViewController>();
    Ref<SysViewController> second = make<SysViewController>();
    Ref<LDNavigationController> navigation;
};

TEST_F(LDNavigationControllerTest, ABackPressedDuringAPushTakesEffectAfterIt) {
    SysUIDriver driver;
    show(driver);
    navigation->pushViewControllerAnimated(first, true);
    EXPECT_EQ(navigation->popViewControllerAnimated(true), nullptr) << "the pop waits";
    EXPECT_EQ(navigation->topViewController(), first);
    // Long enough for two transitions: the push, then the pop that waited for it.
    driver.advance(0.8);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<Ref<SysViewController>>{root}));
    EXPECT_TRUE(navigation->deferredTransitions().empty());
}

TEST_F(LDNavigationControllerTest, DeclaresItselfAsTheLibrarysContainerForBarLooks) {
    SysUIDriver driver;
    show(driver);
    EXPECT_EQ(navigation->appearanceContainer(), &LDNavigationControllerAppearance);
    EXPECT_EQ(make<SysNavigationController>()->appearanceContainer(), nullptr);
}

TEST_F(LDNavigationControllerTest, WaitingRequestsRunNewestFirstOneATransitionEach) {
    SysUIDriver driver;
    show(driver);
    navigation->pushViewControllerAnimated(first, true);
    // The final stack tells the order: the push of second runs first, then the pop leaves the root
    // alone. The other way round, second would be left on top.
    navigation->popToRootViewControllerAnimated(true); // made first, runs last
    navigation->pushViewControllerAnimated(second, true);
    ASSERT_EQ(navigation->deferredTransitions().size(), 2u);
    driver.advance(0.4);
    EXPECT_EQ(navigation->topViewController(), second) << "the newest request, once the first push ended";
    EXPECT_EQ(navigation->deferredTransitions().size(), 1u);
    driver.advance(0.4);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<Ref<SysViewController>>{root}));
}

TEST_F(LDNavigationControllerTest, PushedHostScreensGetShadowsAboveTheirContent) {
    for (SysUIDevice device : {SysUIDevice::handset, SysUIDevice::tablet}) {
        SysUIDriver driver(device);
        show(driver);
        auto screen = make<SysViewController>();
        navigation->pushViewControllerAnimated(first, true);
        navigation->pushViewControllerAnimated(screen, true); // deferred, yet given its shadows now
        Ref<SysView> top = _ldTopShadowView(screen);
        ASSERT_TRUE(std::dynamic_pointer_cast<LDShadowView>(top));
        EXPECT_EQ(top->superview(), screen->view());
        EXPECT_EQ(top->layer().zPosition(), 1000.0);
        Ref<SysView> bottom = _ldBottomShadowView(screen);
        if (device == SysUIDevice::tablet) {
            ASSERT_TRUE(bottom);
            EXPECT_EQ(bottom->layer().zPosition(), 1000.0);
            EXPECT_EQ(bottom->frame().maxY(), screen->view()->frame().maxY());
        } else {
            EXPECT_FALSE(bottom) << "a handset has no tab-bar shadow";
        }
        // Both pushes must finish before the navigation controller reports the shadow of the new
        // top screen.
        driver.advance(1);
        EXPECT_EQ(navigation->topShadowView(), top);
        // The next round's controller starts with screens that are not in the previous stack.
        root = make<SysViewController>();
        first = make<SysViewController>();
    }
}

TEST(LDShadowAdditions, TheStyleChoosesTheShadows) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto screen = make<SysViewController>();
    screen->view()->setFrame({0, 0, 768, 1024});

    set_ldShadowStyle(screen, LDShadowStyle::formSheet);
    _ldAdjustShadows(screen);
    // Kept through the later style changes, to show that the same view stays and is then taken out
    // of its superview.
    auto top = std::dynamic_pointer_cast<SysImageView>(_ldTopShadowView(screen));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->image(), LDUITheme::sharedTheme()->image(LDThemeImage::formSheetFrameShadow));
    EXPECT_FALSE(_ldBottomShadowView(screen)) << "a form sheet has no bottom shadow";

    // Going from form sheet to standard adds the bottom shadow but does not swap the top view.
    set_ldShadowStyle(screen, LDShadowStyle::standard);
    _ldAdjustShadows(screen);
    EXPECT_EQ(_ldTopShadowView(screen), top) << "an existing top shadow stays";
    ASSERT_TRUE(_ldBottomShadowView(screen));

    set_ldShadowStyle(screen, LDShadowStyle::none);
    _ldAdjustShadows(screen);
    EXPECT_FALSE(_ldTopShadowView(screen));
    EXPECT_FALSE(_ldBottomShadowView(screen));
    EXPECT_FALSE(top->superview());
}

} // namespace
} // namespace ludora
