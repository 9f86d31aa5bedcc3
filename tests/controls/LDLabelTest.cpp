// The label: the text it builds from its settings, its size answers and what it draws.

#include "look/text/LDTextTestSupport.h"

#include "ludora/controls/LDLabel.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/draw/SysColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace ludora;
using namespace ludora::test;

namespace {

// The frame matters even for tests that only read the text: the label builds its string for its
// bounds, and none at all when the height is 0.
Ref<LDLabel> labelOf(const std::string& text, DwRect frame = {0, 0, 200, 40}) {
    auto label = make<LDLabel>(frame);
    label->setFont(SysFont::fontWithNameSize("Georgia", 16));
    label->setText(text);
    return label;
}

Ref<TyParagraphStyle> styleOf(const Ref<SysAttributedString>& text, std::size_t at = 0) {
    return text->attributeAtIndex(TyParagraphStyleAttributeName, at).object<TyParagraphStyle>();
}

Ref<TyFont> fontOf(const Ref<SysAttributedString>& text, std::size_t at = 0) {
    return text->attributeAtIndex(TyFontAttributeName, at).object<TyFont>();
}

/// The label drawn in red on a clear picture of its size.
Ref<DwImage> drawn(const Ref<LDLabel>& label) {
    // Any pending layout is done first, so that the drawing uses the current frame and settings.
    label->layoutIfNeeded();
    auto context = DwContext::createBitmap(label->bounds().size, 1);
    // Drawing goes to the current context, so push and pop must pair up or later drawing would
    // land in this bitmap. The function sets no colour itself; callers make the text red
    // beforehand.
    DwContext::pushCurrent(context);
    label->drawTextInRect(label->bounds());
    DwContext::popCurrent();
    return context->makeImage();
}

} // namespace

// The built string is cached, and comparing pointers shows whether it was built again. Because
// first keeps the old string alive, a new one cannot turn up at the same address.
TEST(LDLabel, BuildsItsTextOnceUntilASettingChangesIt) {
    auto label = labelOf("Tiles");
    auto first = label->attributedString();
    ASSERT_TRUE(first);
    label->setText("Tiles");
    EXPECT_EQ(label->attributedString(), first) << "the same text builds nothing";
    label->setTextColor(SysColor::whiteColor());
    EXPECT_EQ(label->attributedString(), first) << "colours are the renderer's, not the text's";
    label->setText("Tiles 2");
    EXPECT_NE(label->attributedString(), first);
    EXPECT_EQ(label->attributedString()->string(), "Tiles 2");

    // Every line is exactly as high as the text's line; the colour is the context's.
    auto built = label->attributedString();
    float line = label->typelineRenderer()->lineHeightForAttributedString(built);
    // Equal minimum and maximum pin each line to the renderer's height.
    EXPECT_EQ(styleOf(built)->minimumLineHeight(), line);
    EXPECT_EQ(styleOf(built)->maximumLineHeight(), line);
    // With the colour taken from the context, changing it needs no new string, which is why
    // setTextColor above leaves the cache alone.
    EXPECT_TRUE(built->attributeAtIndex(TyForegroundColorFromContextAttributeName, 0) == SysValue(1));

    label->setText(std::nullopt);
    EXPECT_FALSE(label->attributedString());
    EXPECT_FALSE(labelOf("Tiles", {0, 0, 200, 0})->attributedString()) << "no height, no text";
}

// The label's own font and paragraph style fill only the gaps in styled text. Quoting is switched
// on here to show that it applies to plain text alone.
TEST(LDLabel, StyledTextKeepsItsOwnRunsAndIsNotQuoted) {
    auto label = labelOf("");
    label->setShouldQuoteText(true);
    auto styled = make<SysMutableAttributedString>("BoldPlain");
    // The range covers "Bold", characters 0 to 3, so index 0 must keep the bold font at 20 and
    // index 6, inside "Plain", must get the label's font at 16.
    styled->addAttribute(TyFontAttributeName, TyFont::fontWithName("Georgia-Bold", 20), {0, 4});
    label->setAttributedText(styled);
    auto built = label->attributedString();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->string(), "BoldPlain");
    EXPECT_EQ(fontOf(built, 0)->fontName(), "Georgia-Bold");
    EXPECT_EQ(fontOf(built, 0)->pointSize(), 20);
    EXPECT_EQ(fontOf(built, 6)->fontName(), "Georgia");
    EXPECT_EQ(fontOf(built, 6)->pointSize(), 16);
    EXPECT_TRUE(styleOf(built, 0)) << "the defaults fill in what the caller left out";
    EXPECT_EQ(label->text(), "BoldPlain");
}

