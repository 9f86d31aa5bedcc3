/*
 * Checks the section that puts the time-scope ribbon above the leaderboard, first alone and then
 * inside a running window. The first test asks it for the header, row and cell that a table would
 * ask for. The second taps the ribbon and follows the chosen scope up the responder chain to a
 * view controller, whose handler drops the section while the tap is still being handled.
 */
#include "ludora/screens/leaderboards/LDLeaderboardControlSection.h"
#include "ludora/controls/LDRibbonSegmentedControl.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

/// Takes the scope from the chain and, like the table controller, lets go of the section that sent it.
class ScopeTaker : public SysViewController {
public:
    void didConstruct() override {
        SysViewController::didConstruct();
        // The handler records the scope before letting go of the section, so the test can still
        // read it once the section is gone.
        handleAction(setLeaderboardTimeScope,
                     std::function<void(LDLeaderboardTimeScope)>([this](LDLeaderboardTimeScope s) {
                         scopes.push_back(s);
                         if (section) {
                             section->controlContainer()->removeFromSuperview();
                             section = nullptr;
                         }
                     }));
    }
    std::vector<LDLeaderboardTimeScope> scopes;
    Ref<LDLeaderboardControlSection> section;
};

TEST(LDLeaderboardControlSection, HeaderIsTheRibbonAcrossTheTableAndTheRowHasNoHeight) {
    auto section = make<LDLeaderboardControlSection>();
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
    double ribbon = section->timeScopeSegmentedControl()->defaultHeight();
    EXPECT_EQ(section->sectionHeaderHeightInTableView(table), ribbon + 8.0);
    EXPECT_EQ(section->sectionRowCountInTableView(table), 1);
    // The section still reports one row, but of height 0, so only the header takes up space.
    EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, SysIndexPath::forRowInSection(0, 0)), 0.0);
    EXPECT_EQ(section->sectionHeaderViewInTableView(table), section->controlContainer());
    // In a table 320 wide the ribbon keeps 8 points free on both sides: 320 - 2 * 8 = 304.
    EXPECT_EQ(section->timeScopeSegmentedControl()->frame(), (DwRect{8, 10, 304, ribbon}));

    auto cell = make<LDTableViewCell>(SysTableViewCellStyle::defaultStyle, "row");
    EXPECT_EQ(
        section->tableViewPrepareContentsForCellAtIndexPath(table, nullptr, cell, SysIndexPath::forRowInSection(0, 0)),
        nullptr);
    EXPECT_EQ(cell->backgroundStyle(), LDCellBackgroundStyle::empty);

    section->setTimeScope(LDLeaderboardTimeScope::Week);
    EXPECT_EQ(section->timeScopeSegmentedControl()->selectedSegmentIndex(), 1u);
    EXPECT_EQ(section->timeScope(), LDLeaderboardTimeScope::Week);
}

TEST(LDLeaderboardControlSection, TapSendsTheScopeUpTheChainAndSurvivesLosingTheSection) {
    SysUIDriver driver;
    auto taker = make<ScopeTaker>();
    driver.window()->setRootViewController(taker);
    auto section = make<LDLeaderboardControlSection>();
    taker->section = section;
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
    section->sectionHeaderViewInTableView(table);
    section->controlContainer()->setFrame({0, 100, 320, 60});
    taker->view()->addSubview(section->controlContainer());
    WeakRef<LDLeaderboardControlSection> weak = section;
    Ref<LDRibbonSegmentedControl> ribbon = section->timeScopeSegmentedControl();
    WeakRef<LDRibbonSegmentedControl> weakRibbon = ribbon;
    // With the test's own references gone, the section's owner here is the taker, which releases
    // it in the middle of the tap.
    section = nullptr;
    ribbon = nullptr;

    // The middle third of the ribbon: this week.
    driver.tapAt({160, 100 + 10 + 5});
    EXPECT_EQ(taker->scopes, std::vector<LDLeaderboardTimeScope>{LDLeaderboardTimeScope::Week});
    // Expiry is checked only after the main queue has run, so that blocks still queued by the tap
    // can let go of what they hold.
    driver.runMainQueue();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakRibbon.expired());
}

} // namespace
