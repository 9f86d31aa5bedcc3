/*
 * Checks that sizing and drawing of attributed strings run through one shared cache of renderers,
 * keyed by the string's value. Sizing or drawing puts a renderer in the cache and leaves its
 * bounds there, so an earlier call shapes the answer of a later one. The tests use _ldRenderer,
 * which looks up without creating, to see what was drawn or evicted. Where a test needs a fresh
 * measurement it empties the caches first.
 */
#include "look/text/LDTextTestSupport.h"

#include "ludora/host/base/SysCache.h"
#include "ludora/look/text/LDStringAttributes.h"

using namespace ludora;
using namespace ludora::test;

namespace {

// The cache outlives a single test and equal strings share an entry, so without this a size left
// by one test could answer another.
struct FreshCache : ::testing::Test {
    void SetUp() override { SysCache::evictAllCaches(); }
};

using LDStringDrawing = FreshCache;

Ref<SysAttributedString> name(const std::string& text) {
    return styledText(text, 15)->copy();
}

/// A name of stretches, each with its own truncation symbol.
Ref<SysAttributedString> clustered(const std::vector<std::string>& parts) {
    // Returns an immutable copy, so the drawing tests can take substrings of it that compare equal
    // to the parts the renderer draws.
    auto text = make<SysMutableAttributedString>();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto part = styledText(parts[i], 15);
        part->addAttribute(LDStringAttributeTruncationSymbol, "\u2026", {0, part->length()});
        // Parts otherwise carry equal attributes; the index is the one value that keeps neighbours
        // apart as separate stretches.
        part->addAttribute("part", int(i), {0, part->length()});
        text->appendAttributedString(*part);
    }
    return text->copy();
}

} // namespace

// The first call measures at width 100 and the later ones repeat that size although they offer
// 300. Drawing then gives the cached renderer the bounds 150 by 20, and that becomes the size
// reported.
TEST_F(LDStringDrawing, ACachedStringAnswersItsLastSize) {
    auto text = name("A name long enough to wrap in a narrow box");
    DwSize first = _ldSizeWithConstraints(text, {100, 20});
    EXPECT_GT(first.width, 0);
    EXPECT_EQ(_ldSizeWithConstraints(text, {300, 20}), first) << "whatever the constraints";
    EXPECT_EQ(_ldSizeWithConstraints(name("A name long enough to wrap in a narrow box"), {300, 20}), first)
        << "equal strings share a renderer";
    auto context = DwContext::createBitmap({200, 40}, 1);
    _ldDrawInContextBounds(text, *context, {10, 10, 150, 20});
    EXPECT_EQ(_ldSizeWithConstraints(text, {300, 20}), (DwSize{150, 20}));

    // An evicted string is laid out again and measured afresh.
    for (int i = 0; i < 40; ++i)
        _ldSize(name("other " + std::to_string(i)));
    // The forty other names each took a place in the cache, more than it holds, so the lookup
    // finds nothing and the next sizing has to start over.
    EXPECT_FALSE(_ldRenderer(text));
    EXPECT_NE(_ldSizeWithConstraints(text, {300, 20}), (DwSize{150, 20}));
}

// Clusters need at least two stretches with a symbol: one stretch covering the whole text counts
// as ordinary truncation, and so does text without the attribute.
TEST_F(LDStringDrawing, OneSymbolOverTheWholeNameIsNoCluster) {
    EXPECT_FALSE(_ldInstantiateTypelineRenderer(clustered({"Whole"}))->hasTruncationClusters());
    EXPECT_TRUE(_ldInstantiateTypelineRenderer(clustered({"Two", "Parts"}))->hasTruncationClusters());
    EXPECT_FALSE(_ldInstantiateTypelineRenderer(name("None"))->hasTruncationClusters());
}

TEST_F(LDStringDrawing, ClustersDrawUntilLessThan40PointsRemain) {
    auto text = clustered({"Firstname", " Secondname is long", " Third"});
    auto context = DwContext::createBitmap({200, 40}, 1);
    context->setFillColor(DwColor::black());
    // Measuring the first part alone gives a box with exactly 60 points left after it. That is
    // above the limit of 40, so the second part is still drawn, and it uses up enough that the
    // third is not.
    double firstWidth = _ldSize(text->attributedSubstringFromRange({0, 9})).width;
    // Measuring has just cached a renderer for the first part; left there, it would make the first
    // lookup below succeed even if nothing were drawn.
    SysCache::evictAllCaches();
    _ldDrawInContextBounds(text, *context, {0, 0, firstWidth + 60, 40});
    // A renderer in the cache is the trace that a part was drawn. The ranges follow the lengths 9,
    // 19 and 6, so the parts start at 0, 9 and 28.
    EXPECT_TRUE(_ldRenderer(text->attributedSubstringFromRange({0, 9})));
    EXPECT_TRUE(_ldRenderer(text->attributedSubstringFromRange({9, 19}))) << "the second part is fitted and drawn";
    EXPECT_FALSE(_ldRenderer(text->attributedSubstringFromRange({28, 6}))) << "the third part is never reached";
    Ink ink = inkOf(context->makeImage());
    EXPECT_GT(ink.any, 50);
    EXPECT_LE(ink.maxX, int(firstWidth + 60));
}

