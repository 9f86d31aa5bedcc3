/*
 * Checks a popover on a tablet window: where it places itself around a target rectangle, who gets
 * the touches while it is up, and what is left after it closes or is released. Scene puts a root
 * screen in the window and wraps a second controller in the popover. Both controllers write their
 * loading and appearance calls to one shared log, and a delegate counts the dismissals it is told
 * of. The tests act through the popover or through taps of the driver, then compare the log, the
 * count and the view tree. Animations run on the driver's clock, so their end is seen after an
 * advance.
 */
#include "LoggingViewController.h"

#include "ludora/host/ui/SysPopoverController.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using testing::Log;
using testing::makeController;
using testing::makeLog;
using Lines = std::vector<std::string>;

// The allow flag answers whether a touch outside may close the popover, and the counter shows
// whether the delegate heard of the closing.
class CountingDelegate : public SysPopoverControllerDelegate {
public:
    int dismissed = 0;
    bool allow = true;
    bool popoverControllerShouldDismissPopover(SysPopoverController&) override { return allow; }
    void popoverControllerDidDismissPopover(SysPopoverController&) override { ++dismissed; }
};

struct Scene {
    Scene()
        : driver(SysUIDevice::tablet) {
        root = makeController("root", log);
        driver.window()->setRootViewController(root);
        content = makeController("content", log);
        popover = make<SysPopoverController>(content);
        popover->setPopoverContentSizeAnimated({300, 200}, false);
        delegate = std::make_shared<CountingDelegate>();
        popover->setDelegate(delegate);
        // Setting the root has already logged its loading and appearance. Clearing last lets a
        // test compare the log from the first presentation on.
        log->clear();
    }
    DwRect shownFrame() const { return popover->view()->frame(); }
    SysUIDriver driver;
    // Filled by its initializer before the constructor body runs, which hands the same log to both
    // controllers.
    Log log = makeLog();
    Ref<testing::LoggingViewController> root;
    Ref<testing::LoggingViewController> content;
    Ref<SysPopoverController> popover;
    std::shared_ptr<CountingDelegate> delegate;
};

TEST(SysPopoverController, ItIsTheParentOfItsContentAndPointsAtTheRectangle) {
    Scene s;
    // The link exists from construction, before anything is presented.
    EXPECT_EQ(s.content->parentViewController(), s.popover);
    struct Case {
        DwRect target;
        unsigned allowed;
        SysPopoverArrowDirection arrow;
    };
    // The window is 768 by 1024. Below the first target there is room for 200 points of content,
    // so the popover hangs under it with its arrow up. Below the second, 1024 - 930 leaves 94
    // points, so it goes above. The third is allowed one direction. To the right of the fourth,
    // 768 - 740 leaves 28 points, so it must stand on the left with its arrow to the right.
    const Case cases[] = {
        {{100, 100, 40, 30}, SysPopoverArrowDirectionAny, SysPopoverArrowDirectionUp},
        {{100, 900, 40, 30}, SysPopoverArrowDirectionAny, SysPopoverArrowDirectionDown},
        {{100, 500, 40, 30}, SysPopoverArrowDirectionLeft, SysPopoverArrowDirectionLeft},
        {{700, 500, 40, 30},
         SysPopoverArrowDirectionAny & ~SysPopoverArrowDirectionUp & ~SysPopoverArrowDirectionDown,
         SysPopoverArrowDirectionRight},
    };
    for (const Case& c : cases) {
        // The popover is not dismissed between cases, so from the second on this call moves one
        // that is already visible.
        s.popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(c.target, s.root->view(), c.allowed,
                                                                                false);
        EXPECT_EQ(s.popover->popoverArrowDirection(), c.arrow) << c.target.description();
        DwRect f = s.shownFrame();
        // The arrow names the edge that touches the target: an upward arrow puts the popover's top
        // at the target's bottom, y 130 in the first case, and a downward one puts its bottom at y
        // 900 in the second.
        switch (c.arrow) {
        case SysPopoverArrowDirectionUp:
            EXPECT_EQ(f.minY(), c.target.maxY());
            break;
        case SysPopoverArrowDirectionDown:
            EXPECT_EQ(f.maxY(), c.target.minY());
            break;
        case SysPopoverArrowDirectionLeft:
            EXPECT_EQ(f.minX(), c.target.maxX());
            break;
        default:
            EXPECT_EQ(f.maxX(), c.target.minX());
        }
        // Centred on the first target at x 120, content 300 wide would begin at x -30, so the
        // popover has to shift sideways and still touch the target.
        EXPECT_GE(f.minX(), SysPopoverController::margin) << "it keeps inside the window";
        // Converting to a null view gives window coordinates. The size asked for is that of the
        // content, without the popover's own border and arrow.
        DwRect content = s.content->view()->convertRectToView(s.content->view()->bounds(), nullptr);
        EXPECT_EQ(content.size, (DwSize{300, 200}));
    }
    EXPECT_EQ(*s.log, (Lines{"content loadView", "content viewDidLoad", "content willAppear", "content didAppear"}))
        << "presenting again only moves it; what is under it does not disappear";
}

