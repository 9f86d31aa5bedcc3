// How screens lay out on each device, scale and orientation, with pictures to look at in the
// build folder.

#include "LoggingViewController.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysPopoverController.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using testing::makeController;
using testing::makeLog;

// One way to run a screen. The name marks failure messages and becomes part of the picture's file
// name, so two setups with the same name would overwrite each other's pictures.
struct Device {
    SysUIDevice device;
    double scale;
    SysInterfaceOrientation orientation;
    const char* name;
};

// The tests go through these four in turn. Both devices appear at both scales, and only the second
// is a handset on its side, the one case where the bar is lower.
const Device setups[] = {
    {SysUIDevice::handset, 1, SysInterfaceOrientation::portrait, "handset"},
    {SysUIDevice::handset, 2, SysInterfaceOrientation::landscapeLeft, "handset-landscape@2x"},
    {SysUIDevice::tablet, 1, SysInterfaceOrientation::landscapeRight, "tablet-landscape"},
    {SysUIDevice::tablet, 2, SysInterfaceOrientation::portrait, "tablet@2x"},
};

// The title given here is what the bar shows later, as the middle title or as the back button of
// the screen above it. The log is a fresh one that nobody reads.
Ref<SysViewController> screen(const std::string& title, const Ref<SysColor>& colour) {
    auto c = makeController(title, makeLog());
    c->setTitle(title);
    c->view()->setBackgroundColor(colour);
    return c;
}

std::string picture(const std::string& name) {
    return std::string(LUDORA_BUILD_BINARY_DIR) + "/ui-" + name + ".png";
}

TEST(SysControllerLayout, APushedScreenSitsBelowItsBarWithBackAndRightButtons) {
    for (const Device& s : setups) {
        SysUIDriver driver(s.device, s.scale);
        auto root = screen("Leaderboards", SysColor::colorWithRGBA(0.85, 0.87, 0.9, 1));
        auto nav = make<SysNavigationController>(root);
        driver.window()->setRootViewController(nav);
        // Turned with a duration of 0, so the window already has its new bounds when the next
        // screen is pushed. A refused turn ends the test, as the sizes below would mean nothing.
        ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(s.orientation, 0)) << s.name;
        auto today = screen("Today", SysColor::whiteColor());
        today->navigationItem()->setRightBarButtonItem(make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, nullptr));
        nav->pushViewControllerAnimated(today, true);
        // The push is animated. Half a second on the driver's clock lets it finish, so the frames
        // are read at rest.
        driver.advance(0.5);

        DwSize window = driver.window()->bounds().size;
        // A tablet on its side keeps the 44 point bar; a handset on its side gets 32.
        double barHeight =
            s.device == SysUIDevice::handset && s.orientation != SysInterfaceOrientation::portrait ? 32 : 44;
        Ref<SysNavigationBar> bar = nav->navigationBar();
        EXPECT_EQ(bar->frame(), (DwRect{0, 0, window.width, barHeight})) << s.name;
        // The origin stays at 0,0 because a frame is given in the parent view's coordinates. The
        // bar shows in the height: a window 480 high with a 44 point bar leaves 436.
        EXPECT_EQ(today->view()->frame(), (DwRect{0, 0, window.width, window.height - barHeight})) << s.name;
        ASSERT_TRUE(bar->backButton()) << s.name;
        EXPECT_EQ(bar->backButton()->titleForState(SysControlStateNormal), "Leaderboards");
        DwRect back = bar->backButton()->frame(), cancel = bar->rightView()->frame(), title = bar->titleView()->frame();
        // Back and Cancel each keep 5 points from their end of the bar, whatever the window's
        // width.
        EXPECT_EQ(back.minX(), 5) << s.name;
        EXPECT_EQ(cancel.maxX(), window.width - 5) << s.name;
        // Back, title and Cancel may touch but not overlap, which a narrow window puts to the
        // test.
        EXPECT_LE(back.maxX(), title.minX()) << s.name;
        EXPECT_LE(title.maxX(), cancel.minX()) << s.name;
        // At most 36 points in the 44 point bar and 24 in the 32 point one.
        EXPECT_LE(back.height(), barHeight - 8) << s.name;
        EXPECT_TRUE(driver.find("Today")) << "the title shows";
        EXPECT_TRUE(driver.savePNG(picture(std::string("navigation-") + s.name))) << s.name;

        driver.tap(bar->backButton());
        driver.advance(0.5);
        // Read after the pop's animation has had its time, like the push above.
        EXPECT_EQ(nav->topViewController(), root) << s.name;
    }
}

TEST(SysControllerLayout, AFormSheetAndAPopoverKeepToTheScreen) {
    for (const Device& s : setups) {
        SysUIDriver driver(s.device, s.scale);
        auto root = screen("Game", SysColor::colorWithRGBA(0.2, 0.5, 0.3, 1));
        driver.window()->setRootViewController(root);
        ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(s.orientation, 0)) << s.name;
        driver.advance(0.1);
        // Taken after the turn, so its width and height are those of the turned window.
        DwRect area = driver.window()->bounds();

        auto popover = make<SysPopoverController>(screen("Choices", SysColor::whiteColor()));
        popover->setPopoverContentSizeAnimated({240, 160}, false);
        // The source is 40 wide, centred across the window and 60 points from its top. With any
        // arrow direction permitted, the popover is expected below it, with its arrow pointing up.
        popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
            {area.midX() - 20, 60, 40, 30}, root->view(), SysPopoverArrowDirectionAny, false);
        DwRect f = popover->view()->frame();
        EXPECT_EQ(popover->popoverArrowDirection(), SysPopoverArrowDirectionUp) << s.name;
        EXPECT_GE(f.minX(), area.minX() + 10) << s.name;
        EXPECT_LE(f.maxX(), area.maxX() - 10) << s.name;
        // The frame is checked on handsets too, but a picture is kept for tablets only.
        if (s.device == SysUIDevice::tablet) {
            EXPECT_TRUE(driver.savePNG(picture(std::string("popover-") + s.name))) << s.name;
        }
        // Put away before the same root presents the sheet, so the sheet's picture shows no
        // popover.
        popover->dismissPopoverAnimated(false);

        auto sheetBody = screen("Friends", SysColor::whiteColor());
        auto sheet = make<SysNavigationController>(sheetBody);
        sheet->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        root->presentViewControllerAnimatedCompletion(sheet, true);
        driver.advance(0.5);
        // With no view named, the rectangle comes out in the window's coordinates and can be
        // compared with the window's bounds.
        DwRect onScreen = sheet->view()->convertRectToView(sheet->view()->bounds(), nullptr);
        // A tablet shows the form sheet at its own size in the middle of the window. On a handset
        // the same style fills the whole window.
        if (s.device == SysUIDevice::tablet) {
            EXPECT_EQ(onScreen.size, (DwSize{420, 518})) << s.name;
            EXPECT_EQ(onScreen.midX(), area.midX()) << s.name;
            EXPECT_EQ(onScreen.midY(), area.midY()) << s.name;
            EXPECT_FALSE(root->view()->isHidden()) << "the game's screen stays in sight around the sheet";
            EXPECT_TRUE(driver.savePNG(picture(std::string("form-sheet-") + s.name))) << s.name;
        } else {
            EXPECT_EQ(onScreen, area) << s.name;
        }
        root->dismissViewControllerAnimatedCompletion(false);
    }
}

} // namespace
} // namespace ludora
