/*
 * Checks a segmented header control from both ends: the width arithmetic as plain numbers, and the
 * finished control in a driver's window, where taps go in and pixels, labels and delegate calls
 * come out. Most tests go through Header, which gives the control equal widths at a known place,
 * so positions can be worked out by hand. Layout nodes and processed labels live separately: a
 * change of selection replaces the labels that are drawn but keeps the nodes, while new labels, a
 * new look or a new width must show in the next picture. Those tests render first, so that an old
 * layout exists to be kept or replaced.
 */
#include "controls/ControlPlaying.h"

#include "ludora/controls/LDHeaderSegmentedControl.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/look/text/LDStringAttributes.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

using Style = LDHeaderSegmentedControlStyle;
using Rule = LDHeaderSegmentWidthAllocationStyle;

class Listener : public SysObject, public LDHeaderSegmentedControlDelegate {
public:
    std::vector<unsigned> told;
    void headerSegmentedControlChanged(const Ref<LDHeaderSegmentedControl>& control) override {
        // Reads the index back from the control, so each entry also proves that the selection had
        // already changed when the delegate was called.
        told.push_back(control->selectedSegmentIndex());
    }
};

/// A header strip of three short labels, 320 wide, in a window.
struct Header {
    // Declared first so that it is built before the control, whose starting style depends on the
    // device, and destroyed after it.
    SysUIDriver driver;
    Ref<LDHeaderSegmentedControl> control = make<LDHeaderSegmentedControl>();
    Ref<Listener> listener = make<Listener>();

    explicit Header(std::vector<LDHeaderSegmentLabel> labels = {"Friends", "Games", "Me"}, double width = 320) {
        // A new control starts with the enlargingCenter rule. Equal widths keep segment edges
        // independent of how wide the font makes each label.
        control->setSegmentWidthAllocationStyle(Rule::equal);
        control->setLabels(std::move(labels));
        control->setFrame({0, 100, width, control->defaultHeight()});
        control->setDelegate(listener);
        driver.window()->addSubview(control);
    }
    std::vector<DwRect> segments() {
        std::vector<DwRect> rects;
        // The block leaves its bool untouched, so the enumeration is not cut short and the number
        // of rects is the number of segments.
        control->enumerateSegmentContentRectsUsingBlock(
            [&](std::size_t, const Ref<SysImage>&, const DwRect& r, bool&) { rects.push_back(r); });
        return rects;
    }
    // The frame starts at x 0, so x means the same in the window and in the control; y is the
    // middle of a strip whose top is at 100.
    void tapAt(double x) { driver.tapAt({x, 100 + control->bounds().height() / 2}); }
};

// Both lists must have the same length, since desired is indexed by the positions of widths. The
// label stays null because the width rules tested with these nodes work on numbers alone.
std::vector<LDHeaderSegmentNode> nodes(std::vector<float> widths, std::vector<float> desired) {
    std::vector<LDHeaderSegmentNode> result;
    for (std::size_t i = 0; i < widths.size(); ++i)
        result.push_back({desired[i], widths[i], nullptr});
    return result;
}

std::vector<float> widthsOf(const std::vector<LDHeaderSegmentNode>& nodes) {
    std::vector<float> widths;
    for (const LDHeaderSegmentNode& node : nodes)
        widths.push_back(node.width);
    return widths;
}

Ref<SysColor> foregroundAt(const Ref<SysMutableAttributedString>& label, std::size_t index) {
    return label->attributeAtIndex(LDStringAttributeForegroundColor, index).object<SysColor>();
}

// The pointer test comes first and also makes two nulls equal; a single null is unequal and is
// never dereferenced.
bool sameColor(const Ref<SysColor>& a, const Ref<SysColor>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

} // namespace

// Two dividers of 4 leave 320 - 8 = 312 for three segments, so each is 104 wide and starts 104 + 4
// = 108 after the one before.
TEST(LDHeaderSegmentedControl, AHeaderStripSharesItsWidthAroundTheDividers) {
    Header header;
    EXPECT_EQ(header.control->dividerWidth(), 4) << "the strip's right cap";
    std::vector<DwRect> rects = header.segments();
    ASSERT_EQ(rects.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[i].minX(), 108.0 * double(i));
        EXPECT_EQ(rects[i].width(), 104);
        EXPECT_EQ(rects[i].height(), header.control->defaultHeight());
    }
}