TEST(SysPopoverController, OnlyATouchOutsideTellsTheDelegate) {
    Scene s;
    s.popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated({100, 100, 40, 30}, s.root->view(),
                                                                            SysPopoverArrowDirectionAny, true);
    // Lets the animated presentation end before the touches begin.
    s.driver.advance(0.5);
    EXPECT_TRUE(s.driver.tapAt({200, 180})) << "a touch on the content stays in the popover";
    EXPECT_TRUE(s.popover->isPopoverVisible());

    s.delegate->allow = false;
    // The touch is taken even though the delegate refuses, so it does not reach the game
    // underneath.
    EXPECT_TRUE(s.driver.tapAt({700, 900}));
    EXPECT_TRUE(s.popover->isPopoverVisible()) << "the delegate may keep it up";
    s.delegate->allow = true;
    EXPECT_TRUE(s.driver.tapAt({700, 900})) << "the touch outside is the popover's, not the game's";
    s.driver.advance(0.5);
    EXPECT_FALSE(s.popover->isPopoverVisible());
    // Two touches fell outside, but the refused one does not count as a dismissal.
    EXPECT_EQ(s.delegate->dismissed, 1);
    EXPECT_EQ(s.popover->view()->superview(), nullptr);
    EXPECT_EQ(s.log->back(), "content didDisappear");

    s.popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated({100, 100, 40, 30}, s.root->view(),
                                                                            SysPopoverArrowDirectionAny, false);
    s.popover->dismissPopoverAnimated(false);
    EXPECT_EQ(s.delegate->dismissed, 1) << "closing by code does not tell";
    EXPECT_FALSE(s.driver.tapAt({700, 900})) << "once closed the touch is the game's again";
}

TEST(SysPopoverController, ShowingItAgainWhileItFadesOutKeepsItUp) {
    Scene s;
    s.popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated({100, 100, 40, 30}, s.root->view(),
                                                                            SysPopoverArrowDirectionAny, false);
    s.popover->dismissPopoverAnimated(true);
    // The clock has not moved since the animated dismissal began, so the popover is still in the
    // window, fading out.
    s.popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated({100, 100, 40, 30}, s.root->view(),
                                                                            SysPopoverArrowDirectionAny, false);
    // Long enough for the earlier fade to have ended. If its ending were still in force, it would
    // take the view out of the window here.
    s.driver.advance(0.5);
    EXPECT_TRUE(s.popover->isPopoverVisible());
    EXPECT_EQ(s.popover->view()->window(), s.driver.window());
    EXPECT_TRUE(s.content->isAppearing());
}

TEST(SysPopoverController, APopoverLetGoWhileShownLeavesNothingBehind) {
    Scene s;
    s.popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated({100, 100, 40, 30}, s.root->view(),
                                                                            SysPopoverArrowDirectionAny, true);
    // Weak references watch the view and the controller without keeping them alive.
    WeakRef<SysView> frame = s.popover->view();
    WeakRef<SysViewController> popover = s.popover;
    // Drops the scene's reference while the presentation is still animating. The advance that
    // follows gives the animation time to finish and let go of what it holds.
    s.popover = nullptr;
    s.driver.advance(0.5);
    EXPECT_TRUE(popover.expired());
    EXPECT_TRUE(frame.expired());
    EXPECT_EQ(s.driver.window()->subviews().size(), 1u) << "only the root's view is left";
    EXPECT_FALSE(s.driver.tapAt({700, 900})) << "the cover went with it";
}

} // namespace
} // namespace ludora
