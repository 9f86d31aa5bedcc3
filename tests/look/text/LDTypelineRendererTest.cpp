/*
 * Checks the single text renderer by asking it for fitted font sizes, layouts and cut-off tokens,
 * and by drawing it into small bitmaps whose pixels are then counted. One helper builds a renderer
 * from a text and bounds; the other draws it with a red fill, and inkOf turns the picture into
 * counts by colour and the extent of the ink. Text with a colour of its own, shadows and emoji can
 * thus be told apart from plain text. Several expected values are worked out from measured line
 * widths or from the layout's own lines, so they follow the font in use.
 */
#include "look/text/LDTextTestSupport.h"

#include "ludora/host/base/SysLocale.h"
#include "ludora/host/text/SysSizeValue.h"
#include "ludora/host/text/TyTextAnalysis.h"
#include "ludora/look/text/LDStringAttributes.h"

using namespace ludora;
using namespace ludora::test;

namespace {

// The default bounds match the default bitmap size of drawn(); a test that changes one passes the
// same size to the other, so that ink positions can be read against the bounds.
Ref<LDTypelineRenderer> renderer(const Ref<SysAttributedString>& text, DwRect bounds = {0, 0, 200, 40}) {
    auto result = make<LDTypelineRenderer>();
    result->setAttributedText(text);
    result->setBounds(bounds);
    return result;
}

// Red is set on the context before drawing, so whatever has no colour of its own comes out red and
// is counted as such.
Ref<DwImage> drawn(const Ref<LDTypelineRenderer>& r, double width = 200, double height = 40) {
    auto context = DwContext::createBitmap({width, height}, 1);
    context->setFillColor(DwColor::rgba(1, 0, 0));
    r->drawInContext(*context);
    return context->makeImage();
}

} // namespace

// The room is the box width less 16, and the size shrinks by room over text width. With room for
// 0.6 of the text, 20 points become 12; a minimum of 14 overrides that, spare room of 4 points
// does not enlarge the text beyond 20, and room for a tenth would give 2 but stops at the minimum
// of 8.
TEST(LDTypelineRenderer, OneLineFittingScalesInProportionWithin16Points) {
    auto text = styledText("A name to be fitted into its box", 20);
    double width = TyLine::createWithAttributedString(text)->width();
    struct Case {
        double boundsWidth;
        float minimum;
        float expected;
    };
    // The sum is narrowed to float before 16 is taken off, which may differ from width * 0.6 in
    // its last bits; the comparison below allows only a few such units.
    float room = float(16 + width * 0.6) - 16.0f;
    const Case cases[] = {
        {16 + width * 0.6, 8, 20.0f * (room / float(width))},
        {16 + width * 0.6, 14, 14},
        {16 + width + 4, 8, 20},
        {16 + width * 0.1, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boundsWidth);
        auto r = renderer(text);
        r->setAdjustsFontSizeToFitWidth(true);
        r->setMinimumFontSize(c.minimum);
        EXPECT_FLOAT_EQ(r->calculatedFontSizeForStringBounds(text, {0, 0, c.boundsWidth, 40}), c.expected);
    }
    auto off = renderer(text);
    // The box is far too small for the text, yet the answer is zero and not a reduced size or a
    // minimum: zero stands for no fitting.
    EXPECT_EQ(off->calculatedFontSizeForStringBounds(text, {0, 0, 10, 10}), 0.0f) << "fitting is off";
}

