// Notification banners: one at a time in the order asked, each slid in, down for its time and slid
// out before its handler runs; a shared window that takes no touch and lives while banners do; the
// layout of the texts and the width for each orientation and device. Writes banner-*.png to the
// build folder.

#include "ludora/screens/banners/LDNotificationBanner.h"
#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysInputEvent.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDNotificationBanners.h"
#include "ludora/screens/banners/LDNotificationBannerView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

using namespace ludora;

namespace {

// Gives the banners in the order of the window's subviews, which the tests index as the order of
// asking. Without a banner window the result is empty. The references are strong, so a caller that
// holds the result also holds the banners.
std::vector<Ref<LDNotificationBannerView>> bannersInWindow() {
    std::vector<Ref<LDNotificationBannerView>> found;
    if (Ref<SysWindow> window = LDNotificationBannerView::bannerWindow())
        for (const Ref<SysView>& view : window->subviews())
            if (auto banner = std::dynamic_pointer_cast<LDNotificationBannerView>(view))
                found.push_back(banner);
    return found;
}

/// Lets every banner run its course and the pause after the last one pass, so that the next test
/// starts with none.
void runOut(SysUIDriver& driver) {
    // Stops as soon as the window is gone, and after 200 steps of 0.1, about 20 seconds, in any
    // case, so that a banner that stays cannot hang the run.
    for (int i = 0; i < 200 && LDNotificationBannerView::bannerWindow(); ++i)
        driver.advance(0.1);
    // Six steps make 0.6 seconds, just over the 0.5 that separates one banner from the next.
    for (int i = 0; i < 6; ++i)
        driver.advance(0.1);
}

double secondsSince(SysClock::TimePoint start) {
    return std::chrono::duration<double>(SysClock::now() - start).count();
}

/// An area of the game under the banners that counts the touches it gets.
class GameArea : public SysView {
public:
    using SysView::SysView;
    int touches = 0;
    void touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { ++touches; }
};

// Follows three queued banners from the first slide to the last handler, and checks on the way
// that a tap on the visible one lands in the game view below.
TEST(LDNotificationBanner, ThreeBannersComeOneAfterAnotherInOrderWhileTouchesReachTheGame) {
    SysUIDriver driver;
    auto game = make<GameArea>(DwRect{0, 0, 320, 100});
    driver.window()->addSubview(game);

    // Taken once, before any banner is asked for, so the time noted for a banner includes its wait
    // behind the earlier ones.
    SysClock::TimePoint start = SysClock::now();
    std::vector<std::pair<std::string, double>> ended;
    // Each handler copies its name, because it runs long after the loop variable has gone; the
    // list is captured by reference and outlives the wait below.
    for (std::string name : {"first", "second", "third"})
        LDNotificationBanner::showBannerWithTitleMessageCompletionHandler(name, "a message", [&ended, name, start] {
            ended.push_back({name, secondsSince(start)});
        });
    auto banners = bannersInWindow();
    ASSERT_EQ(banners.size(), 3u) << "each banner waits in the window";
    // A banner is 60 high, so a centre at -30 puts its lower edge exactly on the window's top
    // edge.
    for (const auto& banner : banners)
        EXPECT_EQ(banner->center().y, -30) << "out of sight above the top edge";

    // One short step is enough for the first turn to begin. The centre already reads 40, where the
    // slide ends, although the slide itself takes 0.3 seconds.
    driver.advance(0.05);
    EXPECT_EQ(banners[0]->center().y, 40) << "the first slides in";
    EXPECT_EQ(banners[1]->center().y, -30);
    // With the step above this comes to 1.05 seconds: the first banner is fully in and stays down
    // until about 2.3, so the tap below meets it at rest.
    for (int i = 0; i < 20; ++i) // small steps, so that each timer fires on time
        driver.advance(0.05);
    EXPECT_EQ(banners[1]->center().y, -30) << "the second waits for its turn";

    // The banner takes no touch: a tap under it reaches the game.
    Ref<SysWindow> window = LDNotificationBannerView::bannerWindow();
    // The point is the middle of the visible banner and also inside the game area, which is 100
    // high. False means that nothing in the banner window took the touch.
    EXPECT_FALSE(window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {160, 40})));
    driver.tapAt({160, 40});
    EXPECT_EQ(game->touches, 1);
    banners.clear();

    // The last handler is due at 8.8 seconds; the limit of 20 ends the loop when one does not
    // come.
    while (ended.size() < 3 && secondsSince(start) < 20)
        driver.advance(0.05);
    ASSERT_EQ(ended.size(), 3u);
    // 0.3 in, 2.0 down, 0.3 out, then 0.5 before the next one starts.
    const std::pair<std::string, double> expected[] = {{"first", 2.6}, {"second", 5.7}, {"third", 8.8}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ended[i].first, expected[i].first);
        // Timers are noticed in steps of 0.05, so an end may be seen late; 0.11 leaves room for
        // two such steps. The second time, for example, is 2.6 + 0.5 + 2.6 = 5.7.
        EXPECT_NEAR(ended[i].second, expected[i].second, 0.11) << ended[i].first;
    }
    // One more step after the last handler gives the window time to go.
    driver.advance(0.1);
    EXPECT_FALSE(LDNotificationBannerView::bannerWindow()) << "the window goes with the last banner";

    LDNotificationBanner::showBannerWithTitleMessageCompletionHandler("again", std::nullopt, nullptr);
    EXPECT_TRUE(LDNotificationBannerView::bannerWindow()) << "and the next banner makes a new one";
    runOut(driver);
}

