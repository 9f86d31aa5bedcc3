/*
 * Drives a table screen through loading, turning, returning, keyboard and scrolling events and
 * checks what it does to its tables. The Rows subclass supplies numbered rows, and the fixture
 * shows it in a navigation controller in a simulated window. Tests then act as the host would, by
 * posting notices, rotating the window or calling scroll callbacks, and advance the driver's clock
 * to let animations finish. A crossfade screen has a portrait and a landscape table, and only the
 * one in use has a data source. A table's loading sequence number serves as a reload counter.
 */
#include "ludora/tables/LDTableViewController.h"

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysRectValue.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewButtonCell.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Contents that count how often they were asked for their expensive parts.
class Contents : public SysView, public LDTableViewCellContents {
public:
    Contents()
        : SysView(DwRect{}) {}
    void prepareForReuse() override {}
    Ref<LDUITheme> theme() const override { return nullptr; }
    void setTheme(Ref<LDUITheme>) override {}
    void refreshExpensiveContent() override { refreshed++; }
    int refreshed = 0;
};

/// A screen of numbered rows in one section.
class Rows : public LDTableViewController {
public:
    using LDTableViewController::LDTableViewController;
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) override { return 1; }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return count; }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table, const SysIndexPath&) override {
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier("row"));
        if (!cell) {
            cell = make<LDTableViewCell>("row");
            // Contents are made with the cell and stay with it through reuse, so each count
            // belongs to a cell and not to a row.
            cell->setContents(make<Contents>());
        }
        return cell;
    }
    // Read when the view loads and the tables are built, so tests set the field before anything
    // asks for the view.
    bool usesCrossfade() const override { return crossfade; }
    // Allows each orientation, so the window's rotation succeeds in the turning test.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    std::size_t count = 30;
    bool crossfade = false;
    int taps = 0;
};

// The handler is registered and the cover sends under this one action, so both sides have to use
// the same constant.
const SysAction<> tappedAction{"tapped"};

class LDTableViewControllerTest : public testing::Test {
protected:
    // Without a root the navigation controller itself becomes the root. The queue is run at the
    // end so that work queued by showing the screen is done before the test goes on.
    void show(SysUIDriver& driver, Ref<SysViewController> root = nullptr) {
        navigation = make<SysNavigationController>(screen);
        driver.window()->setRootViewController(root ? root : navigation);
        driver.runMainQueue();
    }
    /// The keyboard's notice with its end frame, as the host posts it.
    static void postKeyboard(const char* name, DwRect end) {
        // The duration is zero, so tests can read the inset right after posting without advancing
        // the clock.
        SysNotificationCenter::defaultCenter().post(name, nullptr,
                                                    {{SysKeyboardFrameEndUserInfoKey, make<SysRectValue>(end)},
                                                     {SysKeyboardAnimationDurationUserInfoKey, 0.0},
                                                     {SysKeyboardAnimationCurveUserInfoKey, 0}});
    }
    double bottomInset() const { return screen->tableView()->contentInset().bottom; }

    // Made before a test's own driver. Tests that need a fresh screen for a second driver replace
    // it.
    Ref<Rows> screen = make<Rows>();
    Ref<SysNavigationController> navigation;
};

