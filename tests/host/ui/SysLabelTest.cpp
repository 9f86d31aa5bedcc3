/*
 * Checks how a label measures and draws its text, and along with it the font metrics, the string
 * measuring functions and the image view. The measuring tests need no window: they ask for sizes
 * and compare them with multiples of the font's line height, with some tolerance. The drawing
 * tests add a label to the window of a SysUIDriver, take a snapshot and count or classify its
 * pixels. Texts, box sizes and thresholds depend on one another, so changing one of them means
 * checking the numbers around it.
 */
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Has to be wider than 300 points on one line at size 14, and to need more than three lines at a
// width of 150; the tests below count on both.
const char* const longText =
    "A label that says rather more than one line of a narrow screen can hold, and then some more";

/// Counts how often its setters are called, to see that the defaults do not go through them.
class CountingLabel : public SysLabel {
public:
    // A virtual call made inside a base class constructor does not reach this override, so the
    // count only sees calls made after the SysLabel part has been built.
    int linesSet = 0;
    void setNumberOfLines(int lines) override {
        ++linesSet;
        SysLabel::setNumberOfLines(lines);
    }
};

/// The fraction of pixels in a column range of the picture with any ink.
int inkedColumns(const Ref<DwImage>& image, int x0, int x1, int y0, int y1) {
    // Counts whole columns, so the result runs from 0 to x1 - x0; x1 and y1 themselves are outside
    // the range.
    int inked = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (image->pixelAt(x, y).alpha > 0.3) {
                // One pixel with enough alpha settles the column, and leaving the inner loop keeps
                // a tall stroke from being counted once per row.
                ++inked;
                break;
            }
    return inked;
}

TEST(SysLabel, Defaults) {
    auto label = make<CountingLabel>();
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->linesSet, 0) << "the default is not set through the virtual setter";
    EXPECT_EQ(label->lineBreakMode(), TyLineBreakMode::truncateTail);
    EXPECT_EQ(label->textAlignment(), SysTextAlignment::left);
    EXPECT_EQ(label->shadowOffset(), (DwSize{0, -1}));
    EXPECT_DOUBLE_EQ(label->font()->pointSize(), 17);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    EXPECT_FALSE(label->backgroundColor()) << "no background of its own";
}

TEST(SysLabel, FittingSizeByLineCount) {
    auto label = make<SysLabel>();
    label->setFont(SysFont::systemFontOfSize(14));
    label->setText(std::string(longText));
    double lineHeight = label->font()->lineHeight();
    // The offered height of 0 is not taken as a limit either: the answer is still about one line
    // high.
    DwSize one = label->sizeThatFits({100, 0});
    EXPECT_GT(one.width, 300) << "one line takes the whole text, whatever the width offered";
    EXPECT_NEAR(one.height, lineHeight, 1);

    struct Case {
        int lines;
        int expectLines; // 0: more than three
    };
    const Case cases[] = {{0, 0}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        // The same label goes through all the cases, so each case must set its own limit and not
        // rely on the default of 1.
        label->setNumberOfLines(c.lines);
        DwSize size = label->sizeThatFits({150, 0});
        EXPECT_LE(size.width, 150) << c.lines;
        // Turns the height back into a number of lines. Rounding absorbs small differences: with a
        // line height of 17, a measured 35 is 2.06 lines and counts as 2.
        int shown = int(std::round(size.height / lineHeight));
        if (c.expectLines)
            EXPECT_EQ(shown, c.expectLines) << c.lines;
        else
            EXPECT_GT(shown, 3) << "0 is no limit";
    }
    // Without text there is no line at all, so the height is 0 as well, although the limit of
    // three lines from the last case is still set.
    label->setText(std::nullopt);
    EXPECT_EQ(label->sizeThatFits({150, 0}), (DwSize{0, 0}));
}

TEST(SysLabel, TextRectWithinALineLimitAndTheBounds) {
    auto label = make<SysLabel>();
    label->setFont(SysFont::systemFontOfSize(14));
    label->setText(std::string(longText));
    label->setNumberOfLines(0);
    double lineHeight = label->font()->lineHeight();
    // The label's own limit is 0 here, so the two lines come from the argument alone. The origin
    // other than zero shows that the answer lies in the coordinates of the bounds and starts at
    // their corner, even with 500 points of height to spare.
    DwRect two = label->textRectForBoundsLimitedToNumberOfLines({5, 6, 150, 500}, 2);
    EXPECT_EQ(two.origin, (DwPoint{5, 6}));
    EXPECT_LE(two.width(), 150);
    EXPECT_NEAR(two.height(), 2 * lineHeight, 1.5);
    // Room for one and a half lines gives one: a line that would only partly fit is left out, even
    // though neither the label nor the argument sets a limit.
    DwRect low = label->textRectForBoundsLimitedToNumberOfLines({0, 0, 150, lineHeight * 1.5}, 0);
    EXPECT_NEAR(low.height(), lineHeight, 1) << "the bounds' height limits the lines";
}