// Calls the two layout rules directly on made-up nodes, without labels, fonts or a window. Each
// rule rewrites the widths in place and has to keep their sum.
TEST(LDHeaderSegmentedControl, WidthRules) {
    auto control = make<LDHeaderSegmentedControl>();
    struct Case {
        const char* name;
        // A pointer to a member function, so one table can drive both rules.
        LDHeaderSegmentedControl::SegmentLayout rule;
        std::vector<float> widths, desired, expected;
    };
    const auto centre = &LDHeaderSegmentedControl::layoutSegmentsEnlargingCenterNumber;
    const auto share = &LDHeaderSegmentedControl::layoutSegmentsProportionallyNumber;
    // Centre: 130 wanted from a total of 312 leaves 182, or 91 for each side; an even count has no
    // middle segment and a lone one has no neighbour to take from. Shared: the first segment lacks
    // 40 and the others can spare 40 and 10, so they give 40 * 40 / 50 = 32 and 10 * 40 / 50 = 8.
    // With too little room, the 10 to spare is split between two equal needs, 5 each.
    const Case cases[] = {
        {"centre grows", centre, {104, 104, 104}, {50, 130, 50}, {91, 130, 91}},
        {"centre fits", centre, {104, 104, 104}, {50, 90, 50}, {104, 104, 104}},
        {"even count", centre, {80, 80, 80, 80}, {50, 130, 130, 50}, {80, 80, 80, 80}},
        {"one", centre, {300}, {400}, {300}},
        {"shared", share, {100, 100, 100}, {140, 60, 90}, {140, 68, 92}},
        {"too little room", share, {100, 100, 100}, {160, 90, 160}, {105, 90, 105}},
        {"nobody short", share, {100, 100, 100}, {60, 90, 100}, {100, 100, 100}},
        {"no room", share, {100, 100, 100}, {140, 100, 120}, {100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh nodes for each case, because the rule changes them.
        std::vector<LDHeaderSegmentNode> n = nodes(c.widths, c.desired);
        (control.get()->*c.rule)(n, n.size());
        std::vector<float> widths = widthsOf(n);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.expected[i], 1e-3);
    }
}

// With segments at 0 to 104, 108 to 212 and 216 to 320, follows which touches count as a choice
// and which of those reach the delegate.
TEST(LDHeaderSegmentedControl, TapsChangeTheSelectionOnlyOnAnotherSegment) {
    Header header;
    // Segment 0 is selected from the start, so this tap hits a segment and still changes nothing.
    header.tapAt(50);
    header.tapAt(106); // the gap between the first two
    header.tapAt(400); // beyond the last
    EXPECT_TRUE(header.listener->told.empty());
    EXPECT_EQ(header.control->selectedSegmentIndex(), 0u);

    header.tapAt(260);
    EXPECT_EQ(header.listener->told, std::vector<unsigned>{2});
    header.tapAt(150);
    EXPECT_EQ(header.listener->told, (std::vector<unsigned>{2, 1}));

    header.control->setSelectedSegmentIndex(0);
    EXPECT_EQ(header.listener->told.size(), 2u) << "set from code: nobody is told";

    // The drag starts on the selected segment and ends on the third, so taking either the start or
    // the end as a tap can be told apart: the latter would select 2.
    double y = 100 + header.control->bounds().height() / 2;
    header.driver.drag({50, y}, {260, y});
    {
        // The finger goes down on an unselected segment. Had the touch selected on the way down,
        // the index would be 2 despite the cancel.
        Finger finger(header.driver, {260, y});
        finger.cancel();
    }
    EXPECT_EQ(header.control->selectedSegmentIndex(), 0u) << "a drag or a cancelled touch is no tap";
    EXPECT_EQ(header.listener->told.size(), 2u);
}

// The selection shows in two ways, the label's colour attribute and the art behind it, and both
// must move from the first segment to the last.
TEST(LDHeaderSegmentedControl, TheSelectionColoursItsLabelAndMovesItsArt) {
    auto theme = LDUITheme::sharedTheme();
    Header header;
    header.driver.render();
    // The two points lie in the first and last segments, 10 in from either end. At 7 down they are
    // past the strip's selection insets, which are 5 at most, so the selected art reaches them.
    DwColor firstBefore = colorAt(header.driver, header.control, {10, 7});
    DwColor lastBefore = colorAt(header.driver, header.control, {310, 7});
    // Bound by reference, so it is read before the selection changes; the two colours above are
    // values and can be compared afterwards.
    const auto& before = header.control->processedLabels();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_TRUE(
        sameColor(foregroundAt(before[0], 0), theme->color(LDThemeColor::headerSegmentedControlSelectedTextColor)));
    EXPECT_TRUE(sameColor(foregroundAt(before[2], 0), theme->color(LDThemeColor::labelColor)));

    header.control->setSelectedSegmentIndex(2);
    const auto& after = header.control->processedLabels();
    EXPECT_TRUE(sameColor(foregroundAt(after[0], 0), theme->color(LDThemeColor::labelColor)));
    EXPECT_TRUE(
        sameColor(foregroundAt(after[2], 0), theme->color(LDThemeColor::headerSegmentedControlSelectedTextColor)));
    EXPECT_NE(colorAt(header.driver, header.control, {10, 7}), firstBefore);
    EXPECT_NE(colorAt(header.driver, header.control, {310, 7}), lastBefore);
}

// Nodes hold the labels they were measured with, while a new selection makes recoloured labels for
// drawing. The layout must therefore own its labels and not rely on the drawn ones to keep them
// alive.
TEST(LDHeaderSegmentedControl, ALayoutKeepsTheLabelsItMeasuredThroughAChangeOfSelection) {
    Header header;
    header.driver.render();
    ASSERT_TRUE(header.control->segmentNodes());
    // A weak reference, so the test does not itself keep the label alive; locking it later
    // succeeds only if something else still holds it.
    WeakRef<SysMutableAttributedString> measured = (*header.control->segmentNodes())[1].label;
    header.tapAt(150);
    header.driver.render();
    ASSERT_TRUE(header.control->segmentNodes()) << "the layout stays";
    Ref<SysMutableAttributedString> label = measured.lock();
    ASSERT_TRUE(label) << "and so do the labels it holds";
    EXPECT_EQ(label->string(), "Games");
    EXPECT_NE(label, header.control->processedLabels()[1]) << "while the drawing uses new ones";
}

// Each change is made after a render has cleared needsDisplay, so a raised flag can be put down to
// that change.
TEST(LDHeaderSegmentedControl, NewLabelsOrLookAreDrawnAtOnce) {
    Header header;
    header.driver.render();
    ASSERT_FALSE(header.control->needsDisplay());
    Ref<DwImage> before = header.driver.snapshot();

    // New strings with equal contents: labels are compared by value, and an equal set must neither
    // drop the layout nor ask for a redraw.
    header.control->setLabels({"Friends", "Games", "Me"});
    EXPECT_FALSE(header.control->needsDisplay()) << "the labels held already: nothing to do";
    EXPECT_TRUE(header.control->segmentNodes());

    header.control->setLabels({"Today", "Week"});
    EXPECT_TRUE(header.control->needsDisplay());
    header.driver.render();
    EXPECT_EQ(header.segments().size(), 2u);

    header.control->setSegmentedControlStyle(Style::ribbon);
    EXPECT_TRUE(header.control->needsDisplay());
    header.driver.render();
    EXPECT_EQ(header.control->dividerImage() != nullptr, true);
    Ref<TyFont> font = header.control->processedLabels()[0]->attributeAtIndex(TyFontAttributeName, 0).object<TyFont>();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName(), LDUITheme::sharedTheme()->font(LDThemeFont::ribbonSegmentedControlFont)->fontName())
        << "the labels take the new look's font";

    // Labels given to a control that was laid out without any still show.
    SysUIDriver driver;
    auto bare = make<LDHeaderSegmentedControl>(DwRect{0, 0, 320, 30});
    driver.window()->addSubview(bare);
    driver.render();
    bare->setLabels({"One", "Two"});
    driver.render();
    EXPECT_TRUE(bare->segmentNodes());
}