// The spaces around the text are removed before the marks are added, so the quotes sit right
// against the name.
TEST(LDLabel, PlainTextCanBeQuotedInTheLocalesMarks) {
    // This setting is shared by the whole process. It is made before the label builds its text and
    // cleared at the end, so that later tests do not run in German.
    SysLocale::setPreferredLanguages({"de"});
    auto label = labelOf("  Pia  ");
    label->setShouldQuoteText(true);
    std::string expected =
        SysLocale::current()->quotationBeginDelimiter() + "Pia" + SysLocale::current()->quotationEndDelimiter();
    EXPECT_EQ(label->attributedString()->string(), expected);
    EXPECT_EQ(expected, _ldQuotedString("Pia"));
    SysLocale::setPreferredLanguages({});
}

// Forced natural alignment wins over the host's setting, as the centred case with the flag shows.
TEST(LDLabel, AlignmentFollowsTheHostsOrIsNatural) {
    struct Case {
        SysTextAlignment host;
        bool natural;
        TyTextAlignment expected;
    };
    for (Case c : {Case{SysTextAlignment::left, false, TyTextAlignment::left},
                   Case{SysTextAlignment::center, false, TyTextAlignment::centered},
                   Case{SysTextAlignment::right, false, TyTextAlignment::right},
                   Case{SysTextAlignment::center, true, TyTextAlignment::natural}}) {
        auto label = labelOf("Tiles");
        label->setTextAlignment(c.host);
        label->setForceNaturalAlignment(c.natural);
        EXPECT_EQ(styleOf(label->attributedString())->alignment(), c.expected) << int(c.host) << c.natural;
    }
    // Natural alignment puts right-to-left text at the right edge.
    auto hebrew = labelOf("\u05E9\u05DC\u05D5\u05DD", {0, 0, 300, 30});
    hebrew->setForceNaturalAlignment(true);
    hebrew->setTextColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    // The word is far narrower than 100 points at this size, so ink that starts beyond 200 of 300
    // means it was set against the right edge.
    Ink ink = inkOf(drawn(hebrew));
    ASSERT_GT(ink.any, 0);
    EXPECT_GT(ink.minX, 200);
}

// A fitting label's font size depends on the width, so a new width makes its cached string stale.
// Without fitting the string stays valid and only the layout has to be redone.
TEST(LDLabel, AFittingLabelBuildsItsTextAgainForANewWidth) {
    std::string name = "A rather long name for a small label";
    auto fitting = labelOf(name);
    fitting->setAdjustsFontSizeToFitWidth(true);
    fitting->setMinimumFontSize(6);
    auto wide = fitting->attributedString();
    fitting->setFrame({0, 0, 120, 40});
    EXPECT_TRUE(fitting->needsLayout());
    auto narrow = fitting->attributedString();
    EXPECT_NE(narrow, wide);
    EXPECT_LT(fontOf(narrow)->pointSize(), fontOf(wide)->pointSize());

    auto fixed = labelOf(name);
    auto before = fixed->attributedString();
    // Clears the layout flag, so that finding it raised afterwards can only come from the new
    // frame.
    fixed->layoutIfNeeded();
    fixed->setFrame({0, 0, 120, 40});
    EXPECT_TRUE(fixed->needsLayout()) << "a new size lays out again";
    EXPECT_EQ(fixed->attributedString(), before) << "but builds nothing without fitting";
}

// Size answers are cached by constraints, so each setting that affects them has to drop the cache.
// A setter that forgot to would return the earlier size for the same question.
TEST(LDLabel, SizeAnswersFollowEverySettingThatChangesThem) {
    // The answer for the same constraints, before and after each change.
    struct Case {
        const char* change;
        std::function<void(LDLabel&)> apply;
    };
    const Case cases[] = {
        {"text",
         [](LDLabel& l) {
             l.setText("Short");
         }},
        {"lines",
         [](LDLabel& l) {
             l.setNumberOfLines(1);
         }},
        {"fitting",
         [](LDLabel& l) {
             l.setAdjustsFontSizeToFitWidth(true);
         }},
        {"shadow",
         [](LDLabel& l) {
             l.setShadowOffset({0, 1});
         }},
    };
    for (const Case& c : cases) {
        auto label = labelOf("Words enough to fill three lines of a label at this size, or so");
        // The starting values are set explicitly so that each change really is one: wrapped lines
        // before a limit of 1, and no shadow offset before (0, 1). The minimum font size matters
        // once fitting is on.
        label->setNumberOfLines(0);
        label->setLineBreakMode(TyLineBreakMode::wordWrap);
        label->setShadowOffset({0, 0});
        label->setMinimumFontSize(8);
        DwSize before = label->sizeThatFits({150, 500});
        // Asking again with nothing changed must give the same size, and leaves an answer in the
        // cache for the change to invalidate.
        EXPECT_EQ(label->sizeThatFits({150, 500}), before);
        c.apply(*label);
        EXPECT_NE(label->sizeThatFits({150, 500}), before) << c.change;
    }

    // A shadow offset of (0, 1) adds one point of height, and the fitted size is reported.
    auto label = labelOf("Tiles");
    label->setShadowOffset({0, 0});
    DwSize plain = label->sizeThatFits({200, 100});
    label->setShadowOffset({0, 1});
    EXPECT_EQ(label->sizeThatFits({200, 100}), DwSize(plain.width, plain.height + 1));

    auto empty = labelOf("");
    EXPECT_EQ(empty->sizeThatFits({200, 100}), DwSize(0, 0)) << "a shadow above no text makes no negative size";

    auto shrinking = labelOf("A long name to be fitted");
    // The text does not fit 60 points even at the minimum, so the size reported is the minimum
    // itself, 12 and later 10.
    shrinking->setAdjustsFontSizeToFitWidth(true);
    shrinking->setMinimumFontSize(12);
    float fontSize = 0;
    shrinking->sizeThatFitsCalculatedFontSize({60, 40}, &fontSize);
    EXPECT_EQ(fontSize, 12);
    // Reset so that the second 12 must have been written by this call and is not left from the
    // first; a cached answer has to carry the font size too.
    fontSize = 0;
    shrinking->sizeThatFitsCalculatedFontSize({60, 40}, &fontSize);
    EXPECT_EQ(fontSize, 12) << "from the cached answer";
    shrinking->setMinimumFontSize(10);
    shrinking->sizeThatFitsCalculatedFontSize({60, 40}, &fontSize);
    EXPECT_EQ(fontSize, 10);
}