TEST(LDTypelineRenderer, SeveralLinesStepDownByHalfPoints) {
    auto r = renderer(nullptr);
    r->setAdjustsFontSizeToFitWidth(true);
    r->setNumberOfLines(2);
    // Steps of one half down from 17.3 pass 10.3 and 9.8 but never meet 10, so an answer of 10 can
    // only be the minimum itself.
    r->setMinimumFontSize(10);
    // Nothing fits a box this small: the minimum is answered without a trial of its own.
    EXPECT_FLOAT_EQ(
        r->calculatedFontSizeForStringBounds(styledText("Far too much text for this", 17.3), {0, 0, 30, 12}), 10.0f);

    auto text = styledText("Several words on two lines", 24);
    float size = r->calculatedFontSizeForStringBounds(text, {0, 0, 110, 60});
    ASSERT_GE(size, 10.0f);
    ASSERT_LT(size, 24.0f);
    // Halves are exact in binary floating point, so the remainder can be compared with zero; 24
    // down to 19.5, for instance, is nine whole steps.
    EXPECT_FLOAT_EQ(std::fmod(24.0f - size, 0.5f), 0.0f) << "steps of half a point";
    // At the size found the whole text fits and no word is split.
    auto trial = LDTypelineRenderer::stringWithTyFont(text, serif(size));
    auto layout = r->textLayoutForStringWithConstraints(trial, {110, 60});
    TyRange range;
    // The range receives the characters that the box holds; if it is shorter than the text,
    // something was cut off.
    layout->suggestFrameSizeFitsRange(&range);
    EXPECT_EQ(range.length, text->length());
    for (const auto& line : layout->lines())
        for (TyRange word : TyWordRanges(text->string())) {
            TyRange l = line->stringRange();
            // The ends are compared before subtracting because the lengths are unsigned and would
            // wrap for a word outside the line. "words" covers 8 to 13; a line ending at 10 would
            // share 2 of its 5 characters and fail the check below.
            std::size_t shared = std::min(word.end(), l.end()) > std::max(word.location, l.location)
                                     ? std::min(word.end(), l.end()) - std::max(word.location, l.location)
                                     : 0;
            EXPECT_TRUE(shared == 0 || shared == word.length);
        }

    TextLogCapture log;
    r->calculatedFontSizeForStringBounds(make<SysAttributedString>("no font"), {0, 0, 100, 100});
    EXPECT_TRUE(log.contains("using system font -- you should specify a font"));
}

// The number of lines is never set here. After the 16 points are taken off, 104 remain, so a
// proportional size below 12 means that the text at 20 points is wider than about 173.
TEST(LDTypelineRenderer, NumberOfLinesZeroFitsOnOneLineUnlessByInk) {
    auto text = styledText("One two three four five six seven", 20);
    auto oneLine = renderer(text);
    oneLine->setAdjustsFontSizeToFitWidth(true);
    oneLine->setMinimumFontSize(6);
    float proportional = oneLine->calculatedFontSizeForStringBounds(text, {0, 0, 120, 200});
    // Only this switch changes between the two questions, so the larger second answer comes from
    // it alone; the height of 200 leaves room for further lines.
    oneLine->setShouldSizeToTextImageBounds(true);
    float stepped = oneLine->calculatedFontSizeForStringBounds(text, {0, 0, 120, 200});
    EXPECT_LT(proportional, 12) << "one line, scaled to the width";
    EXPECT_GT(stepped, proportional) << "by ink it may take several lines";
}

TEST(LDTypelineRenderer, LastLineIsCutWithTheTokenAndTheClosingQuote) {
    // The closing quotation mark comes from the current locale, so the locale is fixed before
    // anything is cut or drawn.
    SysLocale::setCurrent(make<SysLocale>("en_US"));
    auto text = styledText("A very long alias that cannot fit", 16);
    text->addAttribute(LDStringAttributeForegroundColor, SysColor::colorWithRGBA(0, 0, 1, 1), {0, text->length()});
    auto r = renderer(text->copy(), {0, 0, 120, 30});
    r->setNumberOfLines(1);
    r->setTruncationSymbol("\u2026");
    r->setShouldQuoteText(true);
    auto line = TyLine::createWithAttributedString(text->copy());
    // The line calls back with the range it removes and the attributes at the cut, and the
    // renderer answers the run to put there. The closing mark is joined to the symbol so that both
    // survive the cut together.
    auto cut = line->truncatedLine(120, [&](const TyLine& l, TyRange removed, const SysAttributes& attributes) {
        Ref<TyRun> run = r->truncateLineRemovingStringRangeRunAttributesTruncationSymbol(
            l, removed, attributes, "\u2026" + SysLocale::current()->quotationEndDelimiter());
        return run;
    });
    ASSERT_LE(cut->width(), 120.01);
    EXPECT_TRUE(cut->glyphRuns().back()->attributes().count(std::string(LDStringAttributeForegroundColor)))
        << "the token takes the colours of the text at the cut";
    EXPECT_EQ(cut->glyphRuns().back()->glyphCount(), 2u) << "the symbol and the closing quotation mark";

    Ink ink = inkOf(drawn(r, 120, 30));
    EXPECT_GT(ink.blue, 30) << "drawn in the text's own colour";
    // The fill of the context is red, so a single red pixel would mean that the token or a
    // quotation mark had lost the text's blue.
    EXPECT_EQ(ink.red, 0);
    EXPECT_LE(ink.maxX, 120);
}

