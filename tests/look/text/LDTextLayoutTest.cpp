/*
 * Checks the two line layouts, one placing lines by font metrics and one by the ink of their
 * glyphs. Both are used alike: text, limits and frame are set first, then the lines, origins or
 * suggested size are read. Line origins count upwards from the bottom of the frame, so heights
 * from the top are found by subtraction. The suggested size comes with the range of text it
 * covers, and both are zero when there are no lines.
 */
#include "look/text/LDTextTestSupport.h"

#include "ludora/look/text/LDTextImageLayout.h"
#include "ludora/look/text/LDTypographicLayout.h"

#include <limits>

using namespace ludora;
using namespace ludora::test;

namespace {

// The lines are 16, 27 and 5 characters long with their newlines, 48 in all.
const std::string threeLines = "First line here\nSecond line that is longer\nThird";

} // namespace

TEST(LDTextLayout, NoLimitFramesAreClamped) {
    const double largestFloat = double(std::numeric_limits<float>::max());
    // A width or height of zero or less means no limit and becomes the largest value allowed; a
    // height above 1e7 is cut to 1e7. The origin passes through unchanged.
    EXPECT_EQ(LDClampedTextFrame({5, 6, 0, 0}), DwRect(5, 6, largestFloat, 1e7));
    EXPECT_EQ(LDClampedTextFrame({0, 0, -3, 2e7}), DwRect(0, 0, largestFloat, 1e7));
    EXPECT_EQ(LDClampedTextFrame({0, 0, 40, 30}), DwRect(0, 0, 40, 30));

    LDTypographicLayout layout;
    layout.setAttributedString(styledText("wide open"));
    layout.setFrame({0, 0, 0, 0});
    EXPECT_EQ(layout.frame(), DwRect(0, 0, largestFloat, 1e7));
    EXPECT_EQ(layout.lines().size(), 1u) << "no width limit";
}

TEST(LDTypographicLayout, CountsOnlyTheLimitedLines) {
    // Returns the layout with the size, so its lines can still be examined after the call. A limit
    // of 0 counts all lines.
    auto measure = [](std::uint32_t limit, TyRange* range) {
        auto layout = make<LDTypographicLayout>();
        layout->setAttributedString(styledText(threeLines));
        layout->setNumberOfLines(limit);
        layout->setFrame({0, 0, 400, 300});
        DwSize size = layout->suggestFrameSizeFitsRange(range);
        return std::make_pair(size, layout);
    };
    TyRange all, two;
    auto [whole, layout] = measure(0, &all);
    auto [limited, unused] = measure(2, &two);
    const auto& lines = layout->lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(all, (TyRange{0, 48}));
    // With two lines the range ends after the second newline, at 16 + 27 = 43.
    EXPECT_EQ(two, (TyRange{0, lines[0]->stringRange().length + lines[1]->stringRange().length}));
    EXPECT_FLOAT_EQ(float(limited.width), float(std::max(lines[0]->width(), lines[1]->width())));
    const auto& origins = layout->lineOrigins();
    // The second baseline lies 300 - y below the top, and the descent reaches on to the bottom of
    // its glyphs. A baseline at 260 with a descent of 4 would give a height of 44.
    EXPECT_NEAR(limited.height, 300 - origins[1].y + lines[1]->descent(), 0.01) << "to the bottom of line 2";
    EXPECT_GT(whole.height, limited.height);
}

TEST(LDTypographicLayout, LaterSettersKeepWhatWasComputed) {
    auto layout = make<LDTypographicLayout>();
    layout->setAttributedString(styledText(threeLines));
    layout->setFrame({0, 0, 400, 300});
    // Reading the origins fixes the layout. They are copied here so that the comparison below has
    // a value of its own.
    std::vector<DwPoint> origins = layout->lineOrigins();
    layout->setFrame({0, 0, 50, 20});
    layout->setAttributedString(styledText("other"));
    // A new layout of the later text would have one line, so three lines show that the first
    // result was kept.
    EXPECT_EQ(layout->lines().size(), 3u);
    EXPECT_EQ(layout->lineOrigins(), origins);
    EXPECT_EQ(layout->frame(), DwRect(0, 0, 50, 20)) << "the value is stored all the same";
}

TEST(LDTypographicLayout, NoLinesLogsUnlessTheTextIsEmpty) {
    TextLogCapture log;
    auto tiny = make<LDTypographicLayout>();
    tiny->setAttributedString(styledText("Name"));
    tiny->setFrame({0, 0, 100, 3});
    // The range starts with a value that cannot be the answer, so the check proves that it is
    // written even when no line fits.
    TyRange range{9, 9};
    EXPECT_EQ(tiny->suggestFrameSizeFitsRange(&range), (DwSize{0, 0}));
    EXPECT_EQ(range, (TyRange{0, 0}));
    // A frame 3 points high has no room for a line. The message names both the text and the
    // frame's size, so the caller at fault can be found.
    EXPECT_TRUE(log.contains("no lines found -- text won't render at all (Name) -- either the view constraints are "
                             "too small ({100, 3}) or there's a bug"));
    // Cleared so that the last check sees only what the empty text logs.
    log.lines.clear();
    auto empty = make<LDTypographicLayout>();
    empty->setAttributedString(styledText(""));
    empty->setFrame({0, 0, 100, 100});
    EXPECT_EQ(empty->suggestFrameSizeFitsRange(&range), (DwSize{0, 0}));
    EXPECT_TRUE(log.lines.empty());
}

