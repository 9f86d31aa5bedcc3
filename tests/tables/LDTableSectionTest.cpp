/*
 * Checks what a table section and a table data source answer when a subclass overrides only a
 * handful of operations. Two stubs stand for such subclasses, and the one test calls the other
 * operations on them directly, passing null for the table, so no window or driver has to be set
 * up. The answers fall into zero heights, null views, empty optionals and false flags, apart from
 * row selection, which gives back the path it was handed. Operations that take a completion
 * handler must have called it by the time they return, because the counters are read with nothing
 * run in between.
 */
#include "ludora/tables/LDTableSection.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// A section that answers only what it must.
class BareSection : public SysObject, public LDTableSection {
public:
    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 3; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return "bare"; }
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>&, const SysIndexPath&) override {
        return contents;
    }
};

class BareDataSource : public SysObject, public LDTableViewControllerDataSource {
public:
    // Made once and kept, so whatever index is asked for gets the same section object.
    Ref<LDTableSection> section = make<BareSection>();
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return 1; }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>&, int) override { return section; }
};

// What a caller sees of the operations a section or a data source leaves unanswered.
TEST(LDTableSection, UnansweredOperationsGiveTheDefaultsCallersRelyOn) {
    auto section = make<BareSection>();
    // Three different numbers, so the comparison with the returned path further down would notice
    // a part that was dropped or swapped.
    SysIndexPath path{0, 1, 2};
    EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(nullptr, path), 0);
    EXPECT_EQ(section->sectionHeaderHeightInTableView(nullptr), 0);
    EXPECT_EQ(section->sectionFooterHeightInTableView(nullptr), 0);
    EXPECT_FALSE(section->sectionHeaderViewInTableView(nullptr));
    EXPECT_FALSE(section->sectionHeaderTitleInTableView(nullptr));
    EXPECT_FALSE(section->tableViewCellForRowAtIndexPath(nullptr, path)) << "the controller makes the cell";
    EXPECT_EQ(section->tableViewNumberOfColumnsForRow(nullptr, 1), std::nullopt) << "the table's default count";
    EXPECT_EQ(section->tableViewWillSelectIndexPath(nullptr, path), path) << "selected as touched";
    EXPECT_FALSE(section->answersSwipeToDelete());
    EXPECT_FALSE(section->isLoading());

    // Both handlers capture these counters by reference. An operation that swallowed its handler
    // would leave a count at 0, and one that called it twice would give 2, so the exact 1 covers
    // both mistakes.
    int refreshed = 0, prepared = 0;
    section->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error);
        refreshed++;
    });
    section->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(nullptr, {path}, [&] { prepared++; });
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(prepared, 1);

    auto source = make<BareDataSource>();
    // Back to 0, so that the 1 expected next comes from the data source alone and not from the
    // section's refresh above.
    refreshed = 0;
    source->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>&) { refreshed++; });
    EXPECT_EQ(refreshed, 1) << "a data source with nothing to load does not hold the update up";
    EXPECT_EQ(source->contextForTableViewUpdateStatusViewBeforeLoading(nullptr, nullptr), std::nullopt);
    EXPECT_FALSE(source->tableViewUpdateStatusViewAfterLoadingContextWithError(nullptr, nullptr, 0, nullptr));
}

} // namespace
} // namespace ludora
