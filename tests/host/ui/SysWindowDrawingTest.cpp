/*
 * Renders small view trees and checks the resulting pixels, how often views were asked to draw,
 * and which part of the window was reported as changed. Views are added to a driver's window, the
 * driver renders or takes a snapshot, and colours are read at points chosen to tell right from
 * nearly right results. Drawing a view and putting its finished picture on the screen are separate
 * steps, so a view can move or stretch while its draw count stays the same. Pixel positions are
 * points times the driver's scale.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewAnimation.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using test::blue;
using test::green;
using test::none;
using test::red;

/// Fills its bounds with a colour, counting how often it is asked to.
class PaintView : public SysView {
public:
    PaintView(const DwRect& frame, DwColor color)
        : SysView(frame)
        , color(color) {}
    DwColor color;
    // Tells a real redraw from the reuse of an earlier picture, which looks the same in the
    // pixels.
    int draws = 0;
    // Ignores the rectangle it is given and fills the whole bounds, so one call is enough for a
    // complete picture.
    void drawRect(const DwRect&) override {
        draws++;
        auto context = DwContext::current();
        context->setFillColor(color);
        context->fillRect(bounds());
    }
};

Ref<SysColor> colour(const DwColor& c) {
    return SysColor::colorWithRGBA(c.red, c.green, c.blue, c.alpha);
}

/// A 4 × 4 point picture: green with a red top left quarter.
Ref<SysImage> checker() {
    // At scale 1 each point is one pixel, so the red quarter is exactly 2 by 2 pixels.
    auto context = DwContext::createBitmap({4, 4}, 1);
    context->setFillColor(green);
    context->fillRect({0, 0, 4, 4});
    context->setFillColor(red);
    context->fillRect({0, 0, 2, 2});
    return SysImage::imageWithDwImage(context->makeImage());
}

TEST(SysWindowDrawing, ASmallTreeIsClippedFadedAndPatterned) {
    // Scale 2 makes the 320 points of the handset's width 640 pixels, and is why every position
    // below is written as 2 times a point.
    SysUIDriver driver(SysUIDevice::handset, 2);
    auto clip = make<SysView>(DwRect{10, 10, 100, 100});
    clip->setBackgroundColor(colour(blue));
    clip->setClipsToBounds(true);
    // In the window this view would reach from 60 to 160, but its parent ends at 110. So (100,
    // 100) is red, and (115, 100) must stay empty.
    auto overhang = make<SysView>(DwRect{50, 50, 100, 100}); // half of it outside
    overhang->setBackgroundColor(colour(red));
    clip->addSubview(overhang);
    auto faded = make<SysView>(DwRect{150, 10, 100, 100});
    faded->setAlpha(0.5);
    auto over = make<SysView>(DwRect{0, 0, 100, 100});
    over->setBackgroundColor(colour(green));
    auto under = make<SysView>(DwRect{0, 0, 50, 100});
    under->setBackgroundColor(colour(red));
    faded->addSubview(under);
    faded->addSubview(over); // the group fades as one: no red shows through the green
    auto patterned = make<SysView>(DwRect{10, 150, 40, 40});
    patterned->setBackgroundColor(SysColor::colorWithPatternImage(checker()));
    for (auto& v : {clip, faded, patterned})
        driver.window()->addSubview(v);

    Ref<DwImage> image = driver.snapshot();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_PIXEL(image, 2 * 20, 2 * 20, blue);
    EXPECT_PIXEL(image, 2 * 100, 2 * 100, red);
    EXPECT_PIXEL(image, 2 * 115, 2 * 100, none) << "clipped";
    // Both subviews cover this point. Were each faded by itself, some of the red below would mix
    // into the green.
    EXPECT_PIXEL(image, 2 * 160, 2 * 20, green.withAlpha(0.5));
    // The pattern is 4 points wide and starts at x = 10: 11 is 1 point in and red, 13 is 3 points
    // in and green, and 15 is 5 points in, which is 1 point into the next copy and red again.
    EXPECT_PIXEL(image, 2 * 11, 2 * 151, red);
    EXPECT_PIXEL(image, 2 * 13, 2 * 151, green);
    EXPECT_PIXEL(image, 2 * 15, 2 * 151, red) << "the pattern repeats from the view's corner";
    EXPECT_PIXEL(image, 2 * 300, 2 * 400, none) << "the game shows through";
    driver.savePNG("ui-small-tree.png");
}

TEST(SysWindowDrawing, OnlyWhatAskedIsDrawnAndAtRestNothingIs) {
    SysUIDriver driver;
    int wakes = 0;
    driver.window()->setNeedsRenderHandler([&] { wakes++; });
    auto a = make<PaintView>(DwRect{0, 0, 50, 50}, red);
    auto b = make<PaintView>(DwRect{100, 100, 20, 20}, blue);
    driver.window()->addSubview(a);
    driver.window()->addSubview(b);
    EXPECT_TRUE(driver.render().changed);
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);

    EXPECT_FALSE(driver.window()->needsRender());
    // Adding the views has already called the handler, so the count starts afresh to show that an
    // idle window makes no call.
    wakes = 0;
    EXPECT_FALSE(driver.render().changed);
    driver.advance(5);
    EXPECT_EQ(wakes, 0);

    // The colour is a plain member, so changing it alone tells the view nothing; the redraw has to
    // be asked for.
    b->color = green;
    b->setNeedsDisplay();
    EXPECT_EQ(wakes, 1);
    b->setNeedsDisplay();
    EXPECT_EQ(wakes, 1) << "asked once until it has drawn";
    SysWindow::RenderResult result = driver.render();
    // The first view was not asked to draw and keeps its count, and the changed area is the second
    // view's frame alone.
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(result.changedRect, (DwRect{100, 100, 20, 20}));
    EXPECT_PIXEL(driver.window()->buffer()->makeImage(), 110, 110, green);

    // The view goes from x 100 to 120 over to 200 to 220. The changed area has to cover both
    // places, 100 to 220, or the old picture would be left behind at the first.
    b->setCenter({210, 110}); // moves without being drawn again
    result = driver.render();
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(result.changedRect, (DwRect{100, 100, 120, 20}));
    Ref<DwImage> image = driver.window()->buffer()->makeImage();
    EXPECT_PIXEL(image, 110, 110, none);
    EXPECT_PIXEL(image, 210, 110, green);
    EXPECT_PIXEL(image, 10, 10, red);
}

TEST(SysWindowDrawing, RedrawModeDrawsAgainOnResizeOtherwiseStretches) {
    SysUIDriver driver;
    auto view = make<PaintView>(DwRect{0, 0, 10, 10}, red);
    driver.window()->addSubview(view);
    driver.render();
    view->setFrame({0, 0, 40, 10});
    driver.render();
    // The count is still 1, so the red at x = 35, beyond the 10 points first drawn, comes from the
    // old picture.
    EXPECT_EQ(view->draws, 1);
    EXPECT_PIXEL(driver.window()->buffer()->makeImage(), 35, 5, red) << "stretched";
    view->setContentMode(SysViewContentMode::redraw);
    view->setFrame({0, 0, 60, 10});
    driver.render();
    EXPECT_EQ(view->draws, 2);
}

TEST(SysWindowDrawing, LayerContentsShadowAndDepth) {
    SysUIDriver driver;
    // Contents whose middle stretches: a red frame 1 point wide around green.
    auto frameContext = DwContext::createBitmap({3, 3}, 1);
    frameContext->setFillColor(red);
    frameContext->fillRect({0, 0, 3, 3});
    frameContext->setFillColor(green);
    frameContext->fillRect({1, 1, 1, 1});
    auto framed = make<SysView>(DwRect{10, 10, 30, 30});
    framed->layer().setContents(SysImage::imageWithDwImage(frameContext->makeImage()));
    // The centre is given in fractions of the picture: one third of 3 pixels is the single green
    // pixel. It stretches to 28 points, while the red edges stay 1 point wide. Were the whole
    // picture scaled, the edge would be 10 points wide and the check at x = 12 would find red.
    framed->layer().setContentsCenter({1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3});

    auto behind = make<SysView>(DwRect{100, 10, 40, 40});
    behind->setBackgroundColor(colour(blue));
    // The two views overlap at (120, 30). Depth decides there over the order of adding, so red is
    // expected on top.
    behind->layer().setZPosition(-1000);
    auto front = make<SysView>(DwRect{110, 20, 40, 40});
    front->setBackgroundColor(colour(red));
    auto shadowed = make<SysView>(DwRect{200, 10, 40, 40});
    shadowed->setBackgroundColor(colour(green));
    shadowed->layer().setShadowOpacity(1);
    // With no blur the shadow has a hard edge, and a single pixel can be compared exactly. Moved
    // by 6, it reaches to x = 246, so (243, 43) is in the shadow but outside the view.
    shadowed->layer().setShadowRadius(0);
    shadowed->layer().setShadowOffset({6, 6});
    // This view has no background, so its shadow comes from the path alone. The moved shadow would
    // also cover (220, 120), but inside the path it is left out.
    auto pathShadowed = make<SysView>(DwRect{200, 100, 40, 40});
    pathShadowed->layer().setShadowOpacity(1);
    pathShadowed->layer().setShadowRadius(0);
    pathShadowed->layer().setShadowOffset({0, 6});
    DwPath path;
    path.addRect({0, 0, 40, 40});
    pathShadowed->layer().setShadowPath(path);

    driver.window()->addSubview(framed);
    driver.window()->addSubview(front);
    driver.window()->addSubview(behind); // added last, drawn first
    driver.window()->addSubview(shadowed);
    driver.window()->addSubview(pathShadowed);
    Ref<DwImage> image = driver.snapshot();
    EXPECT_PIXEL(image, 10, 25, red);
    EXPECT_PIXEL(image, 25, 25, green) << "the centre stretches, the edges keep their width";
    EXPECT_PIXEL(image, 12, 25, green);
    EXPECT_PIXEL(image, 120, 30, red);
    EXPECT_PIXEL(image, 105, 15, blue);
    EXPECT_PIXEL(image, 243, 43, DwColor::black());
    EXPECT_PIXEL(image, 220, 30, green);
    EXPECT_PIXEL(image, 220, 143, DwColor::black()) << "the path casts a shadow";
    EXPECT_PIXEL(image, 220, 120, none) << "but is not drawn itself";
    driver.savePNG("ui-layers.png");
}

TEST(SysWindowDrawing, DrawRectMayLayOutAndRemoveItself) {
    SysUIDriver driver;
    // Changes the tree while the window is drawing it, so drawing has to cope with a view that
    // leaves in the middle of its own call.
    struct Odd : SysView {
        using SysView::SysView;
        void drawRect(const DwRect&) override {
            layoutIfNeeded();
            removeFromSuperview();
        }
    };
    // Once the inner block ends the test holds no strong reference, so an expired one after the
    // render shows that neither the tree nor the drawing kept the view.
    WeakRef<SysView> weak;
    {
        auto view = make<Odd>(DwRect{0, 0, 10, 10});
        driver.window()->addSubview(view);
        weak = view;
    }
    driver.render();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(driver.window()->subviews().empty());
}

TEST(SysWindowDrawing, ATranslucentViewAddedLaterIsDrawnAlsoInsideAGroup) {
    // A dimming view fades in over a screen that is already drawn; only its own area is damaged. When
    // its ancestors draw as a group too (translucent, or with a shadow of their own), each group's
    // picture must cover the same part of the screen, or the view is cut away.
    struct Case {
        const char* name;
        // A translucent holder fades the finished group: the grey stays 0.5 in each colour, and
        // only its alpha drops to 0.5.
        double holderAlpha;
        bool holderShadow;
        DwColor expected; // black at half strength over the holder's white
    };
    const Case cases[] = {
        {"in the window", 1, false, DwColor::rgba(0.5, 0.5, 0.5)},
        {"in a translucent holder", 0.5, false, DwColor::rgba(0.5, 0.5, 0.5, 0.5)},
        {"in a holder with a shadow", 1, true, DwColor::rgba(0.5, 0.5, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysUIDriver driver(SysUIDevice::handset, 2);
        auto holder = make<SysView>(DwRect{20, 40, 280, 400});
        holder->setBackgroundColor(colour(DwColor::white()));
        holder->setAlpha(c.holderAlpha);
        if (c.holderShadow) {
            holder->layer().setShadowOpacity(1);
            holder->layer().setShadowRadius(3);
            holder->layer().setShadowOffset({0, 2});
        }
        auto inner = make<SysView>(DwRect{10, 10, 260, 380}); // a plain level between them
        holder->addSubview(inner);
        driver.window()->addSubview(holder);
        // The holder must be on the screen before the dimming view exists; otherwise everything
        // would be drawn at once and the small damaged area would not be tested.
        driver.render();

        auto dimming = make<SysView>(DwRect{60, 150, 150, 200});
        dimming->setBackgroundColor(SysColor::blackColor());
        dimming->setAlpha(0);
        inner->addSubview(dimming);
        SysViewAnimationOptions options;
        options.duration = 0.25;
        SysView::animateWithOptions(options, [dimming] { dimming->setAlpha(0.5); });
        // The first step stops partway through the 0.25 fade and the second goes past its end, so
        // the buffer is updated over several drawings and finishes at alpha 0.5.
        driver.advance(0.1);
        driver.advance(0.3);

        Ref<DwImage> image = driver.window()->buffer()->makeImage();
        // The dimming view spans (90, 200) to (240, 400) on the screen: its corners and its middle.
        for (DwPoint p : {DwPoint{91, 201}, DwPoint{239, 399}, DwPoint{165, 300}})
            EXPECT_PIXEL(image, int(2 * p.x), int(2 * p.y), c.expected) << p.x << ", " << p.y;
        // At x = 80 this point is inside the holder but left of the dimming view, which starts at
        // 90, so the white must be unchanged.
        EXPECT_PIXEL(image, 2 * 80, 2 * 300, DwColor::white().withAlpha(c.holderAlpha)) << "beside it";
        if (c.holderShadow)
            driver.savePNG("ui-dimming-in-shadowed-holder.png");
    }
}

} // namespace
} // namespace ludora