TEST(SysLabel, SeveralLinesCutTheLastAtItsTail) {
    SysUIDriver driver;
    auto label = make<SysLabel>(DwRect{0, 0, 150, 60});
    label->setFont(SysFont::systemFontOfSize(14));
    label->setNumberOfLines(2);
    label->setText(std::string(longText));
    driver.window()->addSubview(label);
    // The label sits at the window's origin, and the checks read one pixel as one point, so label
    // coordinates can be used directly in the picture.
    Ref<DwImage> shot = driver.snapshot();
    double lineHeight = label->font()->lineHeight();
    // The block of lines is centred vertically in the 60 points of the label. With a line height
    // of 17 that is (60 - 34) / 2 = 13, so the first line takes rows 13 to 30 and the second 30 to
    // 47.
    double top = std::round((60 - 2 * lineHeight) / 2);
    // Both lines have ink: the first is wrapped, not cut, and the second is there.
    EXPECT_GT(inkedColumns(shot, 0, 150, int(top), int(top + lineHeight)), 60);
    EXPECT_GT(inkedColumns(shot, 0, 150, int(top + lineHeight), int(top + 2 * lineHeight)), 60);
    // Starting two rows further down leaves slack for rounding and for soft glyph edges of the
    // second line.
    EXPECT_EQ(inkedColumns(shot, 0, 150, int(top + 2 * lineHeight) + 2, 60), 0) << "no third line";
}

TEST(SysLabel, ShrinksToFitDownToTheMinimum) {
    auto label = make<SysLabel>();
    label->setFont(SysFont::systemFontOfSize(20));
    label->setText(std::string("Leaderboards and achievements"));
    // Measured before shrinking is switched on, so this is the full width at size 20; the widths
    // of the cases are derived from it.
    double natural = label->sizeThatFits({0, 0}).width;
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(10);
    struct Case {
        double width;
        bool fits;
    };
    // The first width needs no shrinking. At 0.7 of the natural width a size of roughly 14 is
    // enough, which is above the minimum. At 0.3 it would take about 6, so the size stops at 10
    // and the text has to be cut.
    const Case cases[] = {{natural + 10, true}, {natural * 0.7, true}, {natural * 0.3, false}};
    for (const Case& c : cases) {
        DwRect r = label->textRectForBoundsLimitedToNumberOfLines({0, 0, c.width, 40}, 1);
        EXPECT_LE(r.width(), c.width + 0.001) << c.width;
        double actual = 0;
        // The rectangle does not tell which font size was reached, so the string function is asked
        // with the same font, minimum and width, and answers through actual.
        SysStringSizeWithFontMinFontSize(label->text(), label->font(), 10, &actual, c.width,
                                         TyLineBreakMode::truncateTail);
        if (c.fits)
            EXPECT_GT(actual, 10) << c.width;
        else
            EXPECT_DOUBLE_EQ(actual, 10) << "never below the minimum";
        EXPECT_NEAR(r.height(), label->font()->lineHeight(), 0.01) << "the line keeps its full height";
    }
}

TEST(SysLabel, DrawsInItsColourWithShadowCentredAndAligned) {
    SysUIDriver driver;
    auto label = make<SysLabel>(DwRect{0, 0, 200, 40});
    label->setFont(SysFont::boldSystemFontOfSize(16));
    // Six narrow letters stay well within the right 80 points, which is what lets the check for an
    // empty left side reach as far as column 120.
    label->setText(std::string("IIIIII"));
    label->setTextColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    label->setShadowColor(SysColor::colorWithRGBA(0, 0, 1, 1));
    // A positive height moves the shadow down. Three points are enough for blue to show out from
    // under the red letters, which are drawn over it.
    label->setShadowOffset({0, 3});
    label->setTextAlignment(SysTextAlignment::right);
    driver.window()->addSubview(label);
    Ref<DwImage> shot = driver.snapshot();
    EXPECT_EQ(inkedColumns(shot, 0, 120, 0, 40), 0) << "right-aligned: nothing on the left";
    EXPECT_GT(inkedColumns(shot, 150, 200, 0, 40), 5);
    bool red = false, blue = false;
    for (int x = 140; x < 200; ++x)
        for (int y = 0; y < 40; ++y) {
            DwColor c = shot->pixelAt(x, y);
            // Only nearly pure, nearly opaque pixels count, so a blend of red and blue at a glyph
            // edge passes for neither.
            red |= c.red > 0.9 && c.blue < 0.1 && c.alpha > 0.9;
            blue |= c.blue > 0.9 && c.red < 0.1 && c.alpha > 0.9;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue) << "the shadow shows below";

    label->setHighlightedTextColor(SysColor::colorWithRGBA(0, 1, 0, 1));
    label->setHighlighted(true);
    // The earlier picture does not change with the label, so a new one is taken after
    // highlighting.
    shot = driver.snapshot();
    bool green = false;
    for (int x = 140; x < 200; ++x)
        for (int y = 0; y < 40; ++y)
            green |= shot->pixelAt(x, y).green > 0.9 && shot->pixelAt(x, y).alpha > 0.9;
    EXPECT_TRUE(green) << "highlighted colour";
}

