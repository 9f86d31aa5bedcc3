/*
 * Measures and draws strings through free functions and checks the reported sizes and the pixels.
 * The drawing calls take no context, so a test makes a canvas, sets it as current with a Current,
 * draws, and then counts pixels with inkOf() or a loop of its own. The shrinking test compares its
 * results with the natural width of the same text. The last test compares negative, zero and
 * infinite widths.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/text/SysStringDrawing.h"

#include <limits>

using namespace ludora;
using namespace ludora::test;

namespace {

/// Pixels with ink, and those of them whose colour is not grey.
std::pair<int, int> inkOf(const Ref<DwImage>& image) {
    int ink = 0, coloured = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            DwColor c = image->pixelAt(x, y);
            if (c.alpha > 0.3) {
                ++ink;
                // The bool adds 0 or 1. Black, white and grey have equal channels and add nothing;
                // red (1, 0, 0) adds one.
                coloured += std::fabs(c.red - c.green) > 0.2 || std::fabs(c.green - c.blue) > 0.2;
            }
        }
    return {ink, coloured};
}

// Makes a context current for the length of a scope. The destructor pops it even when a failed
// ASSERT returns early, so the next test does not inherit it.
struct Current {
    explicit Current(Ref<DwContext> context) { DwContext::pushCurrent(std::move(context)); }
    ~Current() { DwContext::popCurrent(); }
};

} // namespace

TEST(SysStringDrawing, NoTextMeasuresNothingAndDrawsNothing) {
    auto font = SysFont::systemFontOfSize(14);
    auto context = canvas();
    Current current(context);
    EXPECT_EQ(SysStringSizeWithFont(std::nullopt, font), (DwSize{0, 0}));
    EXPECT_EQ(SysStringSizeWithFontConstrainedToSize(std::nullopt, font, {50, 50}), (DwSize{0, 0}));
    EXPECT_EQ(SysStringDrawInRect(std::nullopt, {0, 0, 100, 100}, font), (DwSize{0, 0}));
    EXPECT_EQ(inkOf(context->makeImage()).first, 0);
    DwSize one = SysStringSizeWithFont("Hello", nullptr);
    EXPECT_GT(one.width, 10) << "no font is the system font";
    EXPECT_GT(one.height, 10);
}

TEST(SysStringDrawing, ShrinksToTheWidthAndReportsTheSizeUsed) {
    auto font = SysFont::systemFontOfSize(20);
    std::string text = "A rather long player alias";
    double natural = SysStringSizeWithFont(text, font).width;
    double used = 0;
    // Half the natural width needs about half of 20 points, so the size used lands near 10: under
    // 11 and above the minimum of 8.
    DwSize size = SysStringSizeWithFontMinFontSize(text, font, 8, &used, natural / 2, TyLineBreakMode::truncateTail);
    EXPECT_LT(used, 11);
    EXPECT_GE(used, 8);
    EXPECT_LE(size.width, natural / 2 + 0.01);
    // Now the minimum of 15 stops the shrinking before the text fits, and the rest is left to
    // truncation.
    SysStringSizeWithFontMinFontSize(text, font, 15, &used, natural / 2, TyLineBreakMode::truncateTail);
    EXPECT_EQ(used, 15) << "never below the minimum";
    SysStringSizeWithFontMinFontSize(text, font, 8, &used, natural + 10, TyLineBreakMode::truncateTail);
    EXPECT_EQ(used, 20) << "text that fits keeps its size";
    DwSize cut = SysStringSizeWithFontForWidth(text, font, 60, TyLineBreakMode::truncateTail);
    EXPECT_LE(cut.width, 60);
    EXPECT_GT(SysStringSizeWithFontConstrainedToSize(text, font, {60, 1000}).height, 2 * cut.height)
        << "a rectangle breaks into lines";
}

TEST(SysStringDrawing, DrawsInTheCurrentColourWithOrWithoutEmoji) {
    auto font = SysFont::systemFontOfSize(20);
    std::string text = "ab \U0001F600";
    auto draw = [&](bool emoji) {
        auto context = canvas(120, 40);
        Current current(context);
        // Black has equal channels, so what inkOf() counts as coloured can come just from the
        // emoji.
        context->setFillColor(DwColor::black());
        SysStringDrawAtPointForWidth(text, {2, 2}, 116, font, 19, nullptr, TyLineBreakMode::truncateTail,
                                     SysBaselineAdjustment::none, emoji);
        return inkOf(context->makeImage());
    };
    auto with = draw(true), without = draw(false);
    EXPECT_GT(with.second, 20) << "the emoji is drawn in its own colours";
    EXPECT_EQ(without.second, 0) << "left out, it casts nothing";
    EXPECT_GT(without.first, 20) << "the rest is still drawn";

    auto context = canvas(100, 40);
    Current current(context);
    context->setFillColor(red);
    DwSize drawn =
        SysStringDrawInRect("Right", {0, 0, 100, 40}, font, TyLineBreakMode::wordWrap, SysTextAlignment::right);
    auto image = context->makeImage();
    int leftInk = 0, rightInk = 0;
    // The box is split at x = 50. The word is short enough to fit in the right half, so ink in the
    // left half would mean it was not aligned right.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            (x < 50 ? leftInk : rightInk) += image->pixelAt(x, y).alpha > 0.5;
    EXPECT_GT(rightInk, 20);
    EXPECT_EQ(leftInk, 0) << "right alignment";
    EXPECT_GT(drawn.width, 20);
}

TEST(SysStringDrawing, ANegativeWidthLeavesNoRoomAsZeroDoes) {
    // A width worked out as a difference (a cell narrower than its margins) comes out below zero.
    auto font = SysFont::systemFontOfSize(20);
    std::string text = "A rather long player alias";
    struct Result {
        DwSize drawn, measured, cut;
        double fitted;
        int ink;
    };
    auto at = [&](double width) {
        // The text starts at x = 100 with 300 units of canvas to its right, so a line that runs
        // over its width shows up in the ink count and is not lost at the edge.
        auto context = canvas(400, 40);
        Current current(context);
        context->setFillColor(DwColor::black());
        Result r{};
        r.drawn = SysStringDrawAtPointForWidth(text, {100, 2}, width, font, 10, nullptr, TyLineBreakMode::truncateTail,
                                               SysBaselineAdjustment::none);
        r.ink = inkOf(context->makeImage()).first;
        r.measured = SysStringSizeWithFontMinFontSize(text, font, 10, &r.fitted, width, TyLineBreakMode::truncateTail);
        r.cut = SysStringSizeWithFontForWidth(text, font, width, TyLineBreakMode::truncateTail);
        return r;
    };
    Result zero = at(0), negative = at(-20);
    EXPECT_EQ(negative.drawn.width, 0);
    EXPECT_EQ(negative.ink, zero.ink) << "the line is not drawn whole over its neighbours";
    // The comparison with zero would also pass if both widths drew the whole line; this bound
    // rules that out.
    EXPECT_LT(negative.ink, 100);
    EXPECT_EQ(negative.fitted, 10) << "shrunk as far as allowed, as for no room";
    EXPECT_EQ(negative.measured.width, 0);
    EXPECT_EQ(negative.cut.width, 0);
    double used = 0;
    EXPECT_GT(SysStringSizeWithFontMinFontSize(text, font, 10, &used, std::numeric_limits<double>::infinity(),
                                               TyLineBreakMode::truncateTail)
                  .width,
              200)
        << "an infinite width is no limit";
    EXPECT_EQ(used, 20);
}
