// The sections of one special row: buttons, a header-background row, a status header and a text field.

#include "ludora/core/LDLocalization.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDMultiColumnTableViewCell.h"
#include "ludora/tables/LDStatusSection.h"
#include "ludora/tables/LDTableSectionButtonRow.h"
#include "ludora/tables/LDTableSectionHeaderBackgroundButton.h"
#include "ludora/tables/LDTableSectionTextField.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "tables/support/TablesTestContents.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Tests compare the addresses of these keys, not their names, so a section must be given a pointer
// to these very objects.
const LDTableSectionButtonRow::Action invite{"invite:"};
const LDTableSectionButtonRow::Action play{"play:"};

/// Takes the actions of the rows inside it, noting each with its sender.
class Taker : public SysView {
public:
    // The same size as the tables placed inside it, whose width of 320 is the start of the width
    // sums below.
    Taker()
        : SysView(DwRect{0, 0, 320, 480}) {}
    void didConstruct() override {
        // The lambda copies the pointer, so each handler keeps the key it was registered for
        // although one loop makes both.
        for (const auto* action : {&invite, &play})
            handleAction(*action, std::function<void(Ref<SysResponder>)>([this, action](Ref<SysResponder> sender) {
                taken.push_back({action, sender});
            }));
    }
    // The key is kept as a bare pointer, which stays valid because both keys are namespace
    // constants. The sender is kept by reference count, so it can still be compared after the
    // send.
    std::vector<std::pair<const SysActionKey*, Ref<SysResponder>>> taken;
};

// Expects the button to be the last subview. Contents without subviews break the call to back(),
// and a last subview of another type gives null.
Ref<LDButton> buttonOf(const Ref<SysView>& contents) {
    return std::dynamic_pointer_cast<LDButton>(contents->subviews().back());
}

// A path in section 0, row 0; the third number picks the column, which for a button row is the
// index of the button.
SysIndexPath column(std::size_t column) {
    return {0, 0, column};
}

// Puts a grouped table inside a taker inside the window. That nesting is what the tests lean on:
// an action sent from a button, or from the table itself, climbs through the superviews until the
// taker handles it.
class LDTableSectionButtonRowTest : public testing::Test {
protected:
    void SetUp() override {
        driver.window()->addSubview(taker);
        taker->addSubview(table);
    }
    // Declared first, so it is built before the views and destroyed after them.
    SysUIDriver driver;
    Ref<Taker> taker = make<Taker>();
    Ref<LDTableView> table = make<LDTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
};

TEST_F(LDTableSectionButtonRowTest, OneButtonIsOneRowOfOneColumn) {
    auto section = LDTableSectionButtonRow::sectionWithButtonTitleAction("Invite", &invite);
    EXPECT_EQ(section->sectionRowCountInTableView(table), 1);
    EXPECT_EQ(section->tableViewNumberOfColumnsForRow(table, 0), 1);
    // The digit goes with the single button here; the tests with two buttons name their cells
    // LDTable2ButtonRow in the same pattern, so rows with different column counts do not share
    // cells.
    EXPECT_EQ(section->tableViewReuseIdentifierForRow(table, 0), "LDTable1ButtonRow");
    EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, column(0)), 46.0);
    EXPECT_EQ(section->sectionHeaderHeightInTableView(table), 15.0);
    EXPECT_EQ(section->sectionFooterHeightInTableView(table), 5.0);
    EXPECT_FALSE(section->sectionFooterViewInTableView(table));
    EXPECT_TRUE(section->useFullColumnWidth()) << "on the handset";
    // Changing the kind alone takes the row from 46 down to 37, so the height has to be asked for
    // again after the kind is set.
    section->setButtonType(LDButtonKind::smallRibbon);
    EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, column(0)), 37.0);

    section->setFooterText("Friends you invite get a request to play.");
    // Only a lower bound of 15 is checked, since the exact height depends on how the font measures
    // the text.
    EXPECT_GT(section->sectionFooterHeightInTableView(table), 5.0 + 10);
    Ref<SysView> footer = section->sectionFooterViewInTableView(table);
    ASSERT_TRUE(footer);
    auto label = std::dynamic_pointer_cast<SysLabel>(footer->subviews().front());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Friends you invite get a request to play.");
    // The label stands 10 in from both sides of the table, 320 - 2 * 10 = 300, and fills the
    // height of the footer.
    EXPECT_EQ(label->frame(), (DwRect{10, 0, 300, section->sectionFooterHeightInTableView(table)}));

    auto three = make<LDTableSectionButtonRow>();
    three->setButtonTitles({"A", "B", "C"});
    three->setButtonActions({&invite, &play, nullptr});
    // The inset counts on both sides, 2 * 8 = 16, and three columns have two gaps of 10 between
    // them, 20 in all. That leaves 284, and 284 / 3 = 94.67 is rounded down to 94.
    EXPECT_EQ(table->_backgroundInset(), 8);
    EXPECT_EQ(three->contentViewWidthForTableView(table), 94) << "floor((320 - 16 - 20) / 3)";
}

