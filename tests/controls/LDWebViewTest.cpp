// The look's web view: the theme's ground tiled behind it in its superview, scrolling with the page
// and turning with the bounds; and a real page drawn over it (web-view-over-tiles.png in the build
// folder; skipped where no browser is installed).

#include "host/web/LoopbackPages.h"

#include "ludora/controls/LDWebView.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

// Columns are added up one by one, so the count does not assume that they are equally long.
std::size_t tileCount(const LDBackgroundTiles& tiles) {
    std::size_t count = 0;
    for (const auto& column : tiles)
        count += column.size();
    return count;
}

TEST(LDWebView, TheGroundLiesBehindThePageInTheSuperviewAndScrollsWithIt) {
    SysUIDriver driver;
    auto screen = make<SysView>(DwRect{0, 0, 320, 480});
    auto web = make<LDWebView>(DwRect{0, 0, 320, 480});
    // The tiles belong to the superview, so a web view that has not been added to one has no place
    // to put them.
    EXPECT_TRUE(web->backgroundTiles().empty()) << "nowhere to lay tiles yet";

    screen->addSubview(web);
    Ref<SysImage> portrait = LDUITheme::sharedTheme()->backgroundImageForOrientation(1);
    ASSERT_TRUE(portrait);
    EXPECT_EQ(web->backgroundImage(), portrait);
    const LDBackgroundTiles& tiles = web->backgroundTiles();
    ASSERT_FALSE(tiles.empty());
    DwSize tile = portrait->size();
    // Keeps hold of the view itself, so that the checks after scrolling can tell a moved tile from
    // a new one at the same index.
    Ref<SysImageView> first = tiles[0][0];
    EXPECT_EQ(first->superview(), screen) << "the tiles are the superview's, behind the page";
    // Two spare rows lie above the top of the page, so the ground has something to show when the
    // page is pulled down.
    EXPECT_EQ(first->frame().origin, (DwPoint{0, -2 * tile.height}));
    // A square as large as the screen's long side, so that turning needs no new tiles.
    EXPECT_GE(tiles.size() * tile.width, 480);
    double bottom = tiles[0].back()->frame().maxY();
    EXPECT_GE(bottom, 480);
    // The scroll callback is called directly with the new offset, so this test needs neither a
    // browser nor a loaded page. With tiles 100 high, an offset of 30 would take the first one
    // from -200 to -230.
    web->scrollViewDidScroll({0, 30});
    EXPECT_EQ(web->contentOffset(), (DwPoint{0, 30}));
    EXPECT_EQ(tiles[0][0], first) << "the same tiles move";
    EXPECT_EQ(first->frame().origin.y, -2 * tile.height - 30) << "the ground moves up with the page";
    EXPECT_GE(tiles[0].back()->frame().maxY(), 480) << "and still reaches the bottom";
    // Counted after the first scroll, so the comparison below is about scrolling back and not
    // about the way there.
    std::size_t count = tileCount(tiles);
    web->scrollViewDidScroll({0, 0});
    EXPECT_EQ(first->frame().origin.y, -2 * tile.height);
    EXPECT_EQ(tileCount(tiles), count) << "scrolling back makes no new tiles";

    // Turned, the bounds are wider than high and the landscape ground is laid.
    web->setFrame({0, 0, 480, 320});
    Ref<SysImage> landscape = LDUITheme::sharedTheme()->backgroundImageForOrientation(4);
    EXPECT_EQ(web->backgroundImage(), landscape);
    // Looks at a tile as well as at the view's own answer: the new ground must have reached the
    // views that are drawn, not just the property.
    EXPECT_EQ(web->backgroundTiles()[0][0]->image(), landscape);
}

TEST(LDWebView, MovedToAnotherSuperviewItTakesItsGroundAlong) {
    SysUIDriver driver;
    auto before = make<SysView>(DwRect{0, 0, 320, 480});
    auto after = make<SysView>(DwRect{0, 0, 320, 480});
    auto web = make<LDWebView>(DwRect{0, 0, 320, 480});
    before->addSubview(web);
    ASSERT_FALSE(web->backgroundTiles().empty());
    // Added to the new superview without being removed from the old one first, so the move itself
    // has to take the tiles out of the old superview.
    after->addSubview(web);
    ASSERT_EQ(before->subviews().size(), 0u) << "no tiles left behind";
    ASSERT_FALSE(web->backgroundTiles().empty());
    EXPECT_EQ(web->backgroundTiles()[0][0]->superview(), after);
    // The tiles are siblings of the web view and would not leave the superview along with it. Both
    // the list and the superview must therefore end up empty.
    web->removeFromSuperview();
    EXPECT_TRUE(web->backgroundTiles().empty());
    EXPECT_EQ(after->subviews().size(), 0u);
}

TEST(LDWebViewPage, APageIsDrawnOverTheGround) {
    if (!SysWebBrowser::executable())
        GTEST_SKIP() << "no browser installed (the chromium package)";
    // Declared before the driver and the web view, so it is destroyed after them and the server
    // outlasts whatever may still be loading from it.
    test::LoopbackPages pages;
    // The body is transparent so that the tiles can show through. The card starts 20 points in
    // from the top and left, and the tall empty block makes the page longer than the view.
    pages.page("/card", {200, R"(<html><body style="margin:0;background:transparent;font:16px sans-serif">
        <div style="margin:20px;padding:16px;border-radius:8px;background:rgba(255,255,255,0.85);color:#333">
        <b>Your account</b><p>The page is drawn over the felt; the felt shows around it.</p></div>
        <div style="height:900px"></div></body></html>)"});
    SysUIDriver driver;
    auto web = make<LDWebView>(DwRect{0, 0, 320, 480});
    driver.window()->addSubview(web);
    web->loadRequest(make<SysMutableURLRequest>(pages.url("/card")));
    // The picture is null until a first one has been drawn, and the width check holds out for one
    // that is as wide as the view.
    auto drawn = [&] {
        return web->pagePicture() && web->pagePicture()->size().width == 320;
    };
    // Runs the main queue while it waits, since work queued there could not proceed if the test
    // simply slept. It gives up after 20 seconds.
    ASSERT_TRUE(SysMainQueue::runUntil(drawn, std::chrono::seconds(20)));
    driver.render();
    auto shot = driver.snapshot();
    ASSERT_TRUE(shot);
    // The first point lies inside the card, the second far below it, where the page paints
    // nothing.
    DwColor card = shot->pixelAt(160, 50), felt = shot->pixelAt(160, 400);
    // The channels add up to at most 3. White at 0.85 over black already gives 3 * 0.85 = 2.55, so
    // the card passes 2.1 whatever the ground's colour is, while the limit of 2.0 below rules out
    // a page painted white over the ground.
    EXPECT_GT(card.red + card.green + card.blue, 2.1) << "the white card";
    EXPECT_GT(felt.alpha, 0.99) << "the ground is under the clear page";
    EXPECT_LT(felt.red + felt.green + felt.blue, 2.0);
    driver.savePNG(LUDORA_BUILD_BINARY_DIR "/web-view-over-tiles.png");
    web->removeFromSuperview();
}

} // namespace
