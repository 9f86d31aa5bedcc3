/*
 * Plays taps, drags and cancelled touches on the three-part ribbon and checks which segment is
 * selected and what its delegate hears. A ribbon is put in a driver's window with a listener that
 * notes the selected index at each call. Other tests compare pixels, to see that a selection made
 * in code and a new width are really drawn.
 */
#include "controls/ControlPlaying.h"

#include "ludora/controls/LDRibbonSegmentedControl.h"
#include "ludora/core/LDLocalization.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

/// Keeps every control it is told of.
class Listener : public SysObject, public LDRibbonSegmentedControlDelegate {
public:
    std::vector<unsigned> told;
    void ribbonSegmentedControlChanged(const Ref<LDRibbonSegmentedControl>& control) override {
        // The index is read during the call, so the control must have changed its selection before
        // it tells the delegate.
        told.push_back(control->selectedSegmentIndex());
    }
};

/// A ribbon of `width` in a window, with a listener.
struct Ribbon {
    SysUIDriver driver;
    Ref<LDRibbonSegmentedControl> control;
    Ref<Listener> listener = make<Listener>();

    explicit Ribbon(double width) {
        control = make<LDRibbonSegmentedControl>();
        control->setFrame({0, 100, width, control->defaultHeight()});
        control->setDelegate(listener);
        driver.window()->addSubview(control);
    }
    unsigned tapAt(double x) {
        // The ribbon's top is at y 100 in the window, so this taps at half its height. x needs no
        // shift, since the ribbon starts at 0.
        driver.tapAt({x, 100 + control->bounds().height() / 2});
        return control->selectedSegmentIndex();
    }
};

} // namespace

TEST(LDRibbonSegmentedControl, TapsSelectByThirdsAndAlwaysTellTheDelegate) {
    struct Case {
        double width, x;
        unsigned segment;
    };
    // The limits fit 16 points at each end and three equal parts between them. At 320 a part is
    // (320 - 32) / 3 = 96, so the middle one runs from 112 to 208. At 300 a part is 89.33, with
    // limits near 105.33 and 194.67.
    const Case cases[] = {
        {320, 20, 0},  {320, 111.5, 0}, {320, 112, 1},   {320, 207.5, 1}, {320, 208, 2},
        {320, 310, 2}, {300, 105, 0},   {300, 105.5, 1}, {300, 194.5, 1}, {300, 195, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, tapped at " << c.x);
        // A new ribbon for each case keeps the listener's list down to the one tap.
        Ribbon ribbon(c.width);
        EXPECT_EQ(ribbon.tapAt(c.x), c.segment);
        EXPECT_EQ(ribbon.listener->told, std::vector<unsigned>{c.segment});
    }

    Ribbon ribbon(320);
    ribbon.tapAt(20);
    ribbon.tapAt(20);
    EXPECT_EQ(ribbon.listener->told, (std::vector<unsigned>{0, 0})) << "the selected segment is told again";
}

TEST(LDRibbonSegmentedControl, ADragOrACancelledTouchSelectsNothing) {
    Ribbon ribbon(320);
    double y = 100 + ribbon.control->bounds().height() / 2;
    // The drag starts on the first segment and ends on the third. The index is 0 from the start,
    // so it could not show a wrong choice of the first segment, but the empty list does.
    ribbon.driver.drag({60, y}, {260, y});
    {
        Finger finger(ribbon.driver, {260, y});
        finger.cancel();
    }
    EXPECT_EQ(ribbon.control->selectedSegmentIndex(), 0u);
    EXPECT_TRUE(ribbon.listener->told.empty());
}

TEST(LDRibbonSegmentedControl, SelectingFromCodeRedrawsAndTellsNobody) {
    Ribbon ribbon(320);
    // Drawing once clears the first request for display. Without it needsDisplay would be true
    // below whatever the setter did.
    ribbon.driver.render();
    // Each call looks at the ribbon as it is then, so the same x can be compared before and after
    // the selection moves.
    auto segmentPixels = [&](double x) {
        return colorAt(ribbon.driver, ribbon.control, {x, 8});
    };
    // Points on the selection art, clear of the labels.
    DwColor first = segmentPixels(30), middle = segmentPixels(130), last = segmentPixels(290);

    ribbon.control->setSelectedSegmentIndex(LDRibbonSegmentThisWeek);
    EXPECT_TRUE(ribbon.control->needsDisplay());
    EXPECT_NE(segmentPixels(30), first) << "the selection left the first segment";
    EXPECT_NE(segmentPixels(130), middle) << "and lies under the middle one";
    EXPECT_EQ(segmentPixels(290), last);
    EXPECT_TRUE(ribbon.listener->told.empty());
}

TEST(LDRibbonSegmentedControl, ShowsTheThreeTimeScopes) {
    auto labels = LDRibbonSegmentedControl::labels();
    EXPECT_EQ(labels[0], LDLocalizedString("TIME_SCOPE_TODAY_UPPERCASE"));
    for (const std::string& label : labels)
        EXPECT_EQ(label.find("TIME_SCOPE"), std::string::npos) << "a text of the strings table, not its key";
    auto control = make<LDRibbonSegmentedControl>();
    EXPECT_GT(control->defaultHeight(), 20);
    EXPECT_GT(control->minimumWidth(), 3 * 20 + 32);

    // Squeezed far below its least width, it still draws, in one small size.
    Ribbon narrow(140);
    // At 140 a part is (140 - 32) / 3 = 36, so the middle segment runs from 52 to 88 and holds x
    // 70.
    EXPECT_EQ(narrow.tapAt(70), 1u);
    narrow.driver.render();
}

TEST(LDRibbonSegmentedControl, ANewWidthIsDrawnAnewNotStretched) {
    auto pictureOf = [](Ribbon& ribbon) {
        // The ribbon's frame is cut out of the window's picture row by row, so two ribbons at the
        // same place can be compared pixel by pixel.
        Ref<DwImage> window = ribbon.driver.snapshot();
        DwRect rect = ribbon.control->frame();
        std::vector<DwColor> pixels;
        for (int y = int(rect.minY()); y < int(rect.maxY()); y++)
            for (int x = int(rect.minX()); x < int(rect.maxX()); x++)
                pixels.push_back(window->pixelAt(x, y));
        return pixels;
    };
    std::vector<DwColor> expected;
    {
        Ribbon wide(480);
        expected = pictureOf(wide);
    }
    // As when the table under the leaderboard's header turns.
    Ribbon ribbon(320);
    // The ribbon must have been drawn at 320 first, or there would be no old picture that could be
    // stretched to 480.
    ribbon.driver.render();
    ribbon.control->setFrame({0, 100, 480, ribbon.control->defaultHeight()});
    EXPECT_TRUE(pictureOf(ribbon) == expected);
}
