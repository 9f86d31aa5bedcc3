/*
 * Checks text layout from lines up to frames: where text breaks, where lines are placed, how a
 * line is cut, and how it draws. styled() puts one font and one paragraph style over a text, and
 * frame() lays it out in a box at the origin. y grows upwards here, so later lines have smaller
 * origins, and filled() turns the last one back into a height from the top. The typesetter and
 * line tests check those pieces directly, with positions and counts in characters.
 */
#include "host/draw/DwTestSupport.h"

#include "ludora/host/text/SysMutableAttributedString.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyFramesetter.h"
#include "ludora/host/text/TyParagraphStyle.h"
#include "ludora/host/text/TyTypesetter.h"

using namespace ludora;
using namespace ludora::test;

namespace {

Ref<SysAttributedString> styled(const std::string& text, TyLineBreakMode mode = TyLineBreakMode::wordWrap,
                                TyTextAlignment alignment = TyTextAlignment::natural, double lineHeight = 0,
                                double spacing = 0) {
    // lineHeight goes in twice, for two neighbouring settings, which holds lines at one height
    // when it is not zero: 30 with a spacing of 4 puts baselines 34 apart.
    auto style = make<TyParagraphStyle>(TyParagraphStyle::Settings{alignment, mode, lineHeight, lineHeight, spacing});
    return make<SysAttributedString>(
        text, SysAttributes{{"TyFont", TyFont::fontWithName("Georgia", 16)}, {"TyParagraphStyle", style}});
}

Ref<TyFrame> frame(const Ref<SysAttributedString>& text, double width, double height, bool hanging = false) {
    return make<TyFramesetter>(text)->createFrame({}, DwRect{0, 0, width, height}, hanging);
}

/// The height from the frame's top to the bottom of its last line.
double filled(const TyFrame& frame, double height) {
    // There must be at least one line, as back() on an empty vector is undefined. With height 100,
    // a last baseline at 40 and a descent of 4, the result is 100 - 40 + 4 = 64.
    const auto& last = frame.lines().back();
    return height - frame.lineOrigins().back().y + last->descent();
}

const std::string paragraph = "The quick brown fox jumps over the lazy dog and keeps on running";

} // namespace

