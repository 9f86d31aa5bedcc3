#include "ludora/screens/LDModalRootViewController.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysView.h"
#include "ludora/host/ui/SysWindow.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

TEST(LDModalRootViewController, KeepsTheOrientationItWasMadeIn) {
    SysUIDriver driver;
    for (auto made : {SysInterfaceOrientation::landscapeLeft, SysInterfaceOrientation::portrait}) {
        SysScreen::setStatusBarOrientation(made);
        auto root = make<LDModalRootViewController>();
        // The status bar moves on after the controller is made. For the one made in landscapeLeft,
        // an answer taken from the current orientation would accept portrait and fail here.
        SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
        for (auto asked : {SysInterfaceOrientation::portrait, SysInterfaceOrientation::portraitUpsideDown,
                           SysInterfaceOrientation::landscapeLeft, SysInterfaceOrientation::landscapeRight})
            EXPECT_EQ(root->shouldAutorotateToInterfaceOrientation(asked), asked == made);
    }
}

TEST(LDModalRootViewController, StandsInForTheGamesRootWhileAScreenIsPresented) {
    SysUIDriver driver;
    const Ref<SysWindow>& window = driver.window();
    auto gameRoot = make<SysViewController>();
    auto gameDelegate = make<SysObject>();
    window->setRootViewController(gameRoot);
    window->setDelegate(gameDelegate);

    for (bool stop : {false, true}) {
        // Installing, as the local player does.
        auto root = make<LDModalRootViewController>();
        root->setOldDelegate(window->delegate());
        root->setOldRootViewController(window->rootViewController());
        window->setDelegate(root);
        window->setRootViewController(root);
        ASSERT_TRUE(root->view()->backgroundColor());
        EXPECT_EQ(root->view()->backgroundColor()->dwColor().alpha, 0) << "the game shows around the screen";
        auto screen = make<SysViewController>();
        root->presentViewControllerAnimatedCompletion(screen, true);
        driver.advance(1);
        ASSERT_EQ(root->presentedViewController(), screen);

        // Removing: quickly when the sign-in was abandoned.
        root->setStopAuthenticating(stop);
        bool dismissed = false;
        // With stop true the animated argument is false and the completion must run before this
        // call returns; with stop false it has until the next advance of one second.
        root->dismissViewControllerAnimatedCompletion(!root->stopAuthenticating(), [&] {
            window->setDelegate(root->oldDelegate());
            window->setRootViewController(root->oldRootViewController());
            dismissed = true;
        });
        if (stop) {
            EXPECT_TRUE(dismissed) << "without animation the dismissal is over at once";
        }
        driver.advance(1);
        EXPECT_TRUE(dismissed);
        EXPECT_EQ(window->delegate(), gameDelegate);
        EXPECT_EQ(window->rootViewController(), gameRoot);
    }
}

} // namespace
} // namespace ludora