TEST(LDTextImageLayout, KeepsTheLinesWhoseInkFits) {
    auto text = styledText("Tall\nSecond", 30);
    auto probe = make<LDTextImageLayout>();
    probe->setAttributedString(text);
    probe->setFrame({0, 0, 400, 1000});
    ASSERT_EQ(probe->lines().size(), 2u);
    // The ink height depends on the font at hand, so it is measured in a roomy frame instead of
    // being written down as a number.
    DwRect ink = probe->lines()[0]->imageBounds();

    auto layout = make<LDTextImageLayout>();
    layout->setAttributedString(text);
    // Five points beyond the first line's ink are too few for the second line at 30 points.
    layout->setFrame({0, 0, 400, std::ceil(ink.size.height) + 5});
    EXPECT_EQ(layout->lines().size(), 1u);
    TyRange range;
    DwSize size = layout->suggestFrameSizeFitsRange(&range);
    EXPECT_FLOAT_EQ(float(size.height), std::ceil(float(ink.size.height))) << "no leading after the last line";
    // The width is the larger of ink and advance width, rounded up, since either can exceed the
    // other.
    EXPECT_FLOAT_EQ(float(size.width), std::ceil(std::max(float(ink.size.width), float(layout->lines()[0]->width()))));
    // The range takes in the newline: four letters and one more.
    EXPECT_EQ(range, (TyRange{0, 5}));
}

TEST(LDTextImageLayout, LinesAreTheLeadingApartInkToInk) {
    for (float leading : {0.0f, 6.0f}) {
        SCOPED_TRACE(leading);
        auto layout = make<LDTextImageLayout>();
        layout->setAttributedString(styledText("Ab\nCd", 20));
        // A leading of 0 stands for the default of 2, so the first pass expects a gap of 2 and the
        // second one of 6.
        layout->setLeading(leading);
        layout->setFrame({0, 0, 300, 300});
        ASSERT_EQ(layout->lines().size(), 2u);
        const auto& lines = layout->lines();
        const auto& origins = layout->lineOrigins();
        // Ink bounds are relative to the baseline, so adding the origin places them in the frame.
        // With the first ink ending at 270 and the second reaching up to 264, the gap is 6.
        double bottomOfFirst = origins[0].y + lines[0]->imageBounds().minY();
        double topOfSecond = origins[1].y + lines[1]->imageBounds().maxY();
        EXPECT_NEAR(bottomOfFirst - topOfSecond, leading > 0 ? leading : 2.0, 1.5);
        EXPECT_EQ(layout->leading(), leading > 0 ? leading : 2.0f);
    }
}

// Alignment 4 is natural and follows the script: Hebrew goes right, Latin left. The explicit
// values 0 for left and 1 for right win over the script, which the second and fourth cases show.
TEST(LDTextImageLayout, NaturalAlignmentFlushesRightToLeftTextRight) {
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
    struct Case {
        std::string text;
        std::uint8_t alignment;
        bool right;
    };
    for (const Case& c :
         {Case{hebrew, 4, true}, Case{hebrew, 0, false}, Case{"Latin", 4, false}, Case{"Latin", 1, true}}) {
        SCOPED_TRACE(c.text + std::to_string(c.alignment));
        auto layout = make<LDTextImageLayout>();
        layout->setAttributedString(styledText(c.text, 16, 0, c.alignment));
        layout->setFrame({0, 0, 300, 100});
        ASSERT_EQ(layout->lines().size(), 1u);
        double x = layout->lineOrigins()[0].x;
        // Flush right means that origin plus width reaches the frame's 300 points, within 2; flush
        // left starts exactly at 0.
        if (c.right)
            EXPECT_NEAR(x + layout->lines()[0]->width(), 300, 2);
        else
            EXPECT_EQ(x, 0);
    }
}

TEST(LDTextImageLayout, EmptyTextHasNothing) {
    TextLogCapture log;
    auto layout = make<LDTextImageLayout>();
    layout->setAttributedString(styledText(""));
    layout->setFrame({0, 0, 100, 100});
    TyRange range{3, 3};
    EXPECT_EQ(layout->suggestFrameSizeFitsRange(&range), (DwSize{0, 0}));
    EXPECT_EQ(range, (TyRange{0, 0}));
    EXPECT_TRUE(layout->lines().empty());
    // Unlike text that finds no room, empty text is an ordinary case and must not fill the log.
    EXPECT_TRUE(log.lines.empty());
}
