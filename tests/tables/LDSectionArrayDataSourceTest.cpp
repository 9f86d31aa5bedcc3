// The section-array data source and the data source that switches between several of them.

#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDEmptyTableSection.h"
#include "ludora/tables/LDStatusSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewControllerMultiDataSource.h"

#include <gtest/gtest.h>

#include <mutex>

namespace ludora {
namespace {

/// A section whose refresh and preparation finish when the test says so.
class FakeSection : public SysObject, public LDTableSection {
public:
    // Without an argument the section gives no column count of its own, and the source then falls
    // back on the table's count.
    explicit FakeSection(std::optional<int> columns = std::nullopt)
        : columns(columns) {}

    // Two rows, so row 1 is the last one a path in these tests can name, as in {1, 1}.
    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 2; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return "fake"; }
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>&, const SysIndexPath&) override {
        return contents;
    }
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) override { return columns; }
    // Parks the handler instead of calling it. A test finishes the load by calling refreshes[i]
    // with an error or null, and so decides the order in which sections answer.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override {
        refreshes.push_back(std::move(handler));
    }
    // Stores paths and handler in step: prepared[i] is what was asked for and preparations[i]
    // finishes that same request. A stored handler stays in the list after it has been called.
    void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(const Ref<LDTableView>&,
                                                                           const std::vector<SysIndexPath>& paths,
                                                                           std::function<void()> handler) override {
        prepared.push_back(paths);
        preparations.push_back(std::move(handler));
    }

    std::optional<int> columns;
    std::vector<ErrorHandler> refreshes;
    std::vector<std::vector<SysIndexPath>> prepared;
    std::vector<std::function<void()>> preparations;
};

/// A section that keeps the defaults: it has nothing to load.
class PlainSection : public FakeSection {
public:
    // Names the interface's version explicitly, because the inherited override would park the
    // handler and the load would never finish by itself.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override {
        LDTableSection::refreshDataWithCompletionHandlerAndError(std::move(handler));
    }
};

// The errors differ in their code alone, which is how a test tells whose failure was reported.
Ref<SysError> errorWithCode(int code) {
    return SysError::make("Test", code);
}

/// The log lines while it lives, with the error bit on.
class Lines {
public:
    // The sink captures this object by raw pointer, so it has to be taken down again before the
    // object goes. Bits come first, so error lines are already enabled when the sink starts to
    // collect.
    Lines() {
        LDLogSetBitsForTesting(LDLogBitError);
        SysLog::setSink([this](std::string_view line) {
            std::lock_guard guard(_lock);
            _lines.emplace_back(line);
        });
    }
    // Runs before the members are destroyed, so no line can reach a dead _lines through the sink.
    // The bits go to 0, not back to what they were before.
    ~Lines() {
        SysLog::setSink(nullptr);
        LDLogSetBitsForTesting(0);
    }
    // Counts lines that contain the text, not occurrences: a line that has it twice counts once.
    std::size_t count(std::string_view text) const {
        std::lock_guard guard(_lock);
        return std::size_t(std::count_if(_lines.begin(), _lines.end(),
                                         [&](const std::string& line) { return line.find(text) != line.npos; }));
    }

private:
    // Guards _lines between the sink, which appends, and count, which reads; mutable because count
    // is const.
    mutable std::mutex _lock;
    std::vector<std::string> _lines;
};

// Members are built in the order they are declared, so the driver exists before the table and
// sections and outlives them. A test can rely on the indices SetUp gives: header 0, first 1,
// second 2, status 3, footer 4.
class LDSectionArrayDataSourceTest : public testing::Test {
protected:
    /// Header 1, content 2, status, footer 1.
    void SetUp() override {
        source->setHeaderSections({header});
        source->setContentSections({first, second});
        source->setStatusSection(status);
        source->setFooterSections({footer});
    }
    /// A preparation holds its source until it has run; those a test leaves unanswered are let go here.
    void TearDown() override {
        // An unanswered handler closes a ring of references: the source holds the section, the
        // section its handler, and the handler the source. Clearing the lists breaks it. The
        // status section is of another type and has no such list.
        for (const auto& section : {header, first, second, footer})
            section->preparations.clear();
    }

