/*
 * Drives a three-segment control through a simulated device and checks its selection, highlight,
 * layout and drawing. Scene puts the control in the driver's window and joins a Listener to its
 * value-changed event, so a tap runs from the driver through the control to the listener, which
 * notes the selection it reads back at that moment. The size test needs no touches and works on a
 * bare control.
 */
#include "ludora/host/ui/SysSegmentedControl.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

const SysAction<> changedAction{"segmentChanged"};

// Paints the whole bitmap in one colour, so a pixel read from a snapshot tells which picture was
// drawn there.
Ref<SysImage> solid(DwSize size, DwColor color) {
    Ref<DwContext> context = DwContext::createBitmap(size, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, size.width, size.height});
    return SysImage::imageWithDwImage(context->makeImage());
}

/// Counts the value-changed events of a control, remembering the selection each one saw.
class Listener : public SysResponder {
public:
    std::vector<int> seen;
    Ref<SysSegmentedControl> control;
    // The handler reads the control when the event arrives, so control must be set before the
    // first touch; Scene does that right after making the listener.
    void didConstruct() override {
        handleAction(changedAction, std::function<void()>([this] { seen.push_back(control->selectedSegmentIndex()); }));
    }
};

struct Scene {
    Scene() {
        control = make<SysSegmentedControl>(std::vector<std::string>{"Today", "Week", "All"});
        control->setFrame({10, 100, 300, 30});
        driver.window()->addSubview(control);
        listener = make<Listener>();
        listener->control = control;
        control->addTargetActionForControlEvents(listener, changedAction, SysControlEventValueChanged);
        driver.render();
    }
    // Adds the origin given to the control's frame, since the driver takes window coordinates.
    // Segment 1 spans x 100 to 200 of the 300 points, so its centre is at 160, 115 in the window.
    DwPoint segmentCentre(std::size_t index) const {
        DwRect r = control->rectForSegmentAtIndex(index);
        return {10 + r.midX(), 100 + r.midY()};
    }
    SysUIDriver driver;
    Ref<SysSegmentedControl> control;
    Ref<Listener> listener;
};

TEST(SysSegmentedControl, ATapSelectsAndReportsOnlyAChange) {
    Scene s;
    EXPECT_EQ(s.control->selectedSegmentIndex(), SysSegmentedControl::noSegment);
    s.driver.tapAt(s.segmentCentre(1));
    s.driver.tapAt(s.segmentCentre(1));
    s.driver.tapAt(s.segmentCentre(2));
    EXPECT_EQ(s.listener->seen, (std::vector<int>{1, 2}));

    s.control->setSelectedSegmentIndex(0);
    // An index outside the segments clears the selection of 0 instead of leaving it.
    s.control->setSelectedSegmentIndex(7);
    EXPECT_EQ(s.control->selectedSegmentIndex(), SysSegmentedControl::noSegment) << "outside the segments";
    s.control->setSelectedSegmentIndex(0);
    EXPECT_EQ(s.listener->seen.size(), 2u) << "setting from code reports nothing";
}

TEST(SysSegmentedControl, ADragFollowsTheFingerAndALiftOutsideSelectsNothing) {
    Scene s;
    s.driver.drag(s.segmentCentre(0), s.segmentCentre(2));
    EXPECT_EQ(s.control->selectedSegmentIndex(), 2) << "the segment under the finger at the end";
    // The control ends at y 130, so this lift at 300 is far below it and the earlier selection of
    // 2 stays.
    s.driver.drag(s.segmentCentre(0), {160, 300});
    EXPECT_EQ(s.control->selectedSegmentIndex(), 2);
    EXPECT_EQ(s.control->highlightedSegmentIndex(), SysSegmentedControl::noSegment);
    EXPECT_EQ(s.listener->seen, (std::vector<int>{2}));

    s.control->setEnabled(false);
    s.driver.tapAt(s.segmentCentre(0));
    EXPECT_EQ(s.control->selectedSegmentIndex(), 2) << "a disabled control takes no taps";
}

TEST(SysSegmentedControl, EachSizeHasItsDefaultHeight) {
    auto control = make<SysSegmentedControl>(std::vector<std::string>{"A", "B"});
    EXPECT_EQ(control->frame().height(), 30);
    control->setFrame({5, 6, 200, 30});
    control->setControlSize(SysControlSize::small);
    // The smaller size changes the height alone; origin and width stay as they were set.
    EXPECT_EQ(control->frame(), (DwRect{5, 6, 200, 24}));
    EXPECT_EQ(control->sizeThatFits({}).height, 24);
    EXPECT_EQ(control->rectForSegmentAtIndex(1), (DwRect{100, 0, 100, 24}));
    EXPECT_EQ(control->segmentAtPoint({150, 10}), 1);
    EXPECT_EQ(control->segmentAtPoint({250, 10}), SysSegmentedControl::noSegment);
}

TEST(SysSegmentedControl, ItDrawsItsAppearanceRecordAndANilPictureTakesTheNormalOne) {
    Scene s;
    DwColor red = DwColor::rgba(1, 0, 0), green = DwColor::rgba(0, 1, 0), blue = DwColor::rgba(0, 0, 1);
    SysSegmentedControlAppearance look;
    look.states[SysControlStateNormal] = {
        solid({10, 30}, red), solid({2, 30}, blue), solid({2, 30}, blue), SysColor::whiteColor(), nullptr, {}};
    // Just the normal state has blue dividers, so blue beside the selected segment must come from
    // that record.
    look.states[SysControlStateSelected] = {solid({10, 30}, green), nullptr, nullptr,
                                            SysColor::whiteColor(), nullptr, {}};
    look.states[SysControlStateHighlighted] = {nullptr, nullptr, nullptr, SysColor::whiteColor(), nullptr, {}};
    s.control->setAppearance(look);
    s.control->setSelectedSegmentIndex(1);
    Ref<DwImage> shot = s.driver.snapshot();
    auto at = [&](double x) {
        return shot->pixelAt(int(10 + x), 102);
    };
    EXPECT_NEAR(at(50).red, 1, 0.02) << "normal";
    EXPECT_NEAR(at(150).green, 1, 0.02) << "selected";
    // Both edges of segment 1 are sampled, at 100 and 200.
    EXPECT_NEAR(at(100).blue, 1, 0.02) << "the normal divider where the selected state has none";
    EXPECT_NEAR(at(200).blue, 1, 0.02);
}

} // namespace
} // namespace ludora