TEST_F(LDTableViewControllerTest, BuildsOneTableThatFillsTheViewWithTheTopShadow) {
    SysUIDriver driver;
    show(driver);
    Ref<LDTableView> table = screen->ldTableView();
    ASSERT_TRUE(table);
    // Without crossfade a single table serves both orientations, and it is kept in the portrait
    // place.
    EXPECT_EQ(table, screen->portraitTableView());
    EXPECT_FALSE(screen->landscapeTableView());
    EXPECT_EQ(table->frame(), screen->view()->bounds());
    // The cast makes both sides pointers to the same interface; in a class with several bases that
    // address can differ from the object's own.
    EXPECT_EQ(table->dataSource().get(), static_cast<SysTableViewDataSource*>(screen.get()));
    EXPECT_EQ(table->separatorStyle(), SysTableViewSeparatorStyle::none);
    ASSERT_TRUE(_ldTopShadowView(screen));
    EXPECT_EQ(table->topShadowView(), _ldTopShadowView(screen));

    screen->setStatusViewVisible(true);
    EXPECT_FALSE(table->topShadowView()) << "the status view covers the table";
    screen->setStatusViewVisible(false);
    EXPECT_EQ(table->topShadowView(), _ldTopShadowView(screen));

    // A table that drifted from the view's frame is put back at the next layout.
    table->setFrame({0, 0, 100, 100});
    screen->view()->setNeedsLayout();
    driver.advance(0.1);
    // The clock has to move for the marked layout to run.
    EXPECT_EQ(table->frame(), screen->view()->frame());

    // Below a header, the lit felt of a selected row continues the table's ground.
    table->setTableHeaderView(make<SysView>(DwRect{0, 0, 320, 40}));
    std::uint32_t before = table->loadingSequenceNumber();
    SysNotificationCenter::defaultCenter().post(SysCurrentLocaleDidChangeNotification);
    EXPECT_EQ(table->loadingSequenceNumber(), before + 1) << "a new locale reloads";
    // The reload alone need not have made cells yet; layout does, and the next line throws if
    // there are none.
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->visibleCells().at(0));
    ASSERT_TRUE(cell);
    auto lit = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->selectedBackgroundView());
    ASSERT_TRUE(lit);
    // The rows start 40 below the table's top, under the header, so the pattern is shifted up by
    // 40 to meet the table's own.
    EXPECT_EQ(lit->fillImagePhase(), (DwSize{0, -40}));

    // With 30 rows in one section, row 29 is the last valid path; row 30 and section 1 are the
    // first ones past each end.
    EXPECT_TRUE(screen->indexPathIsValidForTableView(SysIndexPath::forRowInSection(29, 0), table));
    EXPECT_FALSE(screen->indexPathIsValidForTableView(SysIndexPath::forRowInSection(30, 0), table));
    EXPECT_FALSE(screen->indexPathIsValidForTableView(SysIndexPath::forRowInSection(0, 1), table));
}

TEST_F(LDTableViewControllerTest, ACrossfadeScreenMadeInLandscapeStartsWithTheLandscapeTable) {
    SysUIDriver driver;
    screen->crossfade = true;
    // The starting table is chosen as the view loads, so the orientation has to be set before the
    // view is asked for.
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::landscapeRight);
    screen->view();
    // The orientation is static and outlives the test, so it is put back before the first
    // assertion that could return early.
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
    ASSERT_TRUE(screen->landscapeTableView());
    EXPECT_EQ(screen->ldTableView(), screen->landscapeTableView());
    EXPECT_EQ(screen->landscapeTableView()->alpha(), 1.0);
    EXPECT_EQ(screen->portraitTableView()->alpha(), 0.0);
    EXPECT_FALSE(screen->portraitTableView()->dataSource());
}

TEST_F(LDTableViewControllerTest, TurningCrossFadesToTheOtherTableWhichKeepsItsPlace) {
    SysUIDriver driver;
    screen->crossfade = true;
    show(driver);
    Ref<LDTableView> portrait = screen->portraitTableView(), landscape = screen->landscapeTableView();
    ASSERT_TRUE(portrait && landscape);
    EXPECT_EQ(screen->ldTableView(), portrait);
    EXPECT_FALSE(landscape->dataSource()) << "only the table in use has rows";
    // An offset other than zero, so that a table that lost its place would show.
    portrait->setContentOffset({0, 120});

    ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight));
    // A full second lets the crossfade run out; before that the alphas may lie between 0 and 1.
    driver.advance(1);
    EXPECT_EQ(screen->ldTableView(), landscape);
    EXPECT_EQ(landscape->alpha(), 1.0);
    EXPECT_EQ(portrait->alpha(), 0.0);
    EXPECT_EQ(landscape->frame(), screen->view()->bounds());
    EXPECT_FALSE(portrait->dataSource()) << "the hidden table lets its rows go";
    EXPECT_GT(landscape->numberOfRowsInSection(0), 0u);

    ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait));
    driver.advance(1);
    EXPECT_EQ(screen->ldTableView(), portrait);
    // The portrait table had no data source while it was hidden, so its offset has to survive both
    // the release and the return of its rows.
    EXPECT_EQ(portrait->contentOffset(), (DwPoint{0, 120})) << "back where it was";
    EXPECT_FALSE(landscape->dataSource());
}