TEST_F(LDTableSectionButtonRowTest, EachButtonSendsItsOwnActionAndANullOneIsDisabled) {
    auto section = make<LDTableSectionButtonRow>();
    section->setButtonTitles({"Invite", "Later"});
    section->setButtonActions({&invite, nullptr});
    auto cell = make<LDMultiColumnTableViewCell>("LDTable2ButtonRow");
    // Null contents ask the section for a new view. Each column is prepared by its own call, and
    // the cell is given the results afterwards.
    Ref<SysView> first = section->tableViewPrepareContentsForCellAtIndexPath(table, nullptr, cell, column(0));
    Ref<SysView> second = section->tableViewPrepareContentsForCellAtIndexPath(table, nullptr, cell, column(1));
    cell->setColumnCount(2);
    cell->setContentsArray({first, second});
    // Without this the button would have no path up to the taker, and the action sent below would
    // not be noted.
    table->addSubview(cell);

    Ref<LDButton> invited = buttonOf(first), later = buttonOf(second);
    EXPECT_EQ(invited->titleForState(SysControlStateNormal), "Invite");
    EXPECT_TRUE(invited->isEnabled());
    EXPECT_FALSE(later->isEnabled());
    // The list holds just the buttons that have an action, so its indexes need not match the
    // column numbers.
    EXPECT_EQ(section->buttons(), std::vector<Ref<LDButton>>{invited});

    invited->sendActionsForControlEvents(SysControlEventTouchUpInside);
    ASSERT_EQ(taker->taken.size(), 1u);
    EXPECT_EQ(taker->taken[0].first, &invite);
    EXPECT_EQ(taker->taken[0].second, invited) << "sent from the button";

    // A touch beside the disabled button sends nothing; the other column's is sent from the table.
    table->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath::forRowInSection(0, 0), false,
                                                      SysTableViewScrollPosition::none);
    // The count is still 1 from the button's own send, so 1 after this column and 2 after the
    // other one tell the two apart.
    section->tableViewDidSelectIndexPath(table, column(1));
    EXPECT_EQ(taker->taken.size(), 1u);
    section->tableViewDidSelectIndexPath(table, column(0));
    ASSERT_EQ(taker->taken.size(), 2u);
    EXPECT_EQ(taker->taken[1].second, table);

    // Preparing the same contents again wires the button once, and a released section lets go of it.
    section->tableViewPrepareContentsForCellAtIndexPath(table, first, cell, column(0));
    // The button was already listed and wired by the first preparation. A second entry or target
    // would make one tap send the action twice.
    EXPECT_EQ(section->buttons().size(), 1u);
    EXPECT_EQ(invited->allTargets().size(), 1u);
    // This drops the test's reference to the section, while the button lives on in `invited`. An
    // empty target list shows both that nothing else kept the section alive and that it unhooked
    // itself on the way out.
    section = nullptr;
    EXPECT_TRUE(invited->allTargets().empty());
}

