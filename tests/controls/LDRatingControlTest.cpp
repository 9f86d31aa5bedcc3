// The star controls: whole stars under the finger, what lift-off and cancel commit, the header variant.

#include "look/LookTestSupport.h"

#include "ludora/controls/LDRatingHeaderControl.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

/// A control whose stars are 100 × 20 points: red where lit, blue where not.
Ref<LDRatingControl> starsOfWidth100(const DwRect& frame = {0, 0, 100, 20}) {
    // The image's 100 points hold five stars, so one star is 20 points wide. The tests turn x
    // positions and lit columns into ratings by that figure.
    auto control = make<LDRatingControl>();
    auto brush = make<LDGameRatingBrush>();
    brush->setForegroundImage(solidImage(100, 20, DwColor::rgba(1, 0, 0)));
    brush->setBackgroundImage(solidImage(100, 20, DwColor::rgba(0, 0, 1)));
    control->setBrush(brush);
    control->setFrame(frame);
    return control;
}

/// Counts the control's value-changed events.
class ChangeCounter : public SysResponder {
public:
    static inline const SysAction<Ref<LDRatingControl>> changed{"ratingChanged:"};
    int count = 0;
    // No stored rating can be -1, as values are clamped to 0 to 5, so -1 means that no event has
    // come yet.
    float lastValue = -1;
    void didConstruct() override {
        handleAction(changed, std::function<void(Ref<LDRatingControl>)>([this](Ref<LDRatingControl> control) {
                         ++count;
                         lastValue = control->value();
                     }));
    }
    // The counter itself is the target, and the handler registered in didConstruct receives the
    // control. Events sent before this call are not counted.
    void watch(const Ref<LDRatingControl>& control) {
        control->addTargetActionForControlEvents(self<SysResponder>(), changed, SysControlEventValueChanged);
    }
};

/// How many pixel columns of the control's row 10 are lit red.
int litColumns(SysUIDriver& driver, const Ref<SysView>& view) {
    // The snapshot covers the whole window, so the control's bounds are first converted to window
    // coordinates. Reading pixels at those coordinates lets the control lie anywhere in the
    // window.
    auto picture = driver.snapshot();
    DwRect frame = view->convertRectToView(view->bounds(), nullptr);
    int lit = 0;
    for (int x = int(frame.minX()); x < int(frame.maxX()); ++x) {
        DwColor c = picture->pixelAt(x, int(frame.minY()) + 10);
        // Both channels are tested, so a blue background star or a mixed edge pixel does not count
        // as lit.
        lit += c.red > 0.8 && c.blue < 0.2;
    }
    return lit;
}

} // namespace

// The place is divided by the 20-point star width and rounded up: 20 gives 1, 20.5 gives 2. The
// first star is the exception, since x = 4 still means no stars while 4.5 means one. Places beyond
// either end give 0 or 5.
TEST(LDRatingControl, ATouchMeansTheWholeStarsLeftOfIt) {
    auto control = starsOfWidth100();
    struct Case {
        double x;
        float stars;
    };
    for (Case c :
         {Case{-3, 0}, Case{4, 0}, Case{4.5, 1}, Case{20, 1}, Case{20.5, 2}, Case{99, 5}, Case{100, 5}, Case{150, 5}}) {
        // The y of 50 lies below the 20-point control, so these cases also show that the height of
        // the touch does not enter the result.
        EXPECT_EQ(control->valueForPoint({c.x, 50}), c.stars) << c.x;
    }
    // In a wider control the stars are centred on whole points and x counts from their left edge.
    control->setFrame({0, 0, 151, 40});
    // The spare width is 151 - 100 = 51, whose half, 25.5, goes down to 25. The spare height of 20
    // gives a y of 10.
    EXPECT_EQ(control->rectForRatingStarsWithBounds(control->bounds()), DwRect(25, 10, 100, 20));
    EXPECT_EQ(control->valueForPoint({25 + 4.5, 0}), 1);
    EXPECT_EQ(control->sizeThatFits({500, 500}), DwSize(100, 20));
}

// A value set from code may be a fraction, unlike one set by touch: 2.5 stays 2.5 and lights 2.5 ×
// 20 = 50 columns. Values outside the range become 0 or 5, and the tracking value follows the
// stored one.
TEST(LDRatingControl, SetValueClampsWithoutRoundingAndIgnoresTheSameValue) {
    SysUIDriver driver;
    auto control = starsOfWidth100({10, 10, 100, 20});
    driver.window()->addSubview(control);
    struct Case {
        float given, stored;
        int lit;
    };
    for (Case c : {Case{7, 5, 100}, Case{-1, 0, 0}, Case{2.5f, 2.5f, 50}, Case{2.0f, 2.0f, 40}}) {
        control->setValue(c.given);
        EXPECT_EQ(control->value(), c.stored) << c.given;
        EXPECT_EQ(control->trackingValue(), c.stored) << c.given;
        EXPECT_EQ(litColumns(driver, control), c.lit) << c.given;
    }
    // 2.0 is what the last case stored, and its snapshot has already drawn the control. So a
    // pending redraw here could come from this call alone.
    control->setValue(2.0f);
    EXPECT_FALSE(control->needsDisplay()) << "the stored value asks for no drawing";
}