TEST_F(LDTableViewControllerTest, AReloadWaitsForTheDeselectionOfAReturningRow) {
    for (bool clears : {true, false}) {
        SysUIDriver driver;
        // Each pass has its own driver, so it gets its own screen too and no state is carried
        // over.
        screen = make<Rows>();
        screen->setShouldDelayTableReloadForDeselectAnimation(true);
        screen->setClearsSelectionOnViewWillAppear(clears);
        show(driver);
        Ref<LDTableView> table = screen->ldTableView();
        SysIndexPath row = SysIndexPath::forRowInSection(2, 0);
        table->selectRowAtIndexPathAnimatedScrollPosition(row, false, SysTableViewScrollPosition::none);
        navigation->pushViewControllerAnimated(make<SysViewController>(), false);
        driver.runMainQueue();

        // Animated, so the screen is still on its way back when the reload is asked for. Reloading
        // then would cut off the row's deselection.
        navigation->popViewControllerAnimated(true);
        EXPECT_TRUE(screen->pendingAnimation());
        std::uint32_t before = table->loadingSequenceNumber();
        screen->reloadTableData();
        EXPECT_EQ(table->loadingSequenceNumber(), before) << "held back";
        driver.advance(1);
        // The held request is carried out when the transition ends, and exactly one reload is
        // counted: before becomes before + 1.
        EXPECT_EQ(table->loadingSequenceNumber(), before + 1) << "once, as the screen has appeared";
        EXPECT_FALSE(screen->pendingReload());
        // When the selection is not cleared on return, row 2 is still selected after the reload.
        EXPECT_EQ(table->indexPathForSelectedRow(), clears ? std::nullopt : std::optional(row));

        screen->reloadTableData();
        EXPECT_EQ(table->loadingSequenceNumber(), before + 2) << "without a returning row, at once";
    }
}

TEST_F(LDTableViewControllerTest, TheKeyboardRaisesTheBottomInsetAndHidingPutsItBack) {
    SysUIDriver driver;
    show(driver);
    // The keyboard covers y from 264 to 480, the bottom 216 points of the window, and the whole
    // height becomes the inset.
    postKeyboard(SysKeyboardWillShowNotification, {0, 264, 320, 216});
    EXPECT_EQ(bottomInset(), 216);
    EXPECT_EQ(screen->tableView()->scrollIndicatorInsets().bottom, 216);
    // When hiding, the end frame lies just below the window, at y 480, with its height unchanged.
    // The inset must go to 0 and not follow that height.
    postKeyboard(SysKeyboardWillHideNotification, {0, 480, 320, 216});
    EXPECT_EQ(bottomInset(), 0);

    // The pushed screen covers this one, so a keyboard shown from now on belongs to another
    // screen.
    navigation->pushViewControllerAnimated(make<SysViewController>(), false);
    driver.runMainQueue();
    postKeyboard(SysKeyboardWillShowNotification, {0, 264, 320, 216});
    EXPECT_EQ(bottomInset(), 0) << "no longer listening once gone";
}

TEST_F(LDTableViewControllerTest, TheTabBarAndTheSheetsGapAreTakenOffButNeverBelowNothing) {
    struct Case {
        double keyboard;
        double inset;
    };
    {
        SysUIDriver driver;
        auto tabs = make<SysTabBarController>();
        navigation = make<SysNavigationController>(screen);
        tabs->setViewControllers({navigation});
        driver.window()->setRootViewController(tabs);
        driver.runMainQueue();
        // The screen ends above the tab bar, so the bar's height comes off the keyboard's 216. A
        // keyboard of 30 is no taller than the bar, and the difference is held at 0 instead of
        // going negative.
        for (Case c : {Case{216, 216 - SysTabBarController::tabBarHeight}, Case{30, 0}}) {
            postKeyboard(SysKeyboardWillShowNotification, {0, 480 - c.keyboard, 320, c.keyboard});
            EXPECT_EQ(bottomInset(), c.inset) << c.keyboard;
        }
    }
    // The phone's driver has gone out of scope by now, so the two drivers never exist together.
    SysUIDriver driver(SysUIDevice::tablet);
    screen = make<Rows>();
    screen->setIsInFormSheet(true);
    auto host = make<SysViewController>();
    driver.window()->setRootViewController(host);
    navigation = make<SysNavigationController>(screen);
    navigation->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
    host->presentViewControllerAnimatedCompletion(navigation, false);
    driver.runMainQueue();
    const Ref<SysView>& sheet = navigation->view();
    // The sheet's frame is in its superview's coordinates, so the superview converts it. The null
    // target gives window coordinates, which the 1024 below is measured in.
    DwRect frame = sheet->superview()->convertRectToView(sheet->frame(), nullptr);
    double gap = 1024 - frame.maxY();
    // The second case needs a keyboard of 30 that fits inside the gap; with a smaller gap its
    // expected 0 would be wrong.
    ASSERT_GT(gap, 30);
    // The keyboard first has to fill the gap under the sheet, so only 264 - gap reaches the table.
    for (Case c : {Case{264, 264 - gap}, Case{30, 0}}) {
        postKeyboard(SysKeyboardWillShowNotification, {0, 1024 - c.keyboard, 768, c.keyboard});
        EXPECT_DOUBLE_EQ(bottomInset(), c.inset) << c.keyboard;
    }
}

