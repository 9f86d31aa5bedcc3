// Screens that go away from inside their own buttons' actions or in the middle of an animation.
// Run under the sanitizers, these show that nothing is used after it has gone.

#include "LoggingViewController.h"

#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using testing::makeController;
using testing::makeLog;

// The Cancel button's action dismisses the sheet that holds the button and drops the last
// reference the test has to it, while the tap is still being handled.
TEST(SysControllerTeardown, AScreenDismissedAndLetGoFromItsOwnButtonIsClean) {
    for (bool animated : {false, true}) {
        SysUIDriver driver;
        auto root = makeController("root", makeLog());
        driver.window()->setRootViewController(root);
        WeakRef<SysViewController> gone;
        {
            auto body = makeController("body", makeLog());
            auto sheet = make<SysNavigationController>(body);
            // The reference lives on the heap so that the action can delete it. The action
            // captures the bare pointer: capturing the sheet itself would make a circle, sheet to
            // body to button to action and back, and nothing would ever go.
            Ref<SysNavigationController>* held = new Ref<SysNavigationController>(sheet);
            body->navigationItem()->setLeftBarButtonItem(make<SysBarButtonItem>(
                SysBarButtonSystemItem::cancel, [root, held, animated](const Ref<SysBarButtonItem>&) {
                    // Dismissing comes first, while the reference still holds the sheet. After the
                    // delete, whatever the dismissal keeps is all that holds it.
                    root->dismissViewControllerAnimatedCompletion(animated);
                    delete held; // the game lets go of its screen at once
                }));
            root->presentViewControllerAnimatedCompletion(sheet, animated);
            driver.advance(0.5);
            // From the end of this block the locals are gone, and the test keeps the sheet through
            // the heap reference alone.
            gone = sheet;
        }
        ASSERT_FALSE(gone.expired());
        Ref<SysView> cancel = driver.find("Cancel");
        ASSERT_TRUE(cancel);
        // Lets go of the button found above. The next lookup lends a reference for that one
        // statement, so the test holds no view when it checks that the sheet has gone.
        cancel = nullptr;
        driver.tap(driver.find("Cancel"));
        driver.advance(0.5);
        EXPECT_TRUE(gone.expired()) << (animated ? "animated" : "at once");
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_FALSE(root->view()->isHidden());
    }
}

// Presenting, pushing and dismissing all start without the clock moving in between, so each begins
// before the animation of the one before it has run.
TEST(SysControllerTeardown, AStackLetGoWhilePushingAndPresentingIsClean) {
    SysUIDriver driver;
    auto root = makeController("root", makeLog());
    driver.window()->setRootViewController(root);
    WeakRef<SysViewController> nav, pushed;
    {
        auto body = makeController("body", makeLog());
        auto stack = make<SysNavigationController>(body);
        root->presentViewControllerAnimatedCompletion(stack, true);
        auto next = makeController("next", makeLog());
        stack->pushViewControllerAnimated(next, true);
        nav = stack;
        pushed = next;
        root->dismissViewControllerAnimatedCompletion(true);
    }
    // Takes the root out of the window as well, before any animation has advanced. The second that
    // follows gives what was started time to end.
    driver.window()->setRootViewController(nullptr);
    driver.advance(1);
    EXPECT_TRUE(nav.expired());
    EXPECT_TRUE(pushed.expired());
}

} // namespace
} // namespace ludora
