/*
 * Draws theme brushes into small bitmaps and compares single pixels with the expected colour.
 * There are two routes: drawn() hands a brush a canvas and an input directly, while
 * LDImageBrush::renderedImageWithImageBrush() takes a picture and gets the result's size and scale
 * from the brush. The fixture sets scale 1 and the phone idiom before a test body runs, so
 * coordinates read as pixels unless a picture brings its own scale. Many of the checked pixels lie
 * in pairs on both sides of an edge, so that a shift by one pixel fails.
 */
#include "host/draw/DwTestSupport.h"
#include "look/LookTestSupport.h"

#include "ludora/look/brushes/LDAchievementIconBrush.h"
#include "ludora/look/brushes/LDAchievementProgressBrush.h"
#include "ludora/look/brushes/LDBrushList.h"
#include "ludora/look/brushes/LDConditionBrush.h"
#include "ludora/look/brushes/LDGameListIconBrush.h"
#include "ludora/look/brushes/LDGameRatingBrush.h"
#include "ludora/look/brushes/LDKeyValueReading.h"
#include "ludora/look/brushes/LDPhotoBrush.h"
#include "ludora/look/brushes/LDRotatedGameIconBrush.h"
#include "ludora/look/images/LDImageContext.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

/// Fills the rectangle with one colour.
class FillBrush : public LDThemeBrush {
public:
    DwColor color = red;
    Ref<LDBrush> copy() const override { return copyAs<FillBrush>(); }
    // The input is ignored, so the colour seen tells which brush a composing brush picked.
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue&) const override {
        context.setFillColor(color);
        context.fillRect(rect);
    }
};

Ref<FillBrush> fill(DwColor color) {
    auto brush = make<FillBrush>();
    brush->color = color;
    return brush;
}

/// What `brush` draws for `input` into a 20 × 20 canvas.
Ref<DwImage> drawn(const LDBrush& brush, const SysValue& input = {}, DwSize size = {20, 20}) {
    auto context = canvas(size.width, size.height);
    // The rectangle covers the whole canvas from the origin, so pixel positions in the checks
    // equal positions in the brush's rectangle.
    brush.drawInRectWithContextInput({0, 0, size.width, size.height}, *context, input);
    return context->makeImage();
}

/// An achievement as the progress brush reads it.
class Progress : public SysObject, public LDKeyValueReading {
public:
    explicit Progress(double percent)
        : percent(percent) {}
    std::optional<SysValue> valueForKey(std::string_view key) const override {
        if (key == "percentComplete")
            return SysValue(percent);
        return std::nullopt;
    }
    double percent;
};

class LDBrushTest : public testing::Test {
protected:
    ScreenAs screen{1, SysUserInterfaceIdiom::phone};
};

TEST_F(LDBrushTest, TheRootBrushDrawsNothingAtScaleOne) {
    auto root = make<LDBrush>();
    for (const SysValue& input : {SysValue(), SysValue(3.0), SysValue(solidImage(5, 5, red))}) {
        EXPECT_EQ(root->scaleForInput(input), 1.0);
        EXPECT_EQ(root->sizeForInput(input), DwSize{});
    }
    EXPECT_PIXEL(drawn(*root), 10, 10, none);
}