// During a touch the tracking value moves and is what gets drawn. The value itself changes at
// lift-off, which also sends the event.
TEST(LDRatingControl, LiftOffCommitsTheLastPlaceInsideAndAlwaysReports) {
    SysUIDriver driver;
    auto control = starsOfWidth100({10, 10, 100, 20});
    driver.window()->addSubview(control);
    auto counter = make<ChangeCounter>();
    counter->watch(control);

    // Across to the third star, then out past the right edge and down, where the finger lifts.
    auto window = driver.window();
    window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {15, 20}));
    // Window x 65 is 55 in the control, which starts at 10. 55 / 20 = 2.75 rounds up to the third
    // star.
    window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, {65, 20}));
    EXPECT_EQ(control->trackingValue(), 3);
    EXPECT_EQ(control->value(), 0) << "nothing is committed while the finger moves";
    EXPECT_EQ(litColumns(driver, control), 60);
    // The control spans x 10 to 110 and y 10 to 30, so this point is outside both ways. Were it
    // still tracked, its x would give 5 and not 3.
    window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, {200, 80}));
    EXPECT_EQ(control->trackingValue(), 3) << "outside the bounds nothing changes";
    window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, {200, 80}));
    EXPECT_EQ(control->value(), 3);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(counter->lastValue, 3);

    // Lifting on the number already committed reports again.
    driver.tapAt({60, 20});
    // The tap at window x 60 is 50 in the control, and 50 / 20 = 2.5 rounds up to 3 again. The
    // value does not change, yet the event count goes up.
    EXPECT_EQ(control->value(), 3);
    EXPECT_EQ(counter->count, 2);
}

TEST(LDRatingControl, ACancelledTouchShowsTheCommittedValueAgainAndReportsNothing) {
    SysUIDriver driver;
    auto control = starsOfWidth100({10, 10, 100, 20});
    driver.window()->addSubview(control);
    // The value is set before the counter watches, so the count of 0 at the end speaks for the
    // touch alone.
    control->setValue(1);
    auto counter = make<ChangeCounter>();
    counter->watch(control);
    auto window = driver.window();
    window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {15, 20}));
    // 85 - 10 = 75 lies on the fourth star, so 80 columns are lit while the committed value is
    // still 1.
    window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, {85, 20}));
    EXPECT_EQ(litColumns(driver, control), 80);
    window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchCancel, {85, 20}));
    EXPECT_EQ(control->value(), 1);
    EXPECT_EQ(control->trackingValue(), 1);
    // The picture must go back as well: one star of 20 columns, not the four shown under the
    // finger.
    EXPECT_EQ(litColumns(driver, control), 20);
    EXPECT_EQ(counter->count, 0);
}

TEST(LDRatingHeaderControl, TheCaptionRunsAlongTheBottomAndTheStarsSitFourPointsHigh) {
    auto control = make<LDRatingHeaderControl>();
    auto brush = make<LDGameRatingBrush>();
    brush->setForegroundImage(solidImage(100, 20, DwColor::rgba(1, 0, 0)));
    control->setBrush(brush);
    control->labelView()->setText("Tap to rate");
    control->setFrame({0, 0, 320, 42});
    control->layoutIfNeeded();
    auto caption = control->labelView();
    // The caption's height depends on its font, so it is measured here and not written as a
    // number. The frame expected below then leaves one point free under the caption.
    double height = caption->sizeThatFits(control->bounds().size).height;
    EXPECT_GT(height, 8);
    EXPECT_EQ(caption->frame(), DwRect(0, 42 - height - 1, 320, height));
    EXPECT_EQ(caption->numberOfLines(), 1);
    EXPECT_EQ(caption->textAlignment(), SysTextAlignment::center);
    EXPECT_EQ(caption->lineBreakMode(), TyLineBreakMode::truncateTail);
    EXPECT_EQ(caption->shadowOffset(), DwSize(0, 1));
    // Centred, the stars would start at x (320 - 100) / 2 = 110 and y (42 - 20) / 2 = 11. The
    // header variant lifts them by 4 to make room for the caption.
    EXPECT_EQ(control->rectForRatingStarsWithBounds(control->bounds()), DwRect(110, 11 - 4, 100, 20));
    // 45 points into the stars is 2.25 stars, which rounds up to 3. Counted from the control's
    // edge, 155 would have given 5.
    EXPECT_EQ(control->valueForPoint({110 + 45, 0}), 3) << "the stars' own x, not the control's";
}