TEST(SysLabel, APatternColourShowsThroughTheText) {
    SysUIDriver driver;
    // The tile is filled completely with one colour, so the result does not depend on where the
    // pattern starts relative to the text.
    Ref<DwContext> tile = DwContext::createBitmap({4, 4}, 1);
    tile->setFillColor(DwColor{0, 1, 0, 1});
    tile->fillRect({0, 0, 4, 4});
    auto label = make<SysLabel>(DwRect{0, 0, 200, 40});
    label->setFont(SysFont::boldSystemFontOfSize(20));
    label->setText(std::string("WWWW"));
    label->setTextColor(SysColor::colorWithPatternImage(SysImage::imageWithDwImage(tile->makeImage())));
    driver.window()->addSubview(label);
    Ref<DwImage> shot = driver.snapshot();
    int green = 0, clear = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 40; ++y) {
            DwColor c = shot->pixelAt(x, y);
            // Each comparison adds 1 or 0. Pixels at soft edges meet neither condition, so the two
            // counts need not add up to the whole area.
            green += c.alpha > 0.9 && c.green > 0.9 && c.red < 0.1;
            clear += c.alpha == 0;
        }
    EXPECT_GT(green, 50);
    // The label covers 200 * 40 = 8000 pixels, so more than half must have stayed untouched.
    EXPECT_GT(clear, 4000) << "only the glyphs, not the whole rectangle";
}

TEST(SysFontMetrics, CapHeightAndTheOthersAreSane) {
    Ref<SysFont> font = SysFont::systemFontOfSize(20);
    EXPECT_GT(font->capHeight(), 10);
    EXPECT_LT(font->capHeight(), font->ascender());
    EXPECT_LT(font->descender(), 0);
    EXPECT_GE(font->leading(), 0);
    // The descender is negative, so subtracting it adds to the height: 18, -5 and 1 would give 18
    // + 5 + 1 = 24.
    EXPECT_NEAR(font->lineHeight(), font->ascender() - font->descender() + font->leading(), 1e-9);
    Ref<SysFont> half = font->fontWithSize(10.5);
    EXPECT_DOUBLE_EQ(half->pointSize(), 10.5);
    EXPECT_EQ(half->familyName(), font->familyName());
    // The cap height scales with the point size; the wide tolerance allows for metrics rounded at
    // each size.
    EXPECT_NEAR(half->capHeight(), font->capHeight() * 10.5 / 20, 1.5);
    EXPECT_NE(SysFont::boldSystemFontOfSize(20)->fontName(), font->fontName());
}

TEST(SysTextMeasure, OneLineWidthsAndWrappedHeights) {
    Ref<SysFont> font = SysFont::systemFontOfSize(15);
    std::string text = "Friends of the player";
    struct Case {
        double width;
        double expectAtMost;
    };
    // A width of zero or less must give a width of at most zero, not the natural width of the
    // text.
    const Case cases[] = {{60, 60}, {0, 0}, {-25, 0}};
    for (const Case& c : cases) {
        DwSize size = SysStringSizeWithFontForWidth(text, font, c.width, TyLineBreakMode::truncateTail);
        EXPECT_LE(size.width, c.expectAtMost) << c.width;
    }
    double natural = SysStringSizeWithFont(text, font).width;
    EXPECT_DOUBLE_EQ(SysStringSizeWithFont("\u200E" + text, font).width, natural) << "the mark has no width";
    // The extra 5 points let the break fall at a space near the middle. At exactly half the width
    // the longer part might not fit, and a third line would follow.
    double wrapped = SysStringSizeWithFontConstrainedToSize(text, font, {natural / 2 + 5, 1000}).height;
    EXPECT_NEAR(wrapped, 2 * font->lineHeight(), 2);
}

TEST(SysImageView, SizedToItsPictureAndHighlighted) {
    Ref<DwContext> a = DwContext::createBitmap({30, 20}, 2);
    Ref<DwContext> b = DwContext::createBitmap({8, 8}, 1);
    auto first = SysImage::imageWithDwImage(a->makeImage()), second = SysImage::imageWithDwImage(b->makeImage());
    auto view = make<SysImageView>(first);
    // The frame takes the picture's size in points, so the scale of 2 does not change the 30 by
    // 20.
    EXPECT_EQ(view->frame(), (DwRect{0, 0, 30, 20}));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->layer().contents(), first);
    view->setHighlightedImage(second);
    view->setHighlighted(true);
    EXPECT_EQ(view->layer().contents(), second);
    EXPECT_EQ(view->sizeThatFits({}), (DwSize{8, 8}));
    view->setImage(nullptr);
    // The highlighted picture is still set, but once highlighting is off it must not stand in for
    // the missing normal one.
    view->setHighlighted(false);
    EXPECT_FALSE(view->layer().contents());
}

} // namespace
} // namespace ludora