TEST_F(LDBrushTest, ConditionAndListBrushesComposeOthers) {
    auto condition = make<LDConditionBrush>();
    // The isNumber() test comes first, so doubleValue() is not asked of an empty value or a
    // picture. With 2.0 the yes brush draws green, with 0.5 the no brush draws blue.
    condition->setPredicate([](const SysValue& input) { return input.isNumber() && input.doubleValue() > 1; });
    condition->setYesBrush(fill(green));
    condition->setNoBrush(fill(blue));
    EXPECT_PIXEL(drawn(*condition, 2.0), 10, 10, green);
    EXPECT_PIXEL(drawn(*condition, 0.5), 10, 10, blue);
    condition->setNoBrush(nullptr);
    EXPECT_PIXEL(drawn(*condition, 0.5), 10, 10, none);

    auto copy = std::dynamic_pointer_cast<LDConditionBrush>(condition->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, condition);
    // The copy is a new object but shares its two sub-brushes: these checks compare references,
    // not looks. A change to a shared sub-brush shows in both.
    EXPECT_EQ(copy->yesBrush(), condition->yesBrush());
    EXPECT_EQ(copy->noBrush(), condition->noBrush());
    EXPECT_TRUE(copy->predicate()(SysValue(5.0)));
    EXPECT_EQ(copy->sizeForInput(2.0), DwSize{});

    auto list = make<LDBrushList>();
    list->setBrushList({fill(red), fill(blue)});
    // The list draws in order, so the last brush covers the one before it.
    EXPECT_PIXEL(drawn(*list), 10, 10, blue);
}

TEST_F(LDBrushTest, ImageBrushRendersItsInputIntoTheGivenContext) {
    auto brush = make<LDImageBrush>();
    auto picture = solidImage(57, 57, green, 2);
    EXPECT_EQ(brush->sizeForInput(picture), (DwSize{57, 57}));
    EXPECT_EQ(brush->scaleForInput(picture), 2);
    EXPECT_EQ(brush->sizeForInput(4.0), DwSize{});
    EXPECT_EQ(brush->scaleForInput(SysValue()), 1.0);

    // Nothing sets a current context here: the picture must still be drawn.
    ASSERT_FALSE(DwContext::current());
    auto rendered = LDImageBrush::renderedImageWithImageBrush(picture, brush);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->size(), (DwSize{57, 57}));
    EXPECT_EQ(rendered->scale(), 2);
    // 57 points at scale 2 are 114 pixels, so (60, 60) exists only if the scale was kept; at scale
    // 1 the bitmap would end at 56.
    EXPECT_PIXEL(rendered->dwImage(), 60, 60, green);
    EXPECT_FALSE(LDImageBrush::renderedImageWithImageBrush(picture, make<LDBrush>())) << "zero size, no picture";
}

TEST_F(LDBrushTest, RotatedBrushNamesItsTilt) {
    auto brush = make<LDRotatedGameIconBrush>();
    // The suffix spells a minus sign as "Neg", keeps four decimals at most and drops trailing
    // zeros: -0.13962... becomes Neg0.1396. Image sources put this identifier into file names, so
    // changing the format changes which stored files are found.
    struct Case {
        double rotation;
        const char* identifier;
    } cases[] = {{-0.5, "LDRotatedGameIconBrush-Neg0.5"},
                 {0.25, "LDRotatedGameIconBrush-0.25"},
                 {0, "LDRotatedGameIconBrush-0"},
                 {-0.13962633907794952, "LDRotatedGameIconBrush-Neg0.1396"}};
    for (const auto& c : cases) {
        brush->setInputRotation(c.rotation);
        EXPECT_EQ(brush->renderedImageIdentifier(), c.identifier);
    }
    auto detail = make<LDRotatedGameDetailIconBrush>();
    // No rotation was set on this brush, so the suffix comes from its built-in tilt.
    EXPECT_EQ(detail->renderedImageIdentifier(), "LDRotatedGameDetailIconBrush-Neg0.1396");
    detail->setHorizontalFlip(true);
    auto copy = std::dynamic_pointer_cast<LDRotatedGameDetailIconBrush>(detail->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->inputRect(), detail->inputRect());
    EXPECT_EQ(copy->inputRotation(), detail->inputRotation());
    EXPECT_TRUE(copy->horizontalFlip());
    EXPECT_EQ(copy->maskImage(), detail->maskImage());
}