// Drawing and hit testing must use the same segment rects after a resize. A control widened from
// 320 to 480 is compared, pixel by pixel, with one that was 480 wide from the beginning.
TEST(LDHeaderSegmentedControl, ANewWidthIsDrawnWhereTheTapsNowFall) {
    auto pictureAt = [](Header& header) {
        Ref<DwImage> window = header.driver.snapshot();
        DwRect rect = header.control->frame();
        std::vector<DwColor> pixels;
        for (int y = int(rect.minY()); y < int(rect.maxY()); y++)
            for (int x = int(rect.minX()); x < int(rect.maxX()); x++)
                pixels.push_back(window->pixelAt(x, y));
        return pixels;
    };
    // The reference control and its driver live in their own scope, so they are gone before the
    // second window is made.
    std::vector<DwColor> expected;
    {
        Header wide({"Friends", "Games", "Me"}, 480);
        expected = pictureAt(wide);
    }
    Header header;
    // Draws the 320 layout first; without it there would be no old picture or layout that could
    // wrongly survive the new frame.
    header.driver.render();
    header.control->setFrame({0, 100, 480, header.control->defaultHeight()});
    EXPECT_NEAR(header.segments().back().maxX(), 480, 0.01) << "the segments follow the width";
    EXPECT_TRUE(pictureAt(header) == expected) << "and so does the picture";
}