TEST(LDTypelineRenderer, TheTextsOwnSymbolWinsAndStretchBoundariesCutBare) {
    // The text has 22 characters, and "Gamma" begins at 11, just where the second symbol takes
    // over from the first.
    auto text = styledText("Alpha Beta Gamma Delta", 16);
    text->addAttribute(LDStringAttributeTruncationSymbol, "~", {0, 11});
    text->addAttribute(LDStringAttributeTruncationSymbol, "#", {11, 11});
    auto r = renderer(text->copy());
    auto line = TyLine::createWithAttributedString(text->copy());
    SysAttributes atGamma = text->attributesAtIndex(11);
    EXPECT_FALSE(r->truncateLineRemovingStringRangeRunAttributesTruncationSymbol(*line, {11, 11}, atGamma, "\u2026"))
        << "cut exactly where another symbol's stretch begins: no token";
    // This cut starts at 3, inside the first stretch. The token takes over the attributes found
    // there, so it carries "~" although an ellipsis is passed in.
    SysAttributes atAlpha = text->attributesAtIndex(3);
    auto token = r->truncateLineRemovingStringRangeRunAttributesTruncationSymbol(*line, {3, 19}, atAlpha, "\u2026");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->attributes().at(std::string(LDStringAttributeTruncationSymbol)), SysValue("~"));
    auto plain = styledText("Plain text", 16);
    EXPECT_FALSE(renderer(plain)->truncateLineRemovingStringRangeRunAttributesTruncationSymbol(
        *TyLine::createWithAttributedString(plain), {3, 7}, plain->attributesAtIndex(3), SysValue()))
        << "no symbol anywhere: nothing";
}

TEST(LDTypelineRenderer, EmojiCanBeLeftOutAndShadowsComeFromRunsOrDefaults) {
    auto text = styledText("ok \U0001F600", 20);
    auto r = renderer(text->copy());
    // Subtracting the red pixels from the coloured ones leaves those that plain text cannot have
    // produced.
    EXPECT_GT(inkOf(drawn(r)).coloured - inkOf(drawn(r)).red, 20) << "the emoji in its own colours";
    r->setShouldDrawEmoji(false);
    // Taken before a shadow is set, this picture is the reference for both shadow checks below;
    // its lack of blue lets later blue ink be put down to the shadow.
    Ink without = inkOf(drawn(r));
    EXPECT_EQ(without.coloured, without.red) << "no emoji glyphs, only the red text";
    EXPECT_EQ(without.blue, 0) << "no shadow pass without a shadow colour";

    r->setShadowColor(SysColor::colorWithRGBA(0, 0, 1, 1));
    r->setShadowOffset({0, 3});
    Ink shadowed = inkOf(drawn(r));
    EXPECT_GT(shadowed.blue, 5);
    EXPECT_GT(shadowed.maxY, without.maxY) << "a positive height is lower on screen";

    // The shadow lies on "ok" alone and comes from the text's attributes, since this second
    // renderer is given no shadow of its own.
    auto own = text->mutableCopy();
    own->addAttribute(LDStringAttributeShadowColor, SysColor::colorWithRGBA(0, 0, 1, 1), {0, 2});
    own->addAttribute(LDStringAttributeShadowOffset, make<SysSizeValue>(DwSize{0, -3}), {0, 2});
    auto runOwn = renderer(own->copy());
    // Without this the emoji would add ink that the reference picture does not have, and the upper
    // edges could not be compared.
    runOwn->setShouldDrawEmoji(false);
    Ink up = inkOf(drawn(runOwn));
    EXPECT_GT(up.blue, 5);
    EXPECT_LT(up.minY, without.minY) << "the run's own offset, upwards";
}

TEST(LDTypelineRenderer, BaselineAdjustmentCentresTheText) {
    auto text = styledText("Mid", 16);
    auto top = renderer(text, {0, 0, 100, 60});
    auto centred = renderer(text, {0, 0, 100, 60});
    centred->setBaselineAdjustment(1);
    Ink atTop = inkOf(drawn(top, 100, 60)), inMiddle = inkOf(drawn(centred, 100, 60));
    EXPECT_LT(atTop.minY, 10);
    // The middle of a box 60 high is 30; the tolerance is needed because the ink of "Mid" does not
    // fill its line evenly above and below.
    EXPECT_NEAR((inMiddle.minY + inMiddle.maxY) / 2.0, 30, 5);
    EXPECT_GT(top->baselineYOffset(), 10);
}