TEST_F(LDBrushTest, RotatedBrushCentresTheIconOnePointHigh) {
    auto brush = make<LDRotatedGameIconBrush>();
    brush->setMaskImage(solidImage(100, 100, DwColor::white()));
    auto image = LDImageBrush::renderedImageWithImageBrush(solidImage(72, 72, red), brush)->dwImage();
    // A 72-pixel icon in a 100-pixel mask leaves (100 - 72) / 2 = 14 at each side, giving columns
    // 14 to 85. Rows run from 13 to 84, one higher than centred.
    EXPECT_PIXEL(image, 14, 13, red);
    EXPECT_PIXEL(image, 85, 84, red);
    EXPECT_PIXEL(image, 14, 12, none);
    EXPECT_PIXEL(image, 14, 85, none);
    EXPECT_PIXEL(image, 13, 50, none);
}

TEST_F(LDBrushTest, AFlippedFrameMirrorsTheTiltButNotTheIcon) {
    // A mask over the left of the frame and a turned icon; an icon that reads the same mirrored.
    auto mask = make<LDImageContext>(DwSize{100, 100}, 1, false);
    mask->dwContext()->setFillColor(DwColor::white());
    // The right 30 columns stay clear, so a mirrored frame can be told from an unmirrored one.
    mask->dwContext()->fillRect({0, 0, 70, 100});
    auto brush = make<LDRotatedGameIconBrush>();
    brush->setMaskImage(mask->image());
    brush->setInputRotation(0.3);
    brush->setInputRect({-6, 4, 60, 60});
    auto symmetric = make<LDImageContext>(DwSize{60, 60}, 1, false);
    symmetric->dwContext()->setFillColor(red);
    symmetric->dwContext()->fillRect({0, 0, 60, 30});
    symmetric->dwContext()->setFillColor(blue);
    symmetric->dwContext()->fillRect({0, 30, 60, 30});
    auto plain = LDImageBrush::renderedImageWithImageBrush(symmetric->image(), brush)->dwImage();
    brush->setHorizontalFlip(true);
    auto flipped = LDImageBrush::renderedImageWithImageBrush(symmetric->image(), brush)->dwImage();
    // A coarse grid compares column x with its mirror 99 - x, for example 3 with 96. The tolerance
    // of 0.05 allows for small differences in blending along tilted edges.
    for (int y = 5; y < 100; y += 7)
        for (int x = 3; x < 100; x += 7)
            EXPECT_TRUE(near(plain->pixelAt(x, y), flipped->pixelAt(99 - x, y), 0.05)) << x << ", " << y;

    // The icon's own picture is not mirrored: its left column stays on the left.
    auto oriented = SysImage::imageWithDwImage(orientedImage());
    // The flip is still on. With the tilt gone, the 40-pixel icon centred in the 100-pixel frame
    // covers 30 to 69 both ways, so (32, 50) is near its left edge and (50, 32) near its top.
    brush->setInputRotation(0);
    brush->setInputRect({0, 0, 40, 40});
    auto upright = LDImageBrush::renderedImageWithImageBrush(oriented, brush)->dwImage();
    EXPECT_PIXEL(upright, 32, 50, green);
    EXPECT_PIXEL(upright, 20, 50, none) << "the mask is mirrored to the right";
    EXPECT_PIXEL(upright, 50, 32, red);
}