TEST_F(LDTableViewControllerTest, TheVisibleRowsLoadTheirExpensivePartsWhenScrollingStops) {
    SysUIDriver driver;
    show(driver);
    Ref<LDTableView> table = screen->ldTableView();
    table->layoutIfNeeded();
    std::vector<SysIndexPath> visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    std::vector<Ref<SysView>> contents = screen->contentsAtIndexPathsInTableView(visible, table);
    // One contents view for each visible row, so index i means the same row in both lists.
    ASSERT_EQ(contents.size(), visible.size());
    auto refreshed = [&](std::size_t i) {
        return std::static_pointer_cast<Contents>(contents[i])->refreshed;
    };
    // True means that the table will glide on after the finger lifts, so the refresh waits for the
    // end of deceleration.
    screen->scrollViewDidEndDraggingWillDecelerate(table, true);
    EXPECT_EQ(refreshed(0), 0) << "not while it glides on";
    screen->scrollViewDidEndDecelerating(table);
    EXPECT_EQ(refreshed(0), 1);
    EXPECT_EQ(refreshed(contents.size() - 1), 1);
    // False means that the drag stopped dead. No deceleration callback will follow, so the refresh
    // happens here and the count goes from 1 to 2.
    screen->scrollViewDidEndDraggingWillDecelerate(table, false);
    EXPECT_EQ(refreshed(0), 2);
    EXPECT_TRUE(screen->contentsAtIndexPathsInTableView({SysIndexPath::forRowInSection(29, 0)}, table).empty())
        << "no cell off screen";
}

TEST_F(LDTableViewControllerTest, TheTouchCoverLiesBelowTheHeaderAndSendsItsAction) {
    SysUIDriver driver;
    show(driver);
    Ref<LDTableView> table = screen->ldTableView();
    table->setTableHeaderView(make<SysView>(DwRect{0, 0, 320, 40}));
    // The handler captures a bare pointer; a Ref held by a handler registered on the same screen
    // could keep that screen alive through itself.
    Rows* raw = screen.get();
    screen->handleAction(tappedAction, std::function<void()>([raw] { raw->taps++; }));
    Ref<SysView> cover = screen->addTouchCaptureOverlayViewWithTargetAction(screen, tappedAction);
    ASSERT_TRUE(cover);
    // A second request returns the cover already in place, so covers do not pile up.
    EXPECT_EQ(screen->addTouchCaptureOverlayViewWithTargetAction(screen, tappedAction), cover);
    EXPECT_EQ(cover->superview(), table);
    // It starts at y 40, where the header ends, and is as large as the table's bounds, so the
    // header stays open to touches.
    EXPECT_EQ(cover->frame(), (DwRect{0, 40, table->bounds().size.width, table->bounds().size.height}));
    driver.tap(cover);
    EXPECT_EQ(screen->taps, 1);
    screen->removeTouchCaptureOverlayView();
    EXPECT_FALSE(cover->superview());
    EXPECT_FALSE(screen->overlayTouchView());
}

TEST_F(LDTableViewControllerTest, ButtonCellsAreReusedAndTitled) {
    SysUIDriver driver;
    show(driver);
    Ref<SysTableView> table = screen->tableView();
    // A null theme falls back to the shared one.
    Ref<LDTableViewButtonCell> cell = screen->_ldTableViewButtonCellWithTitleTheme(table, "Play Now", nullptr);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "ButtonCell");
    EXPECT_EQ(cell->theme(), LDUITheme::sharedTheme());
    EXPECT_EQ(cell->textLabel()->text(), "Play Now");
}

} // namespace
} // namespace ludora
