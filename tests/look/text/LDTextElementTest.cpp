/*
 * Draws single text elements into small bitmaps and judges them by the colour and place of their
 * pixels. An element draws into the current context, so a Drawing must be alive around the call.
 * Plain text takes the element's font and colours, while styled text goes through the shared
 * renderer cache, which the last test therefore empties before it draws.
 */
#include "look/text/LDTextTestSupport.h"

#include "ludora/host/base/SysCache.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"

using namespace ludora;
using namespace ludora::test;

namespace {

// Makes its bitmap the current context for as long as it lives. Contexts are pushed and popped as
// a stack, so the newest Drawing receives the output and nested ones must end in reverse order. At
// scale 1 a pixel is a point.
struct Drawing {
    Ref<DwContext> context;
    explicit Drawing(double width = 200, double height = 40)
        : context(DwContext::createBitmap({width, height}, 1)) {
        DwContext::pushCurrent(context);
    }
    ~Drawing() { DwContext::popCurrent(); }
    Ink ink() const { return inkOf(context->makeImage()); }
};

// Pure red lets the tests recognise the text by the red count of Ink.
Ref<LDTextElement> element(const std::string& text) {
    auto result = make<LDTextElement>(SysFont::boldSystemFontOfSize(17), SysColor::colorWithRGBA(1, 0, 0, 1));
    result->setText(text);
    return result;
}

} // namespace

TEST(LDTextElement, StartsFromTheThemeFontAndFollowsItsDefaultMinimum) {
    auto themed = make<LDTextElement>();
    auto theme = LDUITheme::sharedTheme();
    ASSERT_TRUE(themed->font());
    EXPECT_TRUE(themed->font()->isEqual(*theme->font(LDThemeFont::titleFont)));
    Ref<SysColor> label = theme->color(LDThemeColor::labelColor);
    // The first comparison also covers a theme without this colour, where both sides are null.
    EXPECT_TRUE(themed->color() == label || (themed->color() && label && themed->color()->isEqual(*label)));
    EXPECT_EQ(themed->minFontSize(), float(themed->font()->pointSize()) - 1.0f);

    auto e = element("Name");
    EXPECT_EQ(e->minFontSize(), 16.0f);
    EXPECT_EQ(e->textAlignment(), 0);
    EXPECT_EQ(e->lineBreakMode(), 4);
    e->setFont(SysFont::systemFontOfSize(14));
    // Until it is set by hand the minimum follows the font at one point less: 17 gives 16, 14
    // gives 13. After setMinFontSize(10) a font of 20 no longer moves it to 19.
    EXPECT_EQ(e->minFontSize(), 13.0f);
    e->setMinFontSize(10);
    e->setFont(SysFont::systemFontOfSize(20));
    EXPECT_EQ(e->minFontSize(), 10.0f) << "a minimum set by hand stays";

    e->setAttributedText(styledText("Styled"));
    EXPECT_EQ(e->text(), "Name") << "styled text leaves the plain text";
    e->setText("Plain");
    EXPECT_FALSE(e->attributedText()) << "plain text drops the styled text";
}

TEST(LDTextElement, HiddenDrawsNothingAndHighlightFallsBack) {
    auto e = element("Name");
    {
        Drawing d;
        e->setHidden(true);
        EXPECT_EQ(e->drawInRectHighlighted({0, 0, 200, 40}, false), (DwSize{0, 0}));
        EXPECT_EQ(d.ink().any, 0);
    }
    e->setHidden(false);
    Drawing d;
    DwSize size = e->drawInRectHighlighted({0, 0, 200, 40}, true);
    EXPECT_GT(size.width, 20);
    EXPECT_GT(d.ink().red, 20) << "highlighted without its own colour: the colour";
}

TEST(LDTextElement, ShadowPassLeavesEmojiOutAtAPoint) {
    auto e = element("ab \U0001F600");
    e->setShadowColor(SysColor::colorWithRGBA(0, 0, 1, 1));
    e->setShadowOffset({0, 20});
    Drawing d(200, 60);
    e->drawInRectHighlighted({0, 0, 200, 30}, false);
    // The text is drawn in the top 30 points and its shadow falls 20 lower, so the band from 30 to
    // 60 holds shadow alone.
    Ink shadowBand = inkOf(d.context->makeImage(), {0, 30, 200, 30});
    EXPECT_GT(shadowBand.blue, 10);
    // A blue pixel is also counted as coloured, so equal counts mean that no other colour is
    // present, as an emoji would bring.
    EXPECT_EQ(shadowBand.coloured, shadowBand.blue) << "no emoji in the shadow";
}

TEST(LDTextElement, AlignedTextIsDrawnInItsRectangle) {
    auto e = element("Mid");
    e->setTextAlignment(1);
    Drawing d;
    e->drawInRectHighlighted({0, 0, 200, 40}, false);
    Ink ink = d.ink();
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 100, 3) << "centred in the rectangle";
}

TEST(LDTextElement, TallStyledTextOverflowsEquallyAboveAndBelow) {
    SysCache::evictAllCaches();
    auto e = element("");
    auto text = styledText("Tall", 24)->copy();
    double height = _ldSizeWithConstraints(text, {200, 1e9}).height;
    // Measuring left a renderer with its own bounds in the cache; it has to go so that the bounds
    // checked below come from the drawing.
    SysCache::evictAllCaches();
    ASSERT_GT(height, 20);
    e->setAttributedText(text);
    Drawing d(200, 100);
    EXPECT_EQ(e->drawInRectHighlighted({0, 40, 200, 20}, false), (DwSize{0, 0}));
    auto renderer = _ldRenderer(text);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->bounds().size.height, height) << "drawn in a rectangle as tall as the text";
    Ink overflowing = d.ink();
    Drawing reference(200, 100);
    e->drawInRectHighlighted({0, 40, 200, height}, false);
    // The reference box is exactly as tall as the text, so its ink shows the position without
    // overflow. Were the text 30 high in the box of 20, the ink would start 5 points higher.
    EXPECT_NEAR(overflowing.minY, reference.ink().minY - (height - 20) / 2, 1.0) << "half the overflow above";
}