TEST(TyFramesetter, BreakModesTable) {
    // oneLine means one line for each paragraph, and cutToWidth that the first line stays within
    // the box. Clip is the odd one: its line keeps its full width.
    struct Case {
        TyLineBreakMode mode;
        bool oneLine, cutToWidth;
    };
    const Case cases[] = {
        {TyLineBreakMode::wordWrap, false, true},    {TyLineBreakMode::charWrap, false, true},
        {TyLineBreakMode::clip, true, false},        {TyLineBreakMode::truncateHead, true, true},
        {TyLineBreakMode::truncateTail, true, true}, {TyLineBreakMode::truncateMiddle, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto f = frame(styled(paragraph + "\nSecond", c.mode), 120, 1000);
        ASSERT_FALSE(f->lines().empty());
        if (c.oneLine)
            EXPECT_EQ(f->lines().size(), 2u) << "one line a paragraph";
        else
            EXPECT_GT(f->lines().size(), 3u);
        // The outcome is compared with the flag, so for clip the line has to be wider than 120.5.
        EXPECT_EQ(f->lines().front()->width() <= 120.5, c.cutToWidth);
        // A truncated line still counts the characters it hides, so the lengths add up to the
        // frame's range.
        std::size_t covered = 0;
        for (const auto& line : f->lines())
            covered += line->stringRange().length;
        EXPECT_EQ(covered, f->stringRange().length) << "the lines' ranges cover the text, cut or not";
    }
    auto charWrapped = frame(styled("Supercalifragilistic", TyLineBreakMode::charWrap), 50, 1000);
    EXPECT_GT(charWrapped->lines().size(), 1u) << "a word too long breaks within";
}

TEST(TyFramesetter, AlignmentsTable) {
    // Four right-to-left letters. Natural alignment follows the direction of the text, so they go
    // right where "Short" goes left, while an explicit left or right holds for both.
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
    struct Case {
        std::string text;
        TyTextAlignment alignment;
        double flush; // 0 left, 0.5 centred, 1 right
    };
    const Case cases[] = {
        {"Short", TyTextAlignment::left, 0},       {"Short", TyTextAlignment::right, 1},
        {"Short", TyTextAlignment::centered, 0.5}, {"Short", TyTextAlignment::justified, 0},
        {"Short", TyTextAlignment::natural, 0},    {hebrew, TyTextAlignment::natural, 1},
        {hebrew, TyTextAlignment::left, 0},        {hebrew, TyTextAlignment::right, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(int(c.alignment)));
        auto f = frame(styled(c.text, TyLineBreakMode::wordWrap, c.alignment), 200, 100);
        ASSERT_EQ(f->lines().size(), 1u);
        double room = 200 - f->lines()[0]->width();
        EXPECT_NEAR(f->lineOrigins()[0].x, room * c.flush, 1.0);
        EXPECT_NEAR(f->lines()[0]->penOffsetForFlush(c.flush, 200), room * c.flush, 1.0);
    }
}

TEST(TyFramesetter, FrameOfItsMeasuredHeightHoldsItsLines) {
    for (bool hanging : {false, true}) {
        SCOPED_TRACE(hanging);
        auto text = styled(paragraph, TyLineBreakMode::wordWrap, TyTextAlignment::left);
        auto tall = frame(text, 150, DwUnlimitedHeight, hanging);
        ASSERT_GE(tall->lines().size(), 3u);
        double height = filled(*tall, DwUnlimitedHeight);
        auto exact = frame(text, 150, height, hanging);
        EXPECT_EQ(exact->lines().size(), tall->lines().size());
        EXPECT_NEAR(filled(*exact, height), height, 0.01);
        // Hanging lets the last line's descent stick out below the box, so more must be taken off
        // before that line is lost. With a descent of 4 that is 5 units, against 1 without
        // hanging.
        auto lower = frame(text, 150, height - (hanging ? tall->lines().back()->descent() + 1 : 1), hanging);
        EXPECT_EQ(lower->lines().size(), tall->lines().size() - 1) << "only the lines that fit";
    }
    EXPECT_TRUE(frame(styled("Hi"), 100, 3)->lines().empty()) << "a box lower than a line holds none";
    EXPECT_TRUE(frame(make<SysAttributedString>(), 100, 100)->lines().empty());
}

TEST(TyFramesetter, LineHeightsAndSpacingSetTheOrigins) {
    auto fixed = frame(styled(paragraph, TyLineBreakMode::wordWrap, TyTextAlignment::left, 30, 4), 150, 1000);
    ASSERT_GE(fixed->lines().size(), 3u);
    for (std::size_t i = 1; i < fixed->lines().size(); ++i)
        EXPECT_NEAR(fixed->lineOrigins()[i - 1].y - fixed->lineOrigins()[i].y, 34, 0.01);
}

TEST(TyTypesetter, BreaksBetweenWordsAndNeverAnswersNothing) {
    auto text = styled("alpha beta\ngamma");
    TyTypesetter typesetter(text);
    double alphaBeta = TyLine::createWithAttributedString(styled("alpha beta"))->width();
    // suggestLineBreak answers a count from the start index, not a position. "alpha " is 6
    // characters, "alpha beta" with its newline 11, and from index 11 the 5 letters of "gamma"
    // remain; at the end, 16, the count is 0.
    EXPECT_EQ(typesetter.suggestLineBreak(0, alphaBeta + 1), 11u) << "the line break goes with its line";
    EXPECT_EQ(typesetter.suggestLineBreak(0, alphaBeta - 5), 6u) << "the space stays on the first line";
    EXPECT_EQ(typesetter.suggestLineBreak(11, DwUnlimitedWidth), 5u);
    EXPECT_EQ(typesetter.suggestLineBreak(16, 100), 0u);

    std::size_t position = 0, lines = 0;
    while (position < text->length() && lines < 100) {
        // Half a unit holds no letter of this text, yet the count must be at least 1, or a loop
        // that steps by it, like this one, would not advance.
        std::size_t count = typesetter.suggestLineBreak(position, 0.5);
        ASSERT_GE(count, 1u);
        position += count, ++lines;
    }
    EXPECT_EQ(position, text->length());

    auto line = typesetter.createLine({0, 11});
    EXPECT_EQ(line->stringRange(), (TyRange{0, 11}));
    EXPECT_NEAR(line->width(), alphaBeta, 0.5) << "the held line break is not drawn";
}

TEST(TyLine, RunsSplitWhereverAnAttributeChanges) {
    auto text =
        make<SysMutableAttributedString>("abcdef \U0001F600", SysAttributes{{"TyFont", TyFont::systemFont(14)}});
    text->addAttribute("LDForegroundColor", 1, {2, 2});
    auto line = TyLine::createWithAttributedString(text->copy());
    const auto& runs = line->glyphRuns();
    // The attribute cuts the letters into {0, 2}, {2, 2} and the rest; the emoji adds a fourth run
    // because it comes from another face, though its attributes are the same as those before it.
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0]->stringRange(), (TyRange{0, 2}));
    EXPECT_EQ(runs[1]->stringRange(), (TyRange{2, 2}));
    EXPECT_TRUE(runs[1]->attributes().count("LDForegroundColor"));
    EXPECT_FALSE(runs[2]->attributes().count("LDForegroundColor"));
    EXPECT_EQ(runs.back()->fontName(), "VantorColorEmoji");
    EXPECT_NE(runs[0]->fontName(), "VantorColorEmoji");
    EXPECT_GT(line->ascent(), 5);
    EXPECT_GT(line->descent(), 0);
    EXPECT_FALSE(line->imageBounds().isEmpty());
    EXPECT_LT(line->imageBounds().minY(), 0) << "ink of the descender reaches below the baseline";
}