// A cell that is reloaded hands its old contents back to the section. The layout must then give
// the same frame again instead of building on the frame the button already has.
TEST_F(LDTableSectionButtonRowTest, AReusedSingleButtonKeepsItsPlace) {
    auto section = LDTableSectionButtonRow::sectionWithButtonTitleAction("Invite Friends", &invite);
    section->setUseFullColumnWidth(false);
    section->setMinButtonWidthForNarrowTable(120);
    // The order is top, left, bottom, right. The top of 6 differs from the rest, so the checks
    // below can tell it from the bottom inset.
    section->setButtonInsets({6, 4, 4, 4});
    auto cell = make<LDTableViewCell>("LDTable1ButtonRow");
    cell->setFrame({0, 0, 320, 46});
    // From the second pass on, the contents are those set by the pass before. If the top inset
    // were added to the old frame each time, y would go 6, 12, 18.
    for (int reload = 0; reload < 3; ++reload) {
        Ref<SysView> contents =
            section->tableViewPrepareContentsForCellAtIndexPath(table, cell->contents(), cell, column(0));
        cell->setContents(contents);
        section->tableViewWillDrawCellForRowAtIndexPath(table, cell, column(0));
        DwRect frame = buttonOf(contents)->frame();
        EXPECT_EQ(frame.origin.y, 6) << "reload " << reload;
        // The 10 is the top and bottom inset together, 6 + 4, which leaves a button 36 high.
        EXPECT_EQ(frame.size.height, 46 - 10);
        // The left and right insets, 4 + 4, come off the content width before centring. The
        // expected x is measured within that remaining room, so the left inset is not added to it.
        double room = section->contentViewWidthForTableView(table) - 8;
        EXPECT_EQ(frame.origin.x, std::floor((room - frame.size.width) / 2)) << "centred";
    }
    EXPECT_EQ(cell->backgroundStyle(), LDCellBackgroundStyle::empty);
    EXPECT_EQ(cell->contentInsets(), (DwEdgeInsets{6, 4, 4, 4}));
}

// With full column width off, the buttons take their width from their titles, and the widest title
// decides for the whole row. One short and one long title make a difference in width visible.
TEST_F(LDTableSectionButtonRowTest, ButtonsOfARowShareOneWidth) {
    auto section = make<LDTableSectionButtonRow>();
    section->setButtonTitles({"OK", "A Much Longer Title"});
    section->setButtonActions({&invite, &play});
    section->setUseFullColumnWidth(false);
    auto cell = make<LDMultiColumnTableViewCell>("LDTable2ButtonRow");
    std::vector<Ref<SysView>> columns;
    for (std::size_t j = 0; j < 2; ++j)
        columns.push_back(section->tableViewPrepareContentsForCellAtIndexPath(table, nullptr, cell, column(j)));
    cell->setColumnCount(2);
    cell->setContentsArray(columns);
    // One call, for column 0, lays out the whole row: the frames of both buttons are read after
    // it. It has to follow setContentsArray, so that the cell already holds both columns.
    section->tableViewWillDrawCellForRowAtIndexPath(table, cell, column(0));
    double width = section->contentViewWidthForTableView(table);
    DwRect a = buttonOf(columns[0])->frame(), b = buttonOf(columns[1])->frame();
    EXPECT_EQ(a.size.width, b.size.width);
    // The long title sets the shared width, but no button grows wider than its column.
    EXPECT_EQ(a.size.width, std::min(width, buttonOf(columns[1])->sizeThatFits({0, 0}).width));
    EXPECT_EQ(a.origin.x, std::floor((width - a.size.width) / 2));
    // The same gap of 10 that the width sum for three columns counts twice.
    EXPECT_EQ(cell->columnSeparatorWidth(), 10);
}