    SysUIDriver driver;
    Ref<LDTableView> table = make<LDTableView>(DwRect{0, 0, 320, 480});
    Ref<LDSectionArrayDataSource> source = make<LDSectionArrayDataSource>();
    Ref<FakeSection> header = make<FakeSection>();
    Ref<FakeSection> first = make<FakeSection>();
    Ref<FakeSection> second = make<FakeSection>();
    Ref<LDStatusSection> status = make<LDStatusSection>();
    Ref<FakeSection> footer = make<FakeSection>();
};

TEST_F(LDSectionArrayDataSourceTest, AnswersHeaderContentStatusAndFooterInOrder) {
    EXPECT_EQ(source->numberOfSectionsInTableView(table), 5);
    // The same list checks both views of the source: the whole array at once and the lookup by
    // index that the table uses.
    const std::vector<Ref<LDTableSection>> order{header, first, second, status, footer};
    EXPECT_EQ(source->sections(), order);
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(source->tableViewSectionAtIndex(table, index), order[std::size_t(index)]) << index;

    // A null status takes up no slot at all. The count drops from 5 to 4 and the footer moves from
    // index 4 to 3.
    source->setStatusSection(nullptr);
    EXPECT_EQ(source->numberOfSectionsInTableView(table), 4);
    EXPECT_EQ(source->tableViewSectionAtIndex(table, 3), footer) << "the footer moves up without a status";
    EXPECT_TRUE(make<LDSectionArrayDataSource>()->sections().empty());
}

TEST_F(LDSectionArrayDataSourceTest, VisibleSectionsHideTheOthersWithoutMovingIndices) {
    // Narrowing swaps a hidden section for the shared empty one and leaves its slot in place. With
    // just second visible the count stays 5, index 2 still gives second, and 0, 1, 3 and 4 give
    // the empty section.
    source->setVisibleSections(LDSectionArrayDataSource::SectionSet{second});
    const Ref<LDTableSection> empty = LDEmptyTableSection::sharedEmptySection();
    EXPECT_EQ(source->numberOfSectionsInTableView(table), 5);
    for (int index : {0, 1, 3, 4})
        EXPECT_EQ(source->tableViewSectionAtIndex(table, index), empty) << index;
    EXPECT_EQ(source->tableViewSectionAtIndex(table, 2), second);
    EXPECT_EQ(empty->sectionRowCountInTableView(table), 0);
    EXPECT_EQ(empty->sectionHeaderHeightInTableView(table), 0);
    EXPECT_EQ(empty->sectionFooterHeightInTableView(table), 0);

    // nullopt lifts the narrowing, which is different from a set that names no section.
    source->setVisibleSections(std::nullopt);
    EXPECT_EQ(source->tableViewSectionAtIndex(table, 0), header);
}

TEST_F(LDSectionArrayDataSourceTest, RefreshWaitsForEveryContentSectionAndReportsTheFirstError) {
    int calls = 0;
    Ref<SysError> reported;
    source->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        ++calls;
        reported = error;
    });
    // Both sections are asked before either has answered, so the loads run side by side and not
    // one after the other.
    ASSERT_EQ(first->refreshes.size(), 1u);
    ASSERT_EQ(second->refreshes.size(), 1u);
    EXPECT_TRUE(header->refreshes.empty() && footer->refreshes.empty()) << "only content sections load";

    // One of two answers is in, so the completion still waits: calls stays 0 here and becomes 1
    // with the second answer. Error 1 is kept when error 2 arrives.
    first->refreshes[0](errorWithCode(1));
    EXPECT_EQ(calls, 0);
    second->refreshes[0](errorWithCode(2));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->code(), 1) << "the first failure, not the last";
}

TEST_F(LDSectionArrayDataSourceTest, RefreshWithNothingToLoadCompletesAtOnce) {
    // These sections answer inside the call itself, so the completion has run by the time the
    // refresh returns, with no queue to drain.
    source->setContentSections({make<PlainSection>(), make<PlainSection>()});
    int calls = 0;
    source->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        ++calls;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(calls, 1);

    // The header from SetUp is still there, but with no content section there is nothing to wait
    // for. The handler must still run, or a caller would wait for ever.
    source->setContentSections({});
    source->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        ++calls;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(calls, 2) << "a source of header sections only";
    EXPECT_TRUE(header->refreshes.empty());
}