TEST_F(LDBrushTest, ListIconSitsAtTheTopCentreAndFallsBackToASilhouette) {
    auto brush = make<LDGameListIconBrush>();
    brush->setMaskImage(solidImage(60, 60, DwColor::white()));
    brush->setShadowImage(solidImage(60, 60, blue));
    auto icon = LDImageBrush::renderedImageWithImageBrush(solidImage(10, 10, red), brush)->dwImage();
    // On the phone the 10-pixel picture is enlarged to 42: (60 - 42) / 2 = 9 gives columns 9 to
    // 50, and rows 0 to 41 touch the top. Just outside it the shadow image shows.
    EXPECT_PIXEL(icon, 9, 0, red);
    EXPECT_PIXEL(icon, 50, 41, red);
    EXPECT_PIXEL(icon, 8, 0, blue);
    EXPECT_PIXEL(icon, 30, 42, blue);

    auto silhouette = drawn(*brush, SysValue(), {60, 60});
    // Without an input a quarter-opaque black is drawn; the blue shadow image, though still set,
    // does not show at this pixel.
    EXPECT_PIXEL(silhouette, 30, 50, DwColor::grey(0, 0.25));

    ScreenAs tablet(1, SysUserInterfaceIdiom::pad);
    // The same brush now lays out differently, so the idiom is not fixed when the brush is made.
    // The icon is 72 pixels here: columns 14 to 85 and rows 1 to 72.
    brush->setMaskImage(solidImage(100, 100, DwColor::white()));
    brush->setShadowImage(nullptr);
    auto large = LDImageBrush::renderedImageWithImageBrush(solidImage(10, 10, red), brush)->dwImage();
    EXPECT_PIXEL(large, 14, 1, red);
    EXPECT_PIXEL(large, 14, 0, none);
    EXPECT_PIXEL(large, 85, 72, red);
    EXPECT_PIXEL(large, 85, 73, none);
}

TEST_F(LDBrushTest, ProgressPieGrowsCounterClockwiseFromTwelve) {
    auto brush = make<LDAchievementProgressBrush>();
    brush->setProgressTrack(solidImage(52, 52, DwColor::grey(0.5)));
    brush->setProgressBar(solidImage(52, 52, red));
    // The first four flags name the quadrants in the order they fill: at 25 % just the top left is
    // red, at 75 % just the top right is not. The slivers are two pixels near the top, at columns
    // 26 and 20: the right one is red in the 0 % case alone, the left one from 25 % on.
    struct Case {
        double percent;
        bool topLeft, bottomLeft, bottomRight, topRight, sliverRight, sliverLeft;
    } cases[] = {
        {0, false, false, false, false, true, false}, {25, true, false, false, false, false, true},
        {50, true, true, false, false, false, true},  {75, true, true, true, false, false, true},
        {100, true, true, true, true, false, true},
    };
    // Green has to be low as well, since the grey track at 0.5 also carries red.
    auto shows = [](const Ref<DwImage>& image, int x, int y) {
        DwColor c = image->pixelAt(x, y);
        return c.red > 0.9 && c.green < 0.1;
    };
    for (const auto& c : cases) {
        auto pie = drawn(*brush, SysValue(make<Progress>(c.percent)), {52, 52});
        EXPECT_EQ(shows(pie, 13, 13), c.topLeft) << c.percent;
        EXPECT_EQ(shows(pie, 13, 39), c.bottomLeft) << c.percent;
        EXPECT_EQ(shows(pie, 39, 39), c.bottomRight) << c.percent;
        EXPECT_EQ(shows(pie, 39, 13), c.topRight) << c.percent;
        EXPECT_EQ(shows(pie, 26, 1), c.sliverRight) << c.percent;
        EXPECT_EQ(shows(pie, 20, 1), c.sliverLeft) << c.percent;
        EXPECT_NEAR(pie->pixelAt(39, 13).green, c.topRight ? 0 : 0.5, 0.05) << "the track shows elsewhere";
    }
    EXPECT_FALSE(shows(drawn(*brush, SysValue(), {52, 52}), 13, 13)) << "no input is 0 %";
}

TEST_F(LDBrushTest, AchievementIconInsetsCountFromTheBottomAsSeen) {
    auto brush = make<LDAchievementIconBrush>();
    brush->setMaskImage(solidImage(52, 52, DwColor::white()));
    brush->setBackgroundImage(solidImage(52, 52, blue));
    brush->setMaskInsets({8, 5, 4, 5});
    auto token = LDImageBrush::renderedImageWithImageBrush(solidImage(10, 10, red), brush)->dwImage();
    // The first inset, 8, applies at the bottom and the third, 4, at the top, which leaves rows 4
    // to 43 of 52. Across, 52 - 5 - 5 leaves columns 5 to 46.
    EXPECT_PIXEL(token, 5, 4, red);
    EXPECT_PIXEL(token, 46, 43, red);
    EXPECT_PIXEL(token, 4, 4, blue);
    EXPECT_PIXEL(token, 5, 3, blue);
    EXPECT_PIXEL(token, 47, 43, blue);
    EXPECT_PIXEL(token, 46, 44, blue);
    auto empty = drawn(*brush, SysValue(), {52, 52});
    EXPECT_PIXEL(empty, 20, 20, blue) << "no picture: the token alone";
}