// Walks one section through its two states. Without a status text it shows contents of the
// configured class and sends its action when selected; with one it shows a label, cannot be
// selected and sends nothing.
TEST(LDTableSectionHeaderBackgroundButton, AStatusTextTakesThePlaceOfTheContents) {
    SysUIDriver driver;
    auto taker = make<Taker>();
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
    driver.window()->addSubview(taker);
    taker->addSubview(table);
    auto section = make<LDTableSectionHeaderBackgroundButton>();
    // The class is passed along with its name, and that name becomes the end of the reuse
    // identifier, so rows with different contents classes do not get each other's cells.
    section->setContentViewClass(
        LDTableSectionHeaderBackgroundButton::ContentsClass::of<TablesTestContents>("TablesTestContents"));
    section->setAction(&play);
    auto cell = make<LDTableViewCell>("row");
    EXPECT_EQ(section->tableViewReuseIdentifierForRow(table, 0), "LDHeaderBG-TablesTestContents");
    EXPECT_EQ(section->sectionHeaderHeightInTableView(table), 42.0);

    Ref<SysView> contents = section->tableViewPrepareContentsForCellAtIndexPath(table, nullptr, cell, column(0));
    EXPECT_TRUE(std::dynamic_pointer_cast<TablesTestContents>(contents));
    // Contents of the right class are kept and returned as the same object, so a reload does not
    // build the view anew.
    EXPECT_EQ(section->tableViewPrepareContentsForCellAtIndexPath(table, contents, cell, column(0)), contents);
    section->tableViewWillDrawCellForRowAtIndexPath(table, cell, column(0));
    EXPECT_EQ(cell->selectionStyle(), SysTableViewCellSelectionStyle::blue);
    // The cast is not checked by itself, so a background of another type would crash on the next
    // line instead of failing an expectation.
    auto background = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->backgroundView());
    EXPECT_TRUE(background->fillImage());
    EXPECT_TRUE(background->ignoreFillPhaseYOffset());
    section->tableViewDidSelectIndexPath(table, column(0));
    ASSERT_EQ(taker->taken.size(), 1u);
    EXPECT_EQ(taker->taken[0].second, table);

    // From here on the same section works in its second state. The old contents are passed in on
    // purpose: they are of the configured class, yet the section must answer with a label in their
    // place.
    section->setStatusText("Not signed in");
    auto label = std::dynamic_pointer_cast<SysLabel>(
        section->tableViewPrepareContentsForCellAtIndexPath(table, contents, cell, column(0)));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Not signed in");
    EXPECT_EQ(label->font()->pointSize(), LDUITheme::sharedTheme()->font(LDThemeFont::boldTitleFont)->pointSize());
    EXPECT_FALSE(section->allowsSelection());
    // The cell was left blue by the first draw, so it has to be drawn again before its style can
    // be seen to change to none.
    section->tableViewWillDrawCellForRowAtIndexPath(table, cell, column(0));
    EXPECT_EQ(cell->selectionStyle(), SysTableViewCellSelectionStyle::none);
    section->tableViewDidSelectIndexPath(table, column(0));
    EXPECT_EQ(taker->taken.size(), 1u) << "a status row sends nothing";
}