TEST_F(LDSectionArrayDataSourceTest, ExpensiveContentGoesToEachSectionInColumnForm) {
    // Leaves three sections: header 0, first 1 and second 2. That makes section 7 in the request
    // below out of range.
    source->setStatusSection(nullptr);
    source->setFooterSections({});
    second->columns = 2;
    int calls = 0;
    // Mixes {section, row, column} with {section, row}, out of order. The header gets its two
    // paths sorted by row; {2, 0} has no column, and as second has 2 columns it becomes {2, 0, 0}
    // and {2, 0, 1}; {7, 0} belongs to no section and is dropped.
    source->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(
        table, {{0, 1, 0}, {2, 0}, {0, 0, 0}, {7, 0}}, [&] { ++calls; });

    ASSERT_EQ(header->prepared.size(), 1u);
    EXPECT_EQ(header->prepared[0], (std::vector<SysIndexPath>{{0, 0, 0}, {0, 1, 0}}));
    ASSERT_EQ(second->prepared.size(), 1u);
    EXPECT_EQ(second->prepared[0], (std::vector<SysIndexPath>{{2, 0, 0}, {2, 0, 1}}));
    // A section without paths is not asked, so the completion waits for two answers, not three.
    EXPECT_TRUE(first->prepared.empty());

    header->preparations[0]();
    EXPECT_EQ(calls, 0);
    second->preparations[0]();
    EXPECT_EQ(calls, 1);

    // Without a column count of its own a section gets the table's.
    first->columns = std::nullopt;
    // The row path {1, 1} grows into one path for each of the table's default columns. The
    // preparation is left unanswered, and TearDown releases it.
    source->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {{1, 1}}, nullptr);
    ASSERT_EQ(first->prepared.size(), 1u);
    EXPECT_EQ(first->prepared[0].size(), std::size_t(table->defaultColumnCount()));

    // With nothing to prepare the handler runs before the call returns, taking calls from 1 to 2.
    source->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {}, [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "no paths: at once";
}

TEST_F(LDSectionArrayDataSourceTest, ALateFinishAfterAReloadIsLoggedAndStillDelivered) {
    Lines lines;
    int calls = 0;
    source->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {{1, 0}}, [&] { ++calls; });
    // The reload falls between the request and its finish, and that is what makes the finish out
    // of order.
    table->reloadData();
    // The late finish is logged once, yet the caller's handler still runs, so whoever waits for it
    // is not left hanging.
    first->preparations.at(0)();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lines.count("Out-of-order prepareExpensiveContents in "), 1u);

    // This request starts after the reload, so its finish is in order and the count of logged
    // lines stays 1. The answered handler is still at index 0, hence at(1) below.
    source->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {{1, 0}}, [&] { ++calls; });
    first->preparations.at(1)();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(lines.count("Out-of-order"), 1u) << "nothing when the table was not reloaded";
}

TEST_F(LDSectionArrayDataSourceTest, ExpiresWithoutADateOrOnceItHasPassed) {
    // A new source has no expiration date and counts as expired, so it is due for a load from the
    // start.
    EXPECT_TRUE(source->isExpired());
    // An hour ahead is far enough that the date can't pass while the test runs; one second back is
    // already past.
    source->setExpirationDate(std::chrono::system_clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(source->isExpired());
    source->setExpirationDate(std::chrono::system_clock::now() - std::chrono::seconds(1));
    EXPECT_TRUE(source->isExpired());
}

/// A source that is not a section array, and that records the status calls.
class PlainSource : public SysObject, public LDTableViewControllerDataSource {
public:
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return int(sections.size()); }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>&, int index) override {
        // at() throws for an index outside the list, so a wrongly shifted index fails the test
        // instead of reading past the end.
        return sections.at(std::size_t(index));
    }
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override {
        refreshes.push_back(std::move(handler));
    }
    // Counts the call and leaves the view alone, which lets the tests pass a null background view.
    void tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>&, const Ref<LDBackgroundView>&) override {
        ++before;
    }
    void tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>&, const Ref<LDBackgroundView>&,
                                                        const Ref<SysError>&) override {
        ++after;
    }
    std::vector<Ref<LDTableSection>> sections;
    std::vector<ErrorHandler> refreshes;
    int before = 0, after = 0;
};