TEST_F(LDBrushTest, PhotoBrushFramesAndTurnsOnlyThePhoto) {
    auto brush = make<LDPhotoBrush>();
    auto frame = make<LDImageContext>(DwSize{50, 50}, 1, false);
    frame->dwContext()->setFillColor(blue);
    frame->dwContext()->fillRect({0, 0, 50, 4});
    brush->setOverlayImage(frame->image());
    brush->setEdgeInsets({10, 6, 4, 8});
    brush->setContentRect({0, 0, 0, 30});
    // The size comes from the overlay, so it is known without a photo.
    EXPECT_EQ(brush->sizeForInput(SysValue()), (DwSize{50, 50}));
    auto photo = LDImageBrush::renderedImageWithImageBrush(solidImage(10, 10, red), brush)->dwImage();
    EXPECT_PIXEL(photo, 6, 4, red) << "a content rectangle without width lays out in the whole rectangle";
    // Here too the first inset counts from the bottom: 50 - 4 - 10 leaves rows 4 to 39. The
    // second, 6, is at the left and the fourth, 8, at the right, leaving columns 6 to 41.
    EXPECT_PIXEL(photo, 41, 39, red);
    EXPECT_PIXEL(photo, 5, 20, none);
    EXPECT_PIXEL(photo, 20, 40, none);
    EXPECT_PIXEL(photo, 20, 2, blue);

    brush->setRotation(-0.10471975803375244);
    auto turned = LDImageBrush::renderedImageWithImageBrush(solidImage(10, 10, red), brush)->dwImage();
    EXPECT_PIXEL(turned, 2, 2, blue) << "the frame stays upright";
    EXPECT_PIXEL(turned, 47, 2, blue);
    // Six degrees clockwise as seen: the photo's top left corner moves right, its bottom left moves left.
    EXPECT_PIXEL(photo, 6, 6, red);
    // The upright photo starts at column 6, so losing (6, 6) and gaining (5, 34) proves the
    // direction of the turn, not just that something moved.
    EXPECT_PIXEL(turned, 6, 6, none);
    EXPECT_PIXEL(photo, 5, 34, none);
    EXPECT_PIXEL(turned, 5, 34, red);
}

TEST_F(LDBrushTest, RatingFillsWholePointsOfFilledStarsThenEmptyOnes) {
    auto brush = make<LDGameRatingBrush>();
    brush->setForegroundImage(solidImage(80, 16, red));
    brush->setBackgroundImage(solidImage(80, 16, blue));
    // 80 pixels for a rating of 5 make 16 per point: 2.5 × 16 = 40 filled columns, the last being
    // 39. Text counts as a rating of 0.
    struct Case {
        SysValue input;
        int lastFilled; ///< -1: none
    } cases[] = {{2.5, 39}, {0.0, -1}, {5.0, 79}, {SysValue("three"), -1}};
    for (const auto& c : cases) {
        auto stars = drawn(*brush, c.input, {200, 20});
        if (c.lastFilled >= 0) {
            EXPECT_PIXEL(stars, c.lastFilled, 8, red);
        }
        if (c.lastFilled < 79) {
            EXPECT_PIXEL(stars, c.lastFilled + 1, 8, blue);
        }
        // The stars keep their own 80 × 16 pixels at the top left and are not stretched to the 200
        // × 20 rectangle.
        EXPECT_PIXEL(stars, 100, 8, none);
        EXPECT_PIXEL(stars, 10, 17, none);
    }
}

} // namespace