// Each look brings a full set of art, font and metrics. A value that no look defines, here 9, is
// kept as the style but takes everything else from the header strip.
TEST(LDHeaderSegmentedControl, LooksSetTheirArtFontAndMetrics) {
    struct Case {
        int style;
        LDThemeImage background;
        std::optional<LDThemeImage> divider;
        LDThemeFont font;
        double dividerOffsetY, nudge;
        DwEdgeInsets selection, caps;
    };
    const Case cases[] = {
        {0,
         LDThemeImage::segmentedControlHeaderBackground,
         std::nullopt,
         LDThemeFont::headerSegmentedControlFont,
         0,
         1,
         {5, 1, 5, 1},
         {0, 0, 0, -1}},
        {1,
         LDThemeImage::segmentedControlRibbonBackground,
         LDThemeImage::segmentedControlRibbonDivider,
         LDThemeFont::ribbonSegmentedControlFont,
         0,
         0,
         {5, 0, -5, 0},
         {0, 16, 0, 16}},
        {2,
         LDThemeImage::segmentedControlRibbonLargeFeltMask,
         LDThemeImage::segmentedControlRibbonLargeDivider,
         LDThemeFont::ribbonSegmentedControlFont,
         10,
         0,
         {0, 2, 0, 2},
         {12, 25, 13, 24}},
        {9,
         LDThemeImage::segmentedControlHeaderBackground,
         std::nullopt,
         LDThemeFont::headerSegmentedControlFont,
         0,
         1,
         {5, 1, 5, 1},
         {0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto control = make<LDHeaderSegmentedControl>();
        // Passing through both ribbon looks first means that a setting the final look forgets to
        // reset, such as the divider image or its offset of 10, shows up as a leftover.
        control->setSegmentedControlStyle(Style::ribbon);
        control->setSegmentedControlStyle(Style::largeRibbon);
        control->setSegmentedControlStyle(Style(c.style));
        EXPECT_EQ(int(control->segmentedControlStyle()), c.style);
        EXPECT_EQ(control->themeBackgroundImageSelector(), c.background);
        EXPECT_EQ(control->themeDividerImageSelector(), c.divider);
        EXPECT_EQ(control->themeFontSelector(), c.font);
        EXPECT_EQ(control->minFontSizeDelta(), 2);
        EXPECT_EQ(control->dividerOffsetY(), c.dividerOffsetY);
        EXPECT_EQ(control->textBaselineNudgeY(), c.nudge);
        EXPECT_EQ(control->selectionInsets(), c.selection);
        EXPECT_EQ(control->capInsets(), c.caps);
    }
}

// The starting style is chosen when the control is made. The handset control is therefore checked
// before the tablet driver exists, and a second control is made after it.
TEST(LDHeaderSegmentedControl, StartsAsTheDeviceWantsIt) {
    auto handset = make<LDHeaderSegmentedControl>();
    EXPECT_EQ(handset->segmentedControlStyle(), Style::headerStrip);
    EXPECT_EQ(handset->segmentWidthAllocationStyle(), Rule::enlargingCenter);
    EXPECT_EQ(handset->textPaddingWidth(), 30);
    EXPECT_EQ(handset->selectedSegmentIndex(), 0u);
    SysUIDriver tablet(SysUIDevice::tablet);
    EXPECT_EQ(make<LDHeaderSegmentedControl>()->segmentedControlStyle(), Style::largeRibbon);
}

// One size serves all labels: the one that fits worst decides, and the shrinking stops 2 points
// below the theme's size even if a label is still too wide.
TEST(LDHeaderSegmentedControl, LabelsThatDoNotFitShrinkTogetherByAtMostTheDelta) {
    // At 240 wide each segment gets (240 - 8) / 3, about 77 points, which is too narrow for these
    // texts at full size.
    Header header({"Achievements unlocked", "Leaderboards of friends", "Recently played games"}, 240);
    header.driver.render();
    float full = float(LDUITheme::sharedTheme()->font(LDThemeFont::headerSegmentedControlFont)->pointSize());
    float size = header.control->calculatedFontSize();
    EXPECT_LT(size, full);
    EXPECT_GE(size, full - 2);
    for (const auto& label : header.control->processedLabels()) {
        Ref<TyFont> font = label->attributeAtIndex(TyFontAttributeName, 0).object<TyFont>();
        ASSERT_TRUE(font);
        EXPECT_FLOAT_EQ(float(font->pointSize()), size) << label->string();
    }
}

TEST(LDHeaderSegmentedControl, OnlyTheFirstMarkedPartOfAnUnselectedLabelIsSecondary) {
    auto theme = LDUITheme::sharedTheme();
    // In "Friends 12 of 40" the marked ranges are "12" at index 8 and "40" at index 14; the text
    // between them is unmarked.
    auto marked = [] {
        auto text = make<SysMutableAttributedString>("Friends 12 of 40");
        text->addAttribute(LDStringAttributeSegmentedControlSecondaryLabelMarker, 1, {8, 2});
        text->addAttribute(LDStringAttributeSegmentedControlSecondaryLabelMarker, 1, {14, 2});
        return Ref<SysAttributedString>(text->copy());
    };
    // The same label twice: index 0 is selected and index 1 is not, so any difference in colour
    // comes from the selection.
    Header header({marked(), marked()});
    const auto& labels = header.control->processedLabels();
    Ref<SysColor> low = theme->color(LDThemeColor::lowContrastSecondaryLabelColor);
    Ref<SysColor> normal = theme->color(LDThemeColor::labelColor);
    EXPECT_TRUE(sameColor(foregroundAt(labels[1], 0), normal));
    EXPECT_TRUE(sameColor(foregroundAt(labels[1], 8), low));
    EXPECT_TRUE(sameColor(foregroundAt(labels[1], 14), normal)) << "a later marked part stays";
    EXPECT_TRUE(
        sameColor(foregroundAt(labels[0], 8), theme->color(LDThemeColor::headerSegmentedControlSelectedTextColor)))
        << "the selected label has no secondary part";
    EXPECT_EQ(labels[1]->attributeAtIndex(LDStringAttributeSegmentedControlSecondaryLabelMarker, 8).int64Value(), 1)
        << "its own attributes stay";
}

// Segments share one width, that of the widest label with its padding, multiplied by the count.
// The caps are added, and the result is cut to the width offered.
TEST(LDHeaderSegmentedControl, SizesToTheWidestLabel) {
    auto control = make<LDHeaderSegmentedControl>();
    double height = control->defaultHeight();
    EXPECT_GT(height, 0);
    EXPECT_EQ(control->sizeThatFits({300, 100}), (DwSize{-1, height})) << "no labels: the caps alone";
    control->setLabels({"Me", "Friends"});
    DwSize size = control->sizeThatFits({1000, 100});
    // 60 is twice the default text padding of 30, and the caps add -1, so two segments without any
    // text would take 119. The upper bound leaves 80 points for the word "Friends", whatever the
    // exact font metrics.
    EXPECT_GT(size.width, 2 * 60 - 1);
    EXPECT_LT(size.width, 2 * (60 + 80));
    EXPECT_EQ(control->sizeThatFits({100, 100}).width, 100);
}