TEST_F(LDStringDrawing, ACallerKeepsItsRendererWhileTheCacheLetsGo) {
    // More clusters than the cache holds: drawing the parts evicts the whole name's renderer while it
    // is still drawing them.
    std::vector<std::string> parts;
    for (int i = 0; i < 40; ++i)
        parts.push_back("x");
    auto text = clustered(parts);
    auto context = DwContext::createBitmap({800, 40}, 1);
    context->setFillColor(DwColor::black());
    _ldDrawInContextBounds(text, *context, {0, 0, 800, 40});
    EXPECT_FALSE(_ldRenderer(text)) << "evicted during its own drawing";
    Ink ink = inkOf(context->makeImage());
    EXPECT_GT(ink.maxX, 100) << "and still drew every part it reached";

    // The reference held here keeps the renderer alive after the cache drops its own, so it can
    // still be given bounds and lay out its line.
    Ref<LDTypelineRenderer> held = _ldInstantiateTypelineRenderer(name("Held"));
    SysCache::evictAllCaches();
    held->setBounds({0, 0, 100, 30});
    EXPECT_EQ(held->actualLineCount(), 1u);
}

TEST_F(LDStringDrawing, FittingReportsTheSizeButMeasuresAtTheOwnSize) {
    auto text = name("A player alias that wants shrinking");
    float actual = 0;
    // The font may shrink from 15 towards 9 points to fit a width of 120. The size found goes out
    // through the pointer, while the returned size belongs to the text at 15 points.
    DwSize size = _ldSizeWithMinFontSizeActualFontSizeForWidth(text, 9, &actual, 120);
    EXPECT_GE(actual, 9.0f);
    EXPECT_LT(actual, 15.0f);
    EXPECT_GT(size.height, 20) << "measured at 15 points, so it takes more than one line";
    auto renderer = _ldRenderer(text);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->minimumFontSize(), 9.0f);
    // Shrinking is switched off again in the cached renderer, though the minimum of 9 stays set.
    EXPECT_FALSE(renderer->adjustsFontSizeToFitWidth());
    EXPECT_EQ(renderer->bounds().size, size);
}

TEST(LDParagraphStyles, LineHeightZeroSetsNoLimits) {
    // The arguments are break mode, alignment, line height and leading. In this numbering
    // alignment 2 is centred and 1 is right, unlike LDTextElement, where 1 is centred.
    auto plain = _ldTyParagraphStyleWithLineBreakModeTextAlignmentLineHeightLeading(4, 2, 0, 3);
    EXPECT_EQ(plain->alignment(), TyTextAlignment::centered);
    EXPECT_EQ(plain->lineBreakMode(), TyLineBreakMode::truncateTail);
    EXPECT_EQ(plain->minimumLineHeight(), 0);
    EXPECT_EQ(plain->maximumLineHeight(), 0);
    EXPECT_EQ(plain->lineSpacing(), 3);
    auto fixed = _ldTyParagraphStyleWithLineBreakModeTextAlignmentLineHeightLeading(0, 0, 18, 0);
    EXPECT_EQ(fixed->minimumLineHeight(), 18);
    EXPECT_EQ(fixed->maximumLineHeight(), 18);
    // Minimum and maximum are both 18, so a natural height of 30 is brought down to 18.
    EXPECT_EQ(fixed->lineHeightFor(30), 18);
    auto onlyMode = _ldTyParagraphStyleWithLineBreakMode(5);
    EXPECT_EQ(onlyMode->lineBreakMode(), TyLineBreakMode::truncateMiddle);
    EXPECT_EQ(onlyMode->alignment(), TyTextAlignment::natural);
}

TEST_F(LDStringDrawing, AStringDrawnInItsMeasuredSizeKeepsItsLines) {
    for (double width : {70.0, 110.0, 190.0}) {
        SCOPED_TRACE(width);
        SysCache::evictAllCaches(); // a cached string would answer its first size
        auto text = name("Some player names wrap onto a second or third line");
        // Renderers made directly stay outside the cache, so this one gives an independent line
        // count with practically unlimited height.
        auto wide = make<LDTypelineRenderer>();
        wide->setAttributedText(text);
        wide->setBounds({0, 0, width, 1e7});
        DwSize size = _ldSizeWithConstraints(text, {width, 1e9});
        // The measured size is fed back as the box. Were it slightly too narrow a word would wrap,
        // and slightly too low the last line would be lost.
        auto exact = make<LDTypelineRenderer>();
        exact->setAttributedText(text);
        exact->setBounds({0, 0, size.width, size.height});
        EXPECT_EQ(exact->actualLineCount(), wide->actualLineCount());
        // The last line must end at the end of the text, which shows that nothing was cut off; the
        // line count alone would not.
        EXPECT_EQ(exact->textLayout()->lines().back()->stringRange().end(), text->length());
    }
}
