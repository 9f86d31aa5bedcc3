/*
 * Exercises the counter that shows the host's network activity indicator while at least one
 * activity is open. Tests make their own enabled or disabled manager, but the indicator and its
 * change counter belong to the whole process. The fixture therefore hides the indicator first, and
 * tests compare the change counter before and after instead of expecting fixed numbers.
 */
#include "ludora/core/LDNetworkActivityManager.h"

#include "ludora/host/base/SysApplication.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ludora {
namespace {

class LDNetworkActivityManagerTest : public testing::Test {
protected:
    void SetUp() override { SysApplication::setNetworkActivityIndicatorVisible(false); }
    std::uint64_t changes() const { return SysApplication::networkActivityIndicatorChanges(); }
    bool visible() const { return SysApplication::isNetworkActivityIndicatorVisible(); }
};

TEST_F(LDNetworkActivityManagerTest, DisabledManagerNeverTouchesTheIndicator) {
    auto manager = make<LDNetworkActivityManager>(false);
    // Looking at visibility alone would miss an indicator switched on and off again; the change
    // counter reveals it.
    auto before = changes();
    manager->beginNetworkActivity();
    manager->endNetworkActivity();
    manager->resetNetworkActivity();
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(manager->count(), 0);
    // A game without the key in its information dictionary gets a disabled manager.
    EXPECT_FALSE(LDNetworkActivityManager::sharedManager()->isEnabled());
}

TEST_F(LDNetworkActivityManagerTest, TheIndicatorShowsWhileActivitiesOverlap) {
    auto manager = make<LDNetworkActivityManager>(true);
    manager->beginNetworkActivity();
    manager->beginNetworkActivity();
    manager->endNetworkActivity();
    // Two begins and one end leave one activity open.
    EXPECT_TRUE(visible());
    manager->endNetworkActivity();
    EXPECT_FALSE(visible());

    auto before = changes();
    // An end without a begin must neither lower the count below 0 nor touch the indicator.
    manager->endNetworkActivity();
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(manager->count(), 0);
}

TEST_F(LDNetworkActivityManagerTest, AResetForgetsOpenActivities) {
    auto manager = make<LDNetworkActivityManager>(true);
    manager->beginNetworkActivity();
    manager->beginNetworkActivity();
    manager->resetNetworkActivity();
    EXPECT_FALSE(visible());
    auto before = changes();
    // This end belongs to an activity begun before the reset and must be ignored; the next begin
    // then counts from 0 to 1.
    manager->endNetworkActivity();
    EXPECT_EQ(changes(), before);
    manager->beginNetworkActivity();
    EXPECT_TRUE(visible());
    EXPECT_EQ(manager->count(), 1);
}

TEST_F(LDNetworkActivityManagerTest, RacingEndsNeverTakeTheCountBelowZero) {
    // Four ends compete for a single begin, so only one may take the count from 1 to 0. The many
    // rounds give a rare interleaving more chances to appear.
    for (int round = 0; round < 200; ++round) {
        auto manager = make<LDNetworkActivityManager>(true);
        manager->beginNetworkActivity();
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] { manager->endNetworkActivity(); });
        for (auto& thread : threads)
            thread.join();
        ASSERT_EQ(manager->count(), 0);
        ASSERT_FALSE(visible());
    }
}

} // namespace
} // namespace ludora