// Makes the views directly instead of asking for banners, so that frames can be checked without
// waiting for a turn; each view is therefore taken out by hand at the end of its round.
TEST(LDNotificationBanner, TheTextsShareTheAreaBesideTheIconOrOneTakesItAll) {
    SysUIDriver driver;
    struct Case {
        std::optional<std::string> title, message;
    };
    const Case cases[] = {
        {"Achievement", "You found the key"}, {"Welcome back, Ann", std::nullopt}, {std::nullopt, "Only a message"}};
    for (const Case& c : cases) {
        auto banner = make<LDNotificationBannerView>(c.title, c.message);
        // Frames are only worth reading after a layout pass, so one is forced here.
        banner->layoutIfNeeded();
        EXPECT_EQ(banner->bounds().size, (DwSize{300, 60}));
        EXPECT_EQ(banner->backgroundView()->frame(), banner->bounds());
        // The content area is 272 by 34 at (14, 6). The text loses the icon's width and gap on
        // both sides, which keeps it centred in the banner: an icon 30 wide would give x = 48 and
        // width 204, with its middle at 150 of 300.
        DwRect icon = banner->imageView()->frame();
        EXPECT_EQ(icon.origin.x, 14);
        // The middle of the content area is 6 + 34 / 2 = 23; half a point is allowed for rounding.
        EXPECT_NEAR(icon.midY(), 23, 0.5) << "centred in the content area";
        // The text area: the content area less the icon and its gap on both sides.
        DwRect area{14 + icon.size.width + 4, 6, 272 - 2 * (icon.size.width + 4), 34};
        if (c.title && c.message) {
            DwRect title = banner->titleLabel()->frame(), message = banner->messageLabel()->frame();
            EXPECT_EQ(title.origin.x, area.origin.x);
            EXPECT_EQ(title.size.width, area.size.width);
            EXPECT_EQ(message.origin.y, title.maxY()) << "the message right under the title";
            // The two labels are centred as one block, rounded down to a whole point. Heights
            // adding up to 31 would leave 3, so the title would start 1 below the area's top, at y
            // = 7.
            double both = title.size.height + message.size.height;
            EXPECT_EQ(title.origin.y, area.origin.y + std::floor((area.size.height - both) / 2));
            EXPECT_EQ(banner->titleLabel()->text(), c.title);
            EXPECT_EQ(banner->messageLabel()->text(), c.message);
        } else if (c.title) {
            EXPECT_EQ(banner->titleLabel()->frame(), area);
            EXPECT_EQ(banner->titleLabel()->text(), c.title);
        } else {
            EXPECT_EQ(banner->messageLabel()->frame(), area);
            EXPECT_EQ(banner->messageLabel()->text(), c.message);
        }
        if (c.title && c.message) {
            // A text that goes leaves no old words behind.
            banner->setMessage(std::nullopt);
            // Nothing but the setter has told the view of the change, so this pass moves the title
            // only if setMessage itself asked for a new layout.
            banner->layoutIfNeeded();
            EXPECT_EQ(banner->messageLabel()->text(), std::nullopt);
            EXPECT_EQ(banner->titleLabel()->frame(), area);
        }
        banner->removeFromSuperview();
    }
    // The window is looked for after the main queue has run, which lets work posted by the
    // removals finish first.
    driver.runMainQueue();
    EXPECT_FALSE(LDNotificationBannerView::bannerWindow());
}