class LDTableViewControllerMultiDataSourceTest : public LDSectionArrayDataSourceTest {
protected:
    // Does not call the base SetUp, so header, status and footer belong to no source yet and the
    // tests can hand them to multi. Source 0 is arrays with first and second; source 1 is plain
    // with footer. The base TearDown still runs.
    void SetUp() override {
        arrays->setContentSections({first, second});
        plain->sections = {footer};
        multi->setSectionDataSources({arrays, plain});
    }
    Ref<LDSectionArrayDataSource> arrays = make<LDSectionArrayDataSource>();
    Ref<PlainSource> plain = make<PlainSource>();
    Ref<LDTableViewControllerMultiDataSource> multi = make<LDTableViewControllerMultiDataSource>();
};

TEST_F(LDTableViewControllerMultiDataSourceTest, ShowsItsOwnSectionsAroundTheCurrentSources) {
    // multi's own header goes in front of the current source's sections and its own status behind
    // them. Changing the index replaces the middle part and leaves these two in place.
    multi->setHeaderSections({header});
    multi->setStatusSection(status);
    EXPECT_EQ(multi->sections(), (std::vector<Ref<LDTableSection>>{header, first, second, status}));
    multi->setCurrentDataSourceIndex(1);
    EXPECT_EQ(multi->sections(), (std::vector<Ref<LDTableSection>>{header, footer, status}))
        << "a source that is not a section array is asked section by section";
    EXPECT_EQ(multi->numberOfSectionsInTableView(table), 3);
}

TEST_F(LDTableViewControllerMultiDataSourceTest, OutOfBoundsIndexHasNoSourceAndTakesNoStatus) {
    // The setter takes an index past the two sources without complaint. What follows must then
    // cope with having no current source.
    multi->setCurrentDataSourceIndex(5);
    EXPECT_FALSE(multi->currentDataSource());
    EXPECT_NE(multi->description().find("(current(5):<out of bounds>)"), std::string::npos) << multi->description();
    EXPECT_TRUE(multi->currentMultiSections().empty());
    // The context is the current index, handed out even when no source stands behind it.
    auto context = multi->contextForTableViewUpdateStatusViewBeforeLoading(table, nullptr);
    EXPECT_EQ(context, 5u);
    // Context 5 equals the current index, so it is not stale; the call is dropped because there is
    // no source to receive it.
    multi->tableViewUpdateStatusViewAfterLoadingContextWithError(table, nullptr, 5, nullptr);
    EXPECT_EQ(plain->before + plain->after, 0);

    // The int -1 is sign-extended to 64 bits, giving 18446744073709551615 and not 4294967295. The
    // cast back from the context then matches -1 again.
    multi->setCurrentDataSourceIndex(-1);
    EXPECT_FALSE(multi->currentDataSource());
    EXPECT_EQ(multi->contextForTableViewUpdateStatusViewBeforeLoading(table, nullptr), std::uint64_t(-1))
        << "widened with its sign";
}

TEST_F(LDTableViewControllerMultiDataSourceTest, StatusAfterLoadingGoesOnlyToTheSourceThatLoaded) {
    multi->setCurrentDataSourceIndex(1);
    // One call does two things: it tells the current source that loading starts, and it returns
    // that source's index for the caller to hand back when loading ends.
    auto context = multi->contextForTableViewUpdateStatusViewBeforeLoading(table, nullptr);
    EXPECT_EQ(plain->before, 1);
    multi->tableViewUpdateStatusViewAfterLoadingContextWithError(table, nullptr, *context, nullptr);
    EXPECT_EQ(plain->after, 1);

    multi->setCurrentDataSourceIndex(0);
    multi->setCurrentDataSourceIndex(1);
    // Context 0 stands for arrays while plain, index 1, is current. The late result is dropped, so
    // it can't overwrite the status of the source now on show.
    multi->tableViewUpdateStatusViewAfterLoadingContextWithError(table, nullptr, 0, nullptr);
    EXPECT_EQ(plain->after, 1) << "a context of another source is stale";
}

