/*
 * Puts calls off for later, then cancels, moves or lets go of them and checks what still runs.
 * Time passes when a test calls the driver's advance, so delays of many seconds cost no waiting
 * and the order of events is fixed. The first test uses SysDelayedPerform, where a call is known
 * by its target, its operation and its argument; the second uses a SysTimer that fires once. Both
 * also watch through weak references that a finished or cancelled call keeps nothing alive.
 */
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysTimer.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Equal by identifier, as players are.
class Named : public SysObject {
public:
    explicit Named(std::string id)
        : id(std::move(id)) {}
    // An object of another class makes the cast give null and so counts as unequal. Two separate
    // objects with the id "p1" are equal, which the cancelling below depends on.
    bool isEqual(const SysObject& other) const override {
        auto* named = dynamic_cast<const Named*>(&other);
        return named && named->id == id;
    }
    std::string id;
};

const SysActionKey revert{"revertToEmptyPlayer:"};
const SysActionKey poll{"queryGroupActivity"};

TEST(SysDelayedPerform, CallsAreCalledOffByTargetOrByOperationAndAnEqualArgument) {
    SysUIDriver driver;
    auto screen = make<SysObject>();
    auto other = make<SysObject>();
    std::vector<std::string> ran;
    // Makes an action that adds its name to the list when it runs. The name is captured by value,
    // because the parameter is gone once this lambda returns.
    auto note = [&](std::string what) {
        return [&ran, what] {
            ran.push_back(what);
        };
    };
    // The four calls differ from one another in argument, operation or target, so a cancel that
    // ignores one of the three would take away too many.
    SysDelayedPerform::performAfterDelay(screen, revert, make<Named>("p1"), 3, note("revert p1"));
    SysDelayedPerform::performAfterDelay(screen, revert, make<Named>("p2"), 3, note("revert p2"));
    SysDelayedPerform::performAfterDelay(screen, poll, nullptr, 3, note("poll"));
    SysDelayedPerform::performAfterDelay(other, revert, make<Named>("p1"), 3, note("other revert p1"));
    // A new object, equal to the scheduled argument but not the same one.
    SysDelayedPerform::cancelPreviousPerformRequestsWithTargetOperationArgument(screen.get(), revert,
                                                                                make<Named>("p1"));
    // Three were scheduled for this target and one is cancelled. The fourth call belongs to the
    // other target and is not counted.
    EXPECT_EQ(SysDelayedPerform::pendingCountForTarget(screen.get()), 2u);
    driver.advance(3.1);
    // Calls that fall due at the same moment run in the order they were scheduled.
    EXPECT_EQ(ran, (std::vector<std::string>{"revert p2", "poll", "other revert p1"}));

    ran.clear();
    SysDelayedPerform::performAfterDelay(screen, revert, make<Named>("p1"), 1, note("revert"));
    SysDelayedPerform::performAfterDelay(screen, poll, nullptr, 30, note("poll"));
    SysDelayedPerform::performAfterDelay(other, poll, nullptr, 1, note("other poll"));
    WeakRef<SysObject> weak = screen;
    // Without an operation, every call for this target goes, whatever its argument or delay.
    SysDelayedPerform::cancelPreviousPerformRequestsWithTarget(screen.get());
    screen = nullptr;
    EXPECT_TRUE(weak.expired()) << "a call that is called off lets go of its target";
    // Goes past the 30 second poll, so a call that had survived would show up in the list.
    driver.advance(31);
    EXPECT_EQ(ran, (std::vector<std::string>{"other poll"}));
}

TEST(SysTimer, FiresOnceAtItsFireDateWhichCanMove) {
    SysUIDriver driver;
    int fired = 0;
    WeakRef<SysTimer> weak;
    {
        Ref<SysTimer> timer = SysTimer::scheduledTimerWithTimeInterval(2, [&](const Ref<SysTimer>& t) {
            ++fired;
            // The timer is already invalid while its own action runs.
            EXPECT_FALSE(t->isValid());
        });
        weak = timer;
        // Moves the date from 2 seconds to 5. The timer is held by a weak reference after this
        // block.
        timer->setFireDate(SysClock::now() + SysSeconds(5));
    }
    EXPECT_FALSE(weak.expired()) << "the schedule keeps it";
    driver.advance(3);
    EXPECT_EQ(fired, 0) << "the old date no longer counts";
    // At 3 seconds this brings the date forward to 3.5, so the advance to 4 fires it.
    weak.lock()->setFireDate(SysClock::now() + SysSeconds(0.5));
    driver.advance(1);
    EXPECT_EQ(fired, 1);
    // Runs well past the 5 second date that was replaced, which must not fire it again.
    driver.advance(10);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired());

    Ref<SysTimer> stopped = SysTimer::scheduledTimerWithTimeInterval(1, [&](const Ref<SysTimer>&) { ++fired; });
    stopped->invalidate();
    // A new fire date does not bring an invalidated timer back.
    stopped->setFireDate(SysClock::now());
    driver.advance(2);
    EXPECT_EQ(fired, 1) << "an invalidated timer never fires";
}

} // namespace
} // namespace ludora