TEST(LDNotificationBanner, WidthsFollowTheOrientationOnAHandsetAndAreWideOnATablet) {
    using O = SysInterfaceOrientation;
    {
        // The width call takes no device, so the answer depends on the driver that is alive. The
        // inner scope ends this one before the tablet's is made.
        SysUIDriver handset;
        EXPECT_EQ(LDNotificationBannerView::widthForOrientation(O::portrait), 300);
        EXPECT_EQ(LDNotificationBannerView::widthForOrientation(O::portraitUpsideDown), 300);
        EXPECT_EQ(LDNotificationBannerView::widthForOrientation(O::landscapeLeft), 460);
        EXPECT_EQ(LDNotificationBannerView::widthForOrientation(O::landscapeRight), 460);
    }
    SysUIDriver tablet(SysUIDevice::tablet);
    for (O o : {O::portrait, O::portraitUpsideDown, O::landscapeLeft, O::landscapeRight})
        EXPECT_EQ(LDNotificationBannerView::widthForOrientation(o), 460);
}

TEST(LDNotificationBanner, TurningWhileBannersWaitTurnsTheSharedWindowAndKeepsThemHidden) {
    SysUIDriver driver;
    LDNotificationBanner::showBannerWithTitleMessageCompletionHandler("one", std::nullopt, nullptr);
    LDNotificationBanner::showBannerWithTitleMessageCompletionHandler("two", std::nullopt, nullptr);
    // A duration of 0 completes the turn within the call. No time has been advanced since the
    // banners were asked for, so both are still waiting above the edge.
    ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0));
    Ref<SysWindow> window = LDNotificationBannerView::bannerWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->transform(), driver.window()->transform()) << "it turns with the game";
    EXPECT_EQ(window->bounds().size, (DwSize{480, 320}));
    // The banners were made for portrait, 300 wide, and must be resized in place: 460 wide,
    // centred at 480 / 2 = 240, and still at -30, because a turn must not bring a waiting banner
    // into view.
    for (const auto& banner : bannersInWindow()) {
        EXPECT_EQ(banner->bounds().size, (DwSize{460, 60}));
        EXPECT_EQ(banner->center(), (DwPoint{240, -30}));
    }
    runOut(driver);
}

TEST(LDNotificationBanner, TheLibrarysOwnBannersComeThroughTheRegisteredCall) {
    SysUIDriver driver;
    LDNotificationBanners::showBanner("before", std::nullopt);
    EXPECT_TRUE(bannersInWindow().empty()) << "nothing is shown before the screens register";
    // From here the players' side reaches the screens through the registered call; the request
    // made before it is dropped, not kept for later, as the count of one below shows.
    LDNotificationBanner::install();
    LDNotificationBanners::showBanner("Welcome back, Ann", "Sandbox");
    auto banners = bannersInWindow();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->title(), "Welcome back, Ann");
    EXPECT_EQ(banners[0]->message(), "Sandbox");
    // Clears the registration, which outlives the test; the first check above depends on finding
    // none.
    LDNotificationBanners::setCurrent({});
    runOut(driver);
}