TEST_F(LDTableViewControllerMultiDataSourceTest, RefreshOfAllSourcesReportsTheFirstError) {
    int calls = 0;
    Ref<SysError> reported;
    // Goes to both sources, whichever is current. Arrays passes it on to first and second, so
    // three answers are needed before the one completion.
    multi->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        ++calls;
        reported = error;
    });
    ASSERT_EQ(plain->refreshes.size(), 1u);
    // Plain fails with 7, then first and second succeed, which completes arrays without an error.
    // The final report must still carry 7, though the last source to finish had none.
    plain->refreshes[0](errorWithCode(7));
    first->refreshes.at(0)(nullptr);
    EXPECT_EQ(calls, 0);
    second->refreshes.at(0)(nullptr);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(reported) << "an earlier failure is not reported as success";
    EXPECT_EQ(reported->code(), 7);

    // With no sources the completion runs at once and without an error.
    multi->setSectionDataSources({});
    multi->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        ++calls;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(calls, 2);
}

TEST_F(LDTableViewControllerMultiDataSourceTest, RefreshOfTheCurrentSourceOnly) {
    multi->setCurrentDataSourceIndex(1);
    Ref<SysError> reported;
    multi->refreshCurrentDataSourceWithCompletionHandlerAndError([&](const Ref<SysError>& e) { reported = e; });
    EXPECT_TRUE(first->refreshes.empty());
    plain->refreshes.at(0)(errorWithCode(3));
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->code(), 3);

    // Index 2 is just past the two sources. The handler still runs, within the call and with a
    // null error, so a caller never waits for a source that isn't there.
    multi->setCurrentDataSourceIndex(2);
    bool called = false;
    multi->refreshCurrentDataSourceWithCompletionHandlerAndError([&](const Ref<SysError>& e) {
        called = true;
        EXPECT_FALSE(e);
    });
    EXPECT_TRUE(called);
}

TEST_F(LDTableViewControllerMultiDataSourceTest, ExpensiveContentUsesTheTablesIndicesWhenItHasSectionsOfItsOwn) {
    // The current source numbers its sections from 0; the table puts the own header in front.
    multi->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {{1, 0, 0}}, nullptr);
    ASSERT_EQ(second->prepared.size(), 1u) << "without own sections the current source's indices hold";

    multi->setHeaderSections({header});
    int calls = 0;
    // The own header now takes table index 0, so table index 1 is the source's index 0: first gets
    // the request and second keeps its single earlier one.
    multi->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {{1, 0, 0}}, [&] { ++calls; });
    ASSERT_EQ(first->prepared.size(), 1u) << "table section 1 is the current source's first section";
    EXPECT_EQ(second->prepared.size(), 1u);
    first->preparations[0]();
    EXPECT_EQ(calls, 1);

    multi->setHeaderSections({});
    // With index 9 there is no source to ask. The handler is put on the main queue, so calls stays
    // 1 until the drain runs it.
    multi->setCurrentDataSourceIndex(9);
    multi->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {{0, 0}}, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "without a source the handler runs later";
    SysMainQueue::drain();
    EXPECT_EQ(calls, 2);
}

TEST_F(LDTableViewControllerMultiDataSourceTest, VisibleSectionsFollowTheCurrentSource) {
    multi->setHeaderSections({header});
    EXPECT_TRUE(multi->answersVisibleSections());
    // The set is passed on to arrays, the current source. In the table, header is 0, first 1 and
    // second 2, so index 1 turns into the empty section and index 2 stays.
    multi->setVisibleSections(LDSectionArrayDataSource::SectionSet{second});
    ASSERT_TRUE(arrays->visibleSections());
    EXPECT_EQ(multi->tableViewSectionAtIndex(table, 2), second);
    EXPECT_EQ(multi->tableViewSectionAtIndex(table, 1), LDEmptyTableSection::sharedEmptySection());

    multi->setCurrentDataSourceIndex(1);
    EXPECT_FALSE(multi->answersVisibleSections());
    EXPECT_FALSE(multi->visibleSections());
    // An empty set names no section, but plain has no notion of visible sections, so footer still
    // shows at index 1, behind multi's own header.
    multi->setVisibleSections(LDSectionArrayDataSource::SectionSet{});
    EXPECT_EQ(multi->tableViewSectionAtIndex(table, 1), footer) << "a plain source does not narrow";
}

} // namespace
} // namespace ludora
