/*
 * Checks that an alert built with a dismiss handler calls it once with the index of the pressed
 * button and then lets go of it. The alert is its own delegate, so its lifetime is checked too.
 */
#include "ludora/controls/LDSysAlertView.h"

#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

TEST(LDSysAlertView, TheHandlerHearsTheButtonOnceAndTheAlertLetsGo) {
    SysUIDriver driver;
    std::vector<int> answers;
    WeakRef<LDSysAlertView> weak;
    {
        auto alert = LDSysAlertView::_ldAlertWithTitleMessageCancelButtonTitleOtherButtonTitleDismissHandler(
            "Rate this game?", "Your rating helps others.", "Not now", "Rate",
            [&](int index) { answers.push_back(index); });
        weak = alert;
        EXPECT_EQ(alert->numberOfButtons(), 2);
        // The cast gives the address of the delegate part of the object, which is what the getter
        // returns.
        EXPECT_EQ(alert->delegate().get(), static_cast<SysAlertViewDelegate*>(alert.get()));
        EXPECT_FALSE(alert->isVisible()) << "the caller shows it";
        alert->show();
    }
    driver.runMainQueue();
    ASSERT_TRUE(driver.pressAlertButton("Rate"));
    driver.advance(0.5);
    // Cancel has index 0 and the other button 1. The test's own reference ended with the block, so
    // the alert lived on until it was dismissed.
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_TRUE(weak.expired()) << "its own delegate does not keep it";
}

TEST(LDSysAlertView, ASecondDismissalCallsNothing) {
    SysUIDriver driver;
    int calls = 0;
    auto alert = LDSysAlertView::_ldAlertWithTitleMessageCancelButtonTitleOtherButtonTitleDismissHandler(
        "Offline", std::nullopt, "OK", std::nullopt, [&](int index) { calls++; });
    EXPECT_EQ(alert->numberOfButtons(), 1);
    // The second round shows and dismisses the same alert, but its handler was dropped after the
    // first.
    for (int round = 0; round < 2; round++) {
        alert->show();
        driver.runMainQueue();
        alert->dismissWithClickedButtonIndexAnimated(0, false);
        driver.runMainQueue();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(alert->dismissHandler());
}

} // namespace
} // namespace ludora