// The section has no rows and shows everything in its header view. Texts set before that view
// exists must turn up in it when it is made, and later changes must reach it without the table
// asking again.
TEST(LDStatusSection, ReachesTheStatusViewMadeForTheHeader) {
    SysUIDriver driver;
    auto section = make<LDStatusSection>();
    section->setStatus("No Friends Yet");
    section->setInfo("Invite some.");
    EXPECT_EQ(section->sectionRowCountInTableView(nullptr), 0);
    EXPECT_EQ(section->sectionHeaderHeightInTableView(nullptr), 154.0);
    auto view = std::dynamic_pointer_cast<LDBackgroundView>(section->sectionHeaderViewInTableView(nullptr));
    ASSERT_TRUE(view);
    EXPECT_EQ(view, section->currentStatusView());
    EXPECT_EQ(view->status(), "No Friends Yet");
    EXPECT_EQ(view->info(), "Invite some.");
    EXPECT_EQ(view->contentInsets(), (DwEdgeInsets{-4, 0, 0, 0}));

    // The header was made while nothing was loading, so the spinner seen next can come only from
    // the section passing this call on to the view it remembers.
    section->setLoading(true);
    ASSERT_TRUE(view->loadingSpinner());
    EXPECT_TRUE(view->loadingSpinner()->isAnimating()) << "at once, without the grace period";
    // While loading, the loading text stands where "No Friends Yet" was.
    EXPECT_EQ(view->status(), LDLocalizedString("LOADING_LABEL"));
    section->setLoading(false);
    EXPECT_FALSE(view->loadingSpinner()->isAnimating());
    section->setInfo("Later.");
    EXPECT_EQ(view->info(), "Later.");
    // `view` still holds the first header, so its address cannot be used again and the comparison
    // is reliable.
    EXPECT_NE(section->sectionHeaderViewInTableView(nullptr), view) << "a new view each time";
}

// Each section owns one text field, and the holder view around it belongs to that section alone.
// The test offers a holder first to its own section and then to the other.
TEST(LDTableSectionTextField, ARowKeepsItsOwnFieldOnly) {
    SysUIDriver driver;
    auto name = make<LDTableSectionTextField>(), email = make<LDTableSectionTextField>();
    name->setTextField(make<SysTextField>());
    email->setTextField(make<SysTextField>());
    // Four different numbers, so a swapped side would show in the insets checked below.
    name->setBackgroundInsets({1, 2, 3, 4});
    // As the identifier is shared, a table may give one section's cell to the other. The identity
    // checks at the end cover that case.
    EXPECT_EQ(name->tableViewReuseIdentifierForRow(nullptr, 0), email->tableViewReuseIdentifierForRow(nullptr, 0));

    auto cell = make<LDTableViewCell>("LDTableTextField");
    Ref<SysView> holder = name->tableViewPrepareContentsForCellAtIndexPath(nullptr, nullptr, cell, column(0));
    ASSERT_TRUE(holder);
    EXPECT_EQ(name->textField()->superview(), holder);
    // The holder has no width yet, so a margin of 5 on both sides gives 0 - 2 * 5 = -10. The field
    // needs the holder to be laid out before its width is usable.
    EXPECT_EQ(name->textField()->frame(), (DwRect{5, 5, -10, 36}));
    // The content insets are the background insets with 10 more on the left and right: 2 + 10 = 12
    // and 4 + 10 = 14. Top and bottom stay 1 and 3.
    EXPECT_EQ(cell->contentInsets(), (DwEdgeInsets{1, 12, 3, 14}));
    EXPECT_EQ(cell->backgroundInsets(), (DwEdgeInsets{1, 2, 3, 4}));

    // Its own contents again: kept as they are, insets too.
    cell->setContentsInset({});
    EXPECT_EQ(name->tableViewPrepareContentsForCellAtIndexPath(nullptr, holder, cell, column(0)), holder);
    // The insets were cleared just before the call, so finding 1, 12, 3, 14 here would mean that
    // the section had set the cell up a second time.
    EXPECT_EQ(cell->contentInsets(), (DwEdgeInsets{}));

    // The other section's row reused here must not show the name field.
    Ref<SysView> other = email->tableViewPrepareContentsForCellAtIndexPath(nullptr, holder, cell, column(0));
    // The holder offered contains the name field, so the email section has to make its own instead
    // of taking it over.
    EXPECT_NE(other, holder);
    EXPECT_EQ(email->textField()->superview(), other);
    // Refusing the holder must also leave it whole: the name field stays inside, ready for when
    // its own row is shown again.
    EXPECT_EQ(name->textField()->superview(), holder);
}

} // namespace
} // namespace ludora