TEST(LDTypelineRenderer, PathTextRectangleSumsItsLines) {
    auto text = styledText("One\nTwo\nThree", 16);
    auto r = renderer(text, {0, 0, 200, 200});
    auto path = std::make_shared<DwPath>();
    path->addRect({0, 0, 200, 200});
    r->setContentPath(path);
    // Set before the layout is first asked for, because a change to the number of lines does not
    // by itself discard a layout already made.
    r->setNumberOfLines(5);
    auto layout = r->textLayout();
    ASSERT_EQ(layout->lines().size(), 3u);
    double sum = 0;
    // Negative leading counts as zero. Three lines of 18.4 would add up to 55.2, and the rectangle
    // must answer 56.
    for (const auto& line : layout->lines())
        sum += line->ascent() + line->descent() + std::max(line->leading(), 0.0);
    DwRect rect = r->textRectForBoundsLimitedToNumberOfLines({0, 0, 200, 200}, 5);
    EXPECT_EQ(rect.size.height, std::ceil(sum));
}

TEST(LDTypelineRenderer, InvalidatesOnlyOnTextBoundsOrPath) {
    auto r = renderer(styledText("Name"));
    // Layouts are compared by identity; holding on to this one keeps its address from being reused
    // by a new layout.
    auto first = r->textLayout();
    r->setAttributedText(styledText("Name"));
    EXPECT_EQ(r->textLayout(), first) << "an equal text keeps the layout";
    r->setNumberOfLines(3);
    EXPECT_EQ(r->textLayout(), first) << "other settings wait for an invalidation";
    // One point more in width is enough to discard the layout.
    r->setBounds({0, 0, 201, 40});
    EXPECT_NE(r->textLayout(), first);
    TextLogCapture log;
    EXPECT_GT(make<LDTypelineRenderer>()->lineHeightForFont(serif()), 10);
    EXPECT_TRUE(log.contains("warning: the text isn't set!"));
}

TEST(LDTypelineRenderer, InkLayoutPutsTheVisibleTextAtTheTop) {
    auto text = styledText("Game Title", 30);
    auto r = renderer(text, {0, 0, 200, 60});
    r->setShouldSizeToTextImageBounds(true);
    Ink ink = inkOf(drawn(r, 200, 60));
    EXPECT_LE(ink.minY, 1) << "the ink, not the ascent, starts at the top";
    DwSize size = r->suggestFrameSizeWithConstraintsFitsRange({200, 60}, nullptr);
    // maxY is the last inked row counted from zero, so ink in rows 0 to 27 is 28 high.
    EXPECT_NEAR(ink.maxY + 1, size.height, 1.5) << "and fills the measured height";
}

TEST(LDTypelineRenderer, FittingStepsPastAWordSplitOrALoneLastCharacter) {
    struct Case {
        const char* text;
        double width;
        std::int32_t lines;
    };
    // At 24 points both texts lie whole within the box, one with "i" alone on its last line, the
    // other with its long word broken over two lines; neither may be answered.
    for (Case c : {Case{"Abcdefgh i", 110, 2}, Case{"Go Supercalifragilistic", 120, 3}}) {
        SCOPED_TRACE(c.text);
        auto r = renderer(nullptr);
        r->setAdjustsFontSizeToFitWidth(true);
        r->setNumberOfLines(c.lines);
        r->setMinimumFontSize(6);
        auto text = styledText(c.text, 24);
        TyRange whole;
        // This has to hold first: since the text already fits at 24 points, any smaller answer
        // below is due to the split word or the lone character and not to a lack of room.
        r->textLayoutForStringWithConstraints(text, {c.width, 120})->suggestFrameSizeFitsRange(&whole);
        ASSERT_EQ(whole.length, text->length()) << "the text lies whole in the box at its own size";

        float size = r->calculatedFontSizeForStringBounds(text, {0, 0, c.width, 120});
        EXPECT_LT(size, 24.0f);
        EXPECT_GE(size, 6.0f);
        auto layout = r->textLayoutForStringWithConstraints(LDTypelineRenderer::stringWithTyFont(text, serif(size)),
                                                            {c.width, 120});
        EXPECT_NE(layout->lines().back()->stringRange().length, 1u);
        TyRange word = TyWordRanges(text->string()).back();
        // The last word must lie within a single line. The long word covers 3 to 23, so a line
        // qualifies if it starts at 3 or before and ends at 23 or after.
        bool onOneLine = false;
        for (const auto& line : layout->lines())
            onOneLine |= line->stringRange().location <= word.location && line->stringRange().end() >= word.end();
        EXPECT_TRUE(onOneLine) << "the last word is not split";
    }
}