TEST(TyLine, EndTruncationAsksForTheTokenAtTheCut) {
    auto text = make<SysMutableAttributedString>("\u201cA very long quoted alias",
                                                 SysAttributes{{"TyFont", TyFont::systemFont(14)}});
    text->addAttribute("mark", 7, {10, 15});
    auto line = TyLine::createWithAttributedString(text->copy());
    ASSERT_GT(line->width(), 80);

    std::vector<TyRange> removed;
    // The callback gets the range cut away and the attributes at the cut, and its run becomes the
    // end of the line. The list allows for more than one call, and the checks use the last range.
    auto ellipsis = [&](const TyLine&, TyRange cut, const SysAttributes& attributes) -> Ref<TyRun> {
        removed.push_back(cut);
        auto token = make<SysAttributedString>("\u2026", attributes);
        return TyLine::createWithAttributedString(token)->glyphRuns().front();
    };
    auto cut = line->truncatedLine(80, ellipsis);
    ASSERT_TRUE(cut);
    EXPECT_LE(cut->width(), 80.01);
    ASSERT_FALSE(removed.empty());
    EXPECT_EQ(cut->glyphRuns().back()->attributes().at("mark"), SysValue(7)) << "the token takes the text at the cut";
    EXPECT_EQ(cut->stringRange().end(), removed.back().location) << "what is kept ends where the cut begins";
    EXPECT_EQ(removed.back().end(), 25u);

    auto bare = line->truncatedLine(80, [](const TyLine&, TyRange, const SysAttributes&) { return Ref<TyRun>(); });
    EXPECT_LE(bare->width(), 80.01);
    EXPECT_GE(bare->stringRange().length, cut->stringRange().length) << "no token leaves room for more text";

    removed.clear();
    EXPECT_EQ(line->truncatedLine(1000, ellipsis), line) << "a line that fits stays as it is";
    EXPECT_TRUE(removed.empty());
}

TEST(TyLine, TheTokenStandsWhereTheTextEnds) {
    struct Case {
        const char* text;
        bool tokenOnTheLeft;
    };
    for (Case c : {Case{"A long name that will not fit", false},
                   Case{"\u05e9\u05e8\u05d4 \u05db\u05d4\u05df \u05d1\u05df \u05d3\u05d5\u05d3 "
                        "\u05de\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd",
                        true}}) {
        SCOPED_TRACE(c.text);
        auto line = TyLine::createWithAttributedString(styled(c.text));
        ASSERT_GT(line->width(), 100);
        auto cut = line->truncatedLine(100, [](const TyLine&, TyRange, const SysAttributes& attributes) {
            SysAttributes marked = attributes;
            marked["token"] = 1;
            return TyLine::createWithAttributedString(make<SysAttributedString>("\u2026", marked))->glyphRuns().front();
        });
        ASSERT_GE(cut->glyphRuns().size(), 2u);
        const Ref<TyRun>& token = c.tokenOnTheLeft ? cut->glyphRuns().front() : cut->glyphRuns().back();
        EXPECT_TRUE(token->attributes().count("token"));
        double leftmost = 1e9;
        for (const Ref<TyRun>& run : cut->glyphRuns())
            leftmost = std::min(leftmost, run->offset());
        // Position is checked too, not just the order in the vector. Exact comparison works
        // because leftmost is a copy of one of the offsets.
        EXPECT_EQ(token->offset() == leftmost, c.tokenOnTheLeft);
    }
}

TEST(TyLine, DrawsUprightInAYUpSpace) {
    auto text = make<SysAttributedString>("T", SysAttributes{{"TyFont", TyFont::boldSystemFont(40)}});
    auto line = TyLine::createWithAttributedString(text);
    auto context = canvas(60, 60);
    context->setFillColor(red);
    // These two steps map (x, y) to (x, 60 - y), so the baseline at 10 falls on pixel row 50.
    context->translate(0, 60);
    context->scaleBy(1, -1);
    line->drawInContext(*context, {10, 10}); // baseline 10 above the bottom
    auto image = context->makeImage();
    // A "T" is inked across its top bar and only in the middle of its stem: upright, its bar is high.
    int topRowInk = 0, lowRowInk = 0;
    // If the ink rises 29 above the baseline, top is 60 - 10 - 29 + 2 = 23, two rows into the bar,
    // and low is 47, three rows up the stem. In a flipped letter the bar would lie near the
    // baseline instead.
    int top = 60 - 10 - int(line->imageBounds().maxY()) + 2, low = 60 - 10 - 3;
    for (int x = 0; x < 60; ++x) {
        topRowInk += image->pixelAt(x, top).alpha > 0.5;
        lowRowInk += image->pixelAt(x, low).alpha > 0.5;
    }
    EXPECT_GT(topRowInk, 2 * lowRowInk) << topRowInk << " inked in row " << top << ", " << lowRowInk << " in row "
                                        << low;
    EXPECT_GT(lowRowInk, 0);
}