TEST(LDNotificationBannerDeathTest, QuittingWithABannerWaitingExitsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // After 0.5 seconds one banner is down and two wait with their handlers pending. std::exit
    // destroys static objects but not the local driver, so teardown has to cope with banners still
    // queued; a crash there would not give exit code 0.
    EXPECT_EXIT(
        {
            SysUIDriver driver;
            for (int i = 0; i < 3; ++i)
                LDNotificationBanner::showBannerWithTitleMessageCompletionHandler("waiting", std::nullopt, nullptr);
            driver.advance(0.5);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

/// The game's picture with the banner window over it, as a game draws them.
Ref<DwImage> screenWithBanners(SysUIDriver& driver) {
    driver.render();
    Ref<SysWindow> banners = LDNotificationBannerView::bannerWindow();
    // Null tells the caller that there is no banner window or that the game has not been drawn.
    if (!banners || !driver.window()->buffer())
        return nullptr;
    banners->render();
    Ref<DwImage> game = driver.window()->buffer()->makeImage();
    // The bitmap is measured in the game's pixels at scale 1, so both pictures are laid over each
    // other at the same size.
    auto context = DwContext::createBitmap({double(game->pixelWidth()), double(game->pixelHeight())}, 1);
    context->drawImage(game, {0, 0, double(game->pixelWidth()), double(game->pixelHeight())});
    if (banners->buffer())
        context->drawImage(banners->buffer()->makeImage(),
                           {0, 0, double(game->pixelWidth()), double(game->pixelHeight())});
    return context->makeImage();
}

TEST(LDNotificationBannerPictures, HandsetAndTabletInBothOrientations) {
    struct Shot {
        const char* name;
        SysUIDevice device;
        SysInterfaceOrientation orientation;
    };
    const Shot shots[] = {
        {"banner-handset-portrait", SysUIDevice::handset, SysInterfaceOrientation::portrait},
        {"banner-handset-landscape", SysUIDevice::handset, SysInterfaceOrientation::landscapeRight},
        {"banner-tablet-portrait", SysUIDevice::tablet, SysInterfaceOrientation::portrait},
        {"banner-tablet-landscape", SysUIDevice::tablet, SysInterfaceOrientation::landscapeRight},
    };
    for (const Shot& shot : shots) {
        // A new driver for each shot sets the device, which decides the banner's width.
        SysUIDriver driver(shot.device);
        auto ground = make<SysView>(driver.window()->bounds());
        ground->setBackgroundColor(SysColor::colorWithRGBA(0.15, 0.35, 0.2, 1));
        driver.window()->addSubview(ground);
        if (shot.orientation != SysInterfaceOrientation::portrait) {
            ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(shot.orientation, 0));
            // The turn changes the window's bounds, so the ground, sized for portrait, is fitted
            // again to fill the picture.
            ground->setFrame(driver.window()->bounds());
        }
        LDNotificationBanner::showBannerWithTitleMessageCompletionHandler("Achievement earned",
                                                                          "You opened the old chest", nullptr);
        driver.advance(0.05); // its turn comes
        // Half a second is past the slide of 0.3 and well within the 2.0 that the banner stays
        // down, so the picture shows it at rest.
        driver.advance(0.5);  // slid in
        auto picture = screenWithBanners(driver);
        ASSERT_TRUE(picture) << shot.name;
        std::ofstream(std::string(LUDORA_BUILD_BINARY_DIR "/") + shot.name + ".png", std::ios::binary)
            << picture->pngData();
        // The banner has to finish while this driver still lives, so that the next shot starts
        // without it.
        runOut(driver);
    }
}

} // namespace