// A frame of width 0 is taken as having no limit, not as no room. The expected width is measured
// by the renderer with a million points to spare.
TEST(LDLabel, SizeToFitWithoutAWidthMeasuresWithoutALimit) {
    std::string text = "A line far longer than any label would be wide";
    auto label = labelOf(text, {5, 6, 0, 30});
    label->setShadowOffset({0, 0});
    label->sizeToFit();
    DwSize line = label->typelineRenderer()->suggestFrameSizeForStringWithConstraintsFitsRange(
        label->attributedStringForBounds({0, 0, 1e6, 30}), {1e6, 30}, nullptr);
    EXPECT_EQ(label->frame().origin, DwPoint(5, 6));
    EXPECT_GT(label->frame().size.width, 300);
    // The label may round its size, so up to 1.5 points of difference are allowed.
    EXPECT_NEAR(label->frame().size.width, line.width, 1.5);
    EXPECT_GE(label->frame().size.height, line.height) << "at least one line";
    // 3.4e38 lies just below the largest float, so the height is practically unlimited and still
    // survives conversion to float.
    EXPECT_EQ(label->preferredHeightForWidth(1e6f), float(label->sizeThatFits({1e6, 3.4e38}).height));
}

// Measuring and drawing share one renderer. Asking for a size in a narrower space must not change
// what is drawn, so a measured label is compared with an untouched twin.
TEST(LDLabel, AMeasuredLabelStillDrawsItsOwnText) {
    std::string name = "A rather long name to fit";
    auto plain = labelOf(name);
    plain->setAdjustsFontSizeToFitWidth(true);
    plain->setMinimumFontSize(6);
    plain->setTextColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    auto measured = labelOf(name);
    measured->setAdjustsFontSizeToFitWidth(true);
    measured->setMinimumFontSize(6);
    measured->setTextColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    // Laid out before measuring, so the narrow text is the last thing the renderer was given
    // before the drawing.
    measured->layoutIfNeeded();
    measured->sizeThatFits({60, 40}); // leaves the text fitted to 60 points in the renderer
    Ink own = inkOf(drawn(plain));
    Ink after = inkOf(drawn(measured));
    ASSERT_GT(own.any, 0);
    EXPECT_EQ(after.maxX, own.maxX);
    EXPECT_EQ(after.any, own.any);
}

// Two lines have one gap between them, so a leading of 6 makes the inked area 6 taller, not 12;
// one point is allowed for rounding.
TEST(LDLabel, LeadingSpacesTheLinesItDraws) {
    auto label = labelOf("Two lines of text with extra leading between them", {0, 0, 220, 60});
    label->setNumberOfLines(2);
    label->setLineBreakMode(TyLineBreakMode::wordWrap);
    label->setTextColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    Ink tight = inkOf(drawn(label));
    // The line count is checked after both drawings, since the heights can only be compared if the
    // text broke into the same number of lines.
    EXPECT_EQ(label->actualLineCount(), 2u);
    label->setLeading(6);
    Ink spaced = inkOf(drawn(label));
    EXPECT_EQ(label->actualLineCount(), 2u);
    EXPECT_NEAR((spaced.maxY - spaced.minY) - (tight.maxY - tight.minY), 6, 1);
}
