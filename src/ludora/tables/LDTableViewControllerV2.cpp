/*
 * Runs a section-based table by fetching the LDTableSection for an index from the data source and
 * passing the host table's questions on to it. A content update prepares the status view,
 * refreshes the data source, reloads the table and then hands the status context back. Cells are
 * filled when the table asks for them, and costly content is prepared later for the visible rows,
 * whose cells are then refreshed. Swipe-to-delete is a small state of its own, made of the touch
 * overlay, the edited content view and the scroll flag, which cancelSwipeToDeleteConfirmation()
 * takes down.
 */
#include "ludora/tables/LDTableViewControllerV2.h"

#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/controls/LDInviteButton.h"
#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/controls/LDViewAdditions.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysSwipeGestureRecognizer.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDMultiColumnTableViewCell.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"

#include <cmath>
#include <cstdio>

namespace ludora {

namespace {

// These objects tie both ends together: didConstruct registers a handler for each, and the swipe
// recogniser, delete button and overlay are given the same object as their action.
const SysAction<Ref<SysSwipeGestureRecognizer>> horizontalSwipeAction{"handleHorizontalSwipeGesture:"};
const SysAction<Ref<LDInviteButton>> deleteConfirmationAction{"deleteConfirmationWasTouched:"};
const SysAction<> cancelSwipeAction{"cancelSwipeToDeleteConfirmation"};

/// The host version from which a section without a header or footer view needs no empty stand-in.
constexpr int standInViewsUnneededFromVersion = 12;

/// The swipe recogniser the controller gives a row, told apart from any other a cell may carry, so that a
/// reused cell gets only one.
class SwipeToDeleteRecognizer : public SysSwipeGestureRecognizer {};

/// What a delete confirmation button stands for: the row swiped, and the table's load at the time, so that
/// a touch after a reload removes nothing.
class SwipedRow : public SysObject {
public:
    SwipedRow(SysIndexPath path, std::uint32_t loadingSequenceNumber)
        : path(path)
        , loadingSequenceNumber(loadingSequenceNumber) {}
    SysIndexPath path;
    std::uint32_t loadingSequenceNumber;
};

// 32 characters hold a 64-bit address in the usual "0x" form, and snprintf cuts off anything
// longer instead of writing past the end.
std::string pointerText(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

// The multi-column class is tried first because it is also an LDTableViewCell and would pass the
// second cast too. A null cell fails both casts and gives an empty list.
std::vector<Ref<SysView>> contentsOfCell(const Ref<SysTableViewCell>& cell) {
    if (auto multi = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cell))
        return multi->contentsArray();
    if (auto plain = std::dynamic_pointer_cast<LDTableViewCell>(cell))
        if (plain->contents())
            return {plain->contents()};
    return {};
}

} // namespace

LDTableViewControllerV2::LDTableViewControllerV2(SysTableViewStyle style)
    : LDTableViewController(style) {
    // Read at construction and used later to decide whether rows get a swipe recogniser. Without
    // shared preferences the member keeps its initial value.
    if (Ref<LDPreferences> preferences = LDPreferences::sharedPreferences())
        _isStoreDemoModeEnabled = preferences->isStoreDemoModeEnabled();
}

// Connects the actions to methods of this controller. The first action needs its ludora:: prefix,
// since the plain name would find the member function inside the class.
void LDTableViewControllerV2::didConstruct() {
    LDTableViewController::didConstruct();
    // The handlers live in this responder, so they never outlast it.
    handleAction(ludora::didShowMoreRowsForTableViewSection, std::function<void(Ref<LDTableView>, std::size_t)>(
                                                                 [this](Ref<LDTableView> table, std::size_t section) {
                                                                     didShowMoreRowsForTableViewSection(table, section);
                                                                 }));
    handleAction(horizontalSwipeAction,
                 std::function<void(Ref<SysSwipeGestureRecognizer>)>(
                     [this](Ref<SysSwipeGestureRecognizer> recognizer) { handleHorizontalSwipeGesture(recognizer); }));
    handleAction(deleteConfirmationAction, std::function<void(Ref<LDInviteButton>)>([this](Ref<LDInviteButton> button) {
                     deleteConfirmationWasTouched(button);
                 }));
    handleAction(cancelSwipeAction, std::function<void()>([this] { cancelSwipeToDeleteConfirmation(); }));
}

void LDTableViewControllerV2::viewDidDisappear(bool animated) {
    LDTableViewController::viewDidDisappear(animated);
    // Leaving the screen ends an open confirmation, so the overlay and the disabled scrolling are
    // not still there on return.
    cancelSwipeToDeleteConfirmation();
}

// The data source

void LDTableViewControllerV2::setSectionDataSource(const Ref<LDTableViewControllerDataSource>& dataSource) {
    // Compared before the weak reference is overwritten. A source that has already been destroyed
    // locks as null, so setting null after it counts as no change and reloads nothing.
    bool differs = dataSource != _sectionDataSource.lock();
    _sectionDataSource = dataSource;
    if (differs)
        reloadTableData();
}

void LDTableViewControllerV2::setRetainedSectionDataSource(const Ref<LDTableViewControllerDataSource>& dataSource) {
    if (dataSource == _retainedSectionDataSource)
        return;
    // The strong reference is stored before the weak one is set, so the source is owned by the
    // time the reload asks it for sections.
    _retainedSectionDataSource = dataSource;
    setSectionDataSource(dataSource);
}

// Null without a data source, so callers must test the result. The index is expected to lie below
// the count, as the data source's contract asks.
Ref<LDTableSection> LDTableViewControllerV2::sectionAt(const Ref<SysTableView>& tableView, std::size_t section) {
    Ref<LDTableViewControllerDataSource> source = dataSource();
    return source ? source->tableViewSectionAtIndex(asTable(tableView), int(section)) : nullptr;
}

// Null when the host table is of another class; sections are then asked with a null table.
Ref<LDTableView> LDTableViewControllerV2::asTable(const Ref<SysTableView>& tableView) const {
    return std::dynamic_pointer_cast<LDTableView>(tableView);
}

// The content update

void LDTableViewControllerV2::_ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) {
    // Nothing is loaded while the launch snapshot is drawn, in step with
    // tableViewNumberOfRowsInSection, which reports no rows then.
    if (SysApplication::isDrawingLaunchSnapshot())
        return;
    // The status view is prepared before the refresh starts, because a data source may complete
    // inside the refresh call, as the default one does.
    std::uint64_t context = loadingWillBegin();
    Ref<LDTableViewControllerDataSource> source = dataSource();
    if (!source) {
        // Nothing to load; the requester must still hear that the work is done.
        if (handler)
            handler(nullptr);
        return;
    }
    // The refresh may finish after the screen has closed; the controller waits for it.
    Ref<LDTableViewControllerV2> me = self<LDTableViewControllerV2>();
    source->refreshDataWithCompletionHandlerAndError(
        [me, context, handler = std::move(handler)](const Ref<SysError>& error) mutable {
            // The table is reloaded first, so the status view is updated, and the requester told,
            // when the new sections are already in place. A failed refresh takes the same path,
            // with its error passed along.
            me->reloadTableData();
            me->loadingDidCompleteWithContextError(context, error);
            if (handler) {
                ErrorHandler call = std::move(handler);
                call(error);
            }
        });
}

void LDTableViewControllerV2::_ldResetContents() {
    // The weak reference is cleared while the retained one still keeps the source alive, so the
    // change is noticed and the table reloads. In the other order the source could already be
    // destroyed, the comparison would see null against null, and no reload would follow.
    setSectionDataSource(nullptr);
    setRetainedSectionDataSource(nullptr);
    _ldDefaultResetContents(self<SysViewController>());
}

// Tells the data source that loading starts and returns the value to hand back at the end.
// noContext stands for both a missing source and one that uses the plain pair.
std::uint64_t LDTableViewControllerV2::loadingWillBegin() {
    Ref<LDTableViewControllerDataSource> source = dataSource();
    const Ref<LDTableView>& table = ldTableView();
    if (!source)
        return LDTableViewControllerDataSource::noContext;
    Ref<SysView> statusView = table ? table->backgroundView() : nullptr;
    // The test is for an answer, not for a non-zero value: a multi data source at index 0 returns
    // the valid context 0.
    if (std::optional<std::uint64_t> context =
            source->contextForTableViewUpdateStatusViewBeforeLoading(table, statusView))
        return *context;
    if (auto background = std::dynamic_pointer_cast<LDBackgroundView>(statusView))
        source->tableViewUpdateStatusViewBeforeLoading(table, background);
    return LDTableViewControllerDataSource::noContext;
}

void LDTableViewControllerV2::loadingDidCompleteWithContextError(std::uint64_t context, const Ref<SysError>& error) {
    // Looked up again, since the source is held weakly and may have gone during the load; then
    // there is no status to update.
    Ref<LDTableViewControllerDataSource> source = dataSource();
    if (!source)
        return;
    const Ref<LDTableView>& table = ldTableView();
    Ref<SysView> statusView = table ? table->backgroundView() : nullptr;
    // True means the source has dealt with the context form, even if it chose to change nothing.
    // Only on false does the plain form follow, and only for an LDBackgroundView.
    if (source->tableViewUpdateStatusViewAfterLoadingContextWithError(table, statusView, context, error))
        return;
    if (auto background = std::dynamic_pointer_cast<LDBackgroundView>(statusView))
        source->tableViewUpdateStatusViewAfterLoadingWithError(table, background, error);
}

// Contents

std::vector<Ref<SysView>>
LDTableViewControllerV2::contentsAtIndexPathsInTableView(const std::vector<SysIndexPath>& paths,
                                                         const Ref<SysTableView>& tableView) const {
    std::vector<Ref<SysView>> contents;
    if (!tableView)
        return contents;
    // contentsOfCell returns its vector by value, so moving references out of it leaves the cell's
    // own array untouched. A row without a cell adds nothing.
    for (const SysIndexPath& path : paths)
        for (Ref<SysView>& view : contentsOfCell(tableView->cellForRowAtIndexPath(path)))
            contents.push_back(std::move(view));
    return contents;
}

std::vector<Ref<SysView>>
LDTableViewControllerV2::visibleContentViewsForTableView(const Ref<SysTableView>& tableView) const {
    if (!tableView)
        return {};
    return contentsAtIndexPathsInTableView(tableView->indexPathsForVisibleRows(), tableView);
}

void LDTableViewControllerV2::prepareExpensiveVisibleContents() {
    Ref<LDTableView> table = ldTableView();
    if (!table || table->numberOfSections() == 0)
        return;
    // Pending layout is carried out first, so the visible rows read next match the table's current
    // state.
    table->layoutIfNeeded();
    std::vector<SysIndexPath> visible = table->indexPathsForVisibleRows();
    if (visible.empty()) {
        LD_LOG(LDLogBitDefault, "%@::%@ no visible index paths for table %@ with numberOfSections:%d...",
               "LDTableViewControllerV2", "prepareExpensiveVisibleContents", pointerText(table.get()),
               int(table->numberOfSections()));
        return;
    }
    // Rows are expanded by their column count before the data source is asked. The lower bound of
    // 0 keeps a negative count such as -1 from becoming a huge unsigned number.
    std::vector<SysIndexPath> paths;
    for (const SysIndexPath& row : visible)
        for (const SysIndexPath& path : _ldIndexPathsForColumnCount(
                 row, std::size_t(std::max(columnCountForTableViewRowAtIndexPath(table, row), 0))))
            paths.push_back(path);

    // The data source may answer later; the controller and the table wait for it.
    Ref<LDTableViewControllerV2> me = self<LDTableViewControllerV2>();
    auto completion = [me, table, visible] {
        // The visible rows are read again because the table may have scrolled or reloaded while
        // the source worked. A difference is only logged; the rows visible now are the ones
        // refreshed, not those in `visible`.
        std::vector<SysIndexPath> now = table->indexPathsForVisibleRows();
        if (now != visible) {
            std::string before, after;
            for (const SysIndexPath& path : visible)
                before += path.description() + " ";
            for (const SysIndexPath& path : now)
                after += path.description() + " ";
            LD_LOG(LDLogBitDefault, "%@::%@ visible row inconsistency detected\nold = %@,\nnew = %@\nstack:%@",
                   "LDTableViewControllerV2", "prepareExpensiveVisibleContents", before, after, "(not recorded)");
        }
        for (const SysIndexPath& row : now)
            me->tableViewRefreshCellAtIndexPath(table, row);
    };
    // The completion can run before this call returns: directly when there is no source, and
    // through the default data source, which is ready at once.
    if (Ref<LDTableViewControllerDataSource> source = dataSource())
        source->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, paths, completion);
    else
        completion();
}

// The host table's questions

std::size_t LDTableViewControllerV2::numberOfSectionsInTableView(const Ref<SysTableView>& tableView) {
    Ref<LDTableViewControllerDataSource> source = dataSource();
    // A negative count is raised to 0 before the conversion to an unsigned type, where -1 would
    // turn into an enormous number of sections.
    return source ? std::size_t(std::max(source->numberOfSectionsInTableView(asTable(tableView)), 0)) : 0;
}

std::size_t LDTableViewControllerV2::tableViewNumberOfRowsInSection(const Ref<SysTableView>& tableView,
                                                                    std::size_t section) {
    if (SysApplication::isDrawingLaunchSnapshot())
        return 0;
    Ref<LDTableSection> s = sectionAt(tableView, section);
    return s ? std::size_t(std::max(s->sectionRowCountInTableView(asTable(tableView)), 0)) : 0;
}

std::optional<double> LDTableViewControllerV2::tableViewHeightForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                                const SysIndexPath& path) {
    // A missing section gives the definite height 0, not an empty optional.
    Ref<LDTableSection> s = sectionAt(tableView, path.section());
    return s ? s->tableViewHeightForRowAtIndexPath(asTable(tableView), path) : 0.0;
}

std::optional<double> LDTableViewControllerV2::tableViewHeightForHeaderInSection(const Ref<SysTableView>& tableView,
                                                                                 std::size_t section) {
    Ref<LDTableSection> s = sectionAt(tableView, section);
    return s ? s->sectionHeaderHeightInTableView(asTable(tableView)) : 0.0;
}

std::optional<double> LDTableViewControllerV2::tableViewHeightForFooterInSection(const Ref<SysTableView>& tableView,
                                                                                 std::size_t section) {
    Ref<LDTableSection> s = sectionAt(tableView, section);
    return s ? s->sectionFooterHeightInTableView(asTable(tableView)) : 0.0;
}

Ref<SysView> LDTableViewControllerV2::tableViewViewForHeaderInSection(const Ref<SysTableView>& tableView,
                                                                      std::size_t section) {
    Ref<LDTableSection> s = sectionAt(tableView, section);
    if (!s)
        return nullptr;
    Ref<LDTableView> table = asTable(tableView);
    if (Ref<SysView> view = s->sectionHeaderViewInTableView(table))
        return view;
    // A section that answers the view question but returned none has decided against a header, so
    // its title is not consulted.
    if (s->answersSectionHeaderView())
        return nullptr;
    if (std::optional<std::string> title = s->sectionHeaderTitleInTableView(table)) {
        if (title->empty())
            return nullptr;
        auto header = make<LDSectionHeader>();
        header->setTheme(LDUITheme::sharedTheme());
        header->setPrimaryText(*title);
        if (std::optional<std::string> secondary = s->sectionHeaderTitleSecondaryTextInTableView(table))
            header->setSecondaryText(*secondary);
        return header;
    }
    if (!SysDeviceFacts::current().isLinkedOnOrAfter(standInViewsUnneededFromVersion) &&
        s->sectionHeaderHeightInTableView(table) > 0)
        return make<SysView>(DwRect{});
    return nullptr;
}

Ref<SysView> LDTableViewControllerV2::tableViewViewForFooterInSection(const Ref<SysTableView>& tableView,
                                                                      std::size_t section) {
    Ref<LDTableSection> s = sectionAt(tableView, section);
    if (!s)
        return nullptr;
    Ref<LDTableView> table = asTable(tableView);
    if (Ref<SysView> view = s->sectionFooterViewInTableView(table))
        return view;
    if (!SysDeviceFacts::current().isLinkedOnOrAfter(standInViewsUnneededFromVersion) &&
        s->sectionFooterHeightInTableView(table) > 0)
        return make<SysView>(DwRect{});
    return nullptr;
}

// Selection

std::optional<SysIndexPath>
LDTableViewControllerV2::tableViewWillSelectRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                           const SysIndexPath& path) {
    // The host's path names a row only, so the column is worked out from where the last touch
    // began. A touch that hits no column refuses the selection, and the section may still change
    // or refuse the path.
    Ref<LDTableView> table = asTable(tableView);
    std::optional<SysIndexPath> q = tableViewIndexPathWithColumnForCellAtPoint(
        tableView, nullptr, path, table ? table->lastTouchStartedAt() : DwPoint{});
    if (!q)
        return std::nullopt;
    if (Ref<LDTableSection> s = sectionAt(tableView, path.section()))
        q = s->tableViewWillSelectIndexPath(table, *q);
    // The section is given the path with its column; the host table gets it back through
    // _ldNormalizedIndexPath.
    return q ? _ldNormalizedIndexPath(*q) : std::nullopt;
}

void LDTableViewControllerV2::tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                               const SysIndexPath& path) {
    // The column is found again from the touch, because the path arriving here comes from the host
    // table. A touch between columns selects nothing.
    Ref<LDTableView> table = asTable(tableView);
    std::optional<SysIndexPath> q = tableViewIndexPathWithColumnForCellAtPoint(
        tableView, nullptr, path, table ? table->lastTouchStartedAt() : DwPoint{});
    if (!q)
        return;
    if (Ref<LDTableSection> s = sectionAt(tableView, path.section()))
        s->tableViewDidSelectIndexPath(table, *q);
}

std::optional<SysIndexPath> LDTableViewControllerV2::tableViewIndexPathWithColumnForCellAtPoint(
    const Ref<SysTableView>& tableView, Ref<SysTableViewCell> cell, const SysIndexPath& path, DwPoint point) {
    // A caller that already has the cell passes it in, as the swipe handler does; the selection
    // methods leave the lookup to this line.
    if (!cell && tableView)
        cell = tableView->cellForRowAtIndexPath(path);
    auto multi = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cell);
    // Cells with fewer than two columns return the path as it came, without a column added,
    // wherever the point lies.
    if (!multi || multi->columnCount() < 2)
        return path;
    // `point` is in the table's coordinates while the column frames are in the content view's, so
    // it is converted before they are compared.
    DwPoint local = tableView ? tableView->convertPointToView(point, multi->contentView()) : point;
    const std::vector<Ref<SysView>>& contents = multi->contentsArray();
    for (std::size_t column = 0; column < contents.size(); ++column) {
        DwRect frame = contents[column] ? contents[column]->frame() : DwRect{};
        // Only x counts, and both edges belong to the column. With frames from 0 to 100 and 100 to
        // 200, x = 100 gives column 0, because the first match wins.
        if (contents[column] && frame.minX() <= local.x && local.x <= frame.maxX())
            return _ldIndexPathWithColumn(path, column);
    }
    // The point lies in a gap or beyond the last filled column, and callers take this as "no row
    // hit".
    return std::nullopt;
}

void LDTableViewControllerV2::selectColumnInCell(const Ref<LDMultiColumnTableViewCell>& cell) {
    if (!cell)
        return;
    // The controller's none is all bits set; the cell has a none of its own.
    std::int32_t column =
        _selectedColumn == noColumn ? LDMultiColumnTableViewCell::noColumn : std::int32_t(_selectedColumn);
    cell->setSelectedColumnAnimated(column, false);
}

// Cells

int LDTableViewControllerV2::columnCountForTableViewRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                   const SysIndexPath& path) {
    // The section's answer comes first, then the table's default, then 1 for a table of another
    // class.
    Ref<LDTableView> table = asTable(tableView);
    if (Ref<LDTableSection> s = sectionAt(tableView, path.section()))
        if (std::optional<int> count = s->tableViewNumberOfColumnsForRow(table, int(path.row())))
            return *count;
    return table ? table->defaultColumnCount() : 1;
}

Ref<SysTableViewCell> LDTableViewControllerV2::tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                              const SysIndexPath& path) {
    Ref<LDTableView> table = asTable(tableView);
    Ref<LDTableSection> s = sectionAt(tableView, path.section());
    // A cell the section builds itself is returned as it is: it gets no contents, swipe recogniser
    // or will-draw call from here.
    if (s)
        if (Ref<LDTableViewCell> own = s->tableViewCellForRowAtIndexPath(table, path))
            return own;

    int columns = columnCountForTableViewRowAtIndexPath(tableView, path);
    std::string reuse = s ? s->tableViewReuseIdentifierForRow(table, int(path.row())) : std::string();
    Ref<LDTableViewCell> cell;
    // For the identifier "Row", three columns give "Row3C" and one column gives "Row". Without an
    // identifier no cell is looked up or made, and the exception below follows.
    if (!reuse.empty() && tableView) {
        // The column count is part of the identifier, so a reused cell always has the right columns.
        std::string identifier = columns > 1 ? reuse + std::to_string(columns) + "C" : reuse;
        Ref<SysTableViewCell> reused = tableView->dequeueReusableCellWithIdentifier(identifier);
        cell = std::dynamic_pointer_cast<LDTableViewCell>(reused);
        // A new cell is made only when nothing was dequeued. A dequeued cell of an unexpected
        // class leaves `cell` null and also ends in the exception.
        if (!reused) {
            if (columns <= 1) {
                cell = make<LDTableViewCell>(identifier, SysTableViewStyle::grouped, LDCellBackgroundStyle::tableCell);
            } else {
                auto multi = make<LDMultiColumnTableViewCell>(identifier, SysTableViewStyle::grouped,
                                                              LDCellBackgroundStyle::tableCell);
                multi->setColumnSeparatorWidth(_columnSeparatorWidth);
                multi->setColumnCount(std::uint32_t(columns));
                cell = multi;
            }
            cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
        }
    }
    // Beyond this check the section is known to exist: without one the identifier is empty, so
    // `cell` is null, and raiseForMissingCell always throws. The unchecked uses of `s` below
    // depend on that.
    if (!cell)
        raiseForMissingCell(s, reuse, path);

    tableViewPrepareContentViewsForCellAtIndexPath(tableView, cell, path);
    // Reused cells keep their recogniser, so the existing ones are searched before another is
    // added; otherwise one swipe would be reported several times after some scrolling.
    if (s->answersSwipeToDelete() && !_isStoreDemoModeEnabled) {
        bool hasOne = false;
        for (const Ref<SysGestureRecognizer>& recognizer : cell->gestureRecognizers())
            hasOne = hasOne || std::dynamic_pointer_cast<SwipeToDeleteRecognizer>(recognizer);
        if (!hasOne) {
            auto swipe = make<SwipeToDeleteRecognizer>();
            swipe->setDirection(SysSwipeGestureRecognizerDirectionLeft | SysSwipeGestureRecognizerDirectionRight);
            swipe->addTargetAction(self<SysResponder>(), horizontalSwipeAction);
            swipe->setDelegate(std::static_pointer_cast<SysGestureRecognizerDelegate>(self<LDTableViewControllerV2>()));
            cell->addGestureRecognizer(swipe);
        }
    }
    // Called last, when the contents are already in the cell, so the section can adjust the
    // finished row.
    s->tableViewWillDrawCellForRowAtIndexPath(table, cell, path);
    return cell;
}

// Always throws. The message holds the addresses of the controller, data source, section and both
// tables, so the state behind the missing cell can be read from the text alone.
void LDTableViewControllerV2::raiseForMissingCell(const Ref<LDTableSection>& section, const std::string& identifier,
                                                  const SysIndexPath& path) {
    std::string message = SysFormat(
        "%@", SysFormat("Will crash with a nil cell (%@ sds:%@ section:%@ reuseID:%@ p%@/l%@) at:%@ with stack:%@",
                        pointerText(this), pointerText(dataSource().get()), pointerText(section.get()),
                        identifier.empty() ? std::string("(null)") : identifier, pointerText(portraitTableView().get()),
                        pointerText(landscapeTableView().get()), path.description(), "(not recorded)"));
    throw SysException("Ludora Exception", SysFormat("%@\n[%s (%s:%d)]", message, "tableViewCellForRowAtIndexPath",
                                                     "LDTableViewControllerV2.cpp", __LINE__));
}

void LDTableViewControllerV2::tableViewPrepareContentViewsForCellAtIndexPath(const Ref<SysTableView>& tableView,
                                                                             const Ref<LDTableViewCell>& cell,
                                                                             const SysIndexPath& path) {
    Ref<LDTableSection> s = sectionAt(tableView, path.section());
    if (!s || !cell)
        return;
    Ref<LDTableView> table = asTable(tableView);
    int columns = columnCountForTableViewRowAtIndexPath(tableView, path);
    auto multi = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cell);
    if (columns > 1 && multi) {
        // The present views are copied out so each can be offered to the section for reuse in its
        // own column. If two were held and three are needed, column 2 is offered null.
        std::vector<Ref<SysView>> old = multi->contentsArray();
        std::vector<Ref<SysView>> views;
        for (int column = 0; column < columns; ++column) {
            Ref<SysView> previous = std::size_t(column) < old.size() ? old[column] : nullptr;
            Ref<SysView> view = s->tableViewPrepareContentsForCellAtIndexPath(
                table, previous, cell, _ldIndexPathWithColumn(path, std::size_t(column)));
            // The first column without a view ends the row. Five items in three columns leave the
            // second row with two views, so the contents can be fewer than the column count.
            if (!view)
                break;
            view->setExclusiveTouch(true);
            views.push_back(std::move(view));
        }
        multi->setContentsArray(std::move(views));
        return;
    }
    // The current contents are offered for reuse here too. The path carries no column, since this
    // branch also serves a cell that is not multi-column.
    cell->setContents(s->tableViewPrepareContentsForCellAtIndexPath(table, cell->contents(), cell, path));
}

void LDTableViewControllerV2::tableViewRefreshCellAtIndexPath(const Ref<SysTableView>& tableView,
                                                              const SysIndexPath& path) {
    if (!tableView)
        return;
    // Sections that supply their own cell are left alone. The only way to find out is to ask for
    // one, so this question may build a cell that is then dropped.
    if (Ref<LDTableSection> s = sectionAt(tableView, path.section()))
        if (s->tableViewCellForRowAtIndexPath(asTable(tableView), path))
            return;
    // A row that has no cell at the moment needs no refresh; it is filled when the table next asks
    // for it.
    auto cell = std::dynamic_pointer_cast<LDTableViewCell>(tableView->cellForRowAtIndexPath(path));
    if (!cell)
        return;
    // The contents are filled in before their expensive part is refreshed, so the refresh works on
    // the views now in the cell. Views that are not LDTableViewCellContents are passed over.
    tableViewPrepareContentViewsForCellAtIndexPath(tableView, cell, path);
    for (const Ref<SysView>& view : contentsOfCell(cell))
        if (auto contents = dynamic_cast<LDTableViewCellContents*>(view.get()))
            contents->refreshExpensiveContent();
}

// Swipe-to-delete

void LDTableViewControllerV2::handleHorizontalSwipeGesture(const Ref<SysSwipeGestureRecognizer>& recognizer) {
    // An earlier confirmation is taken down first, whatever the new gesture's state, so two are
    // never open together.
    cancelSwipeToDeleteConfirmation();
    Ref<LDTableView> table = ldTableView();
    if (!recognizer || recognizer->state() != SysGestureRecognizerState::ended || !table)
        return;
    // Remembers whether scrolling was on, so that cancelling turns it back on only if this method
    // turned it off.
    _scrollDisabledForConfirmation = table->isScrollEnabled();
    table->setScrollEnabled(false);
    Ref<SysView> overlay = addTouchCaptureOverlayViewWithTargetAction(self<SysResponder>(), cancelSwipeAction);

    auto cell = std::dynamic_pointer_cast<SysTableViewCell>(recognizer->view());
    std::optional<SysIndexPath> row = cell ? table->indexPathForCell(cell) : std::nullopt;
    if (!row || !overlay)
        return;
    DwPoint point = recognizer->locationInView(cell);
    std::optional<SysIndexPath> swiped;
    Ref<SysView> contents;
    // The helper expects a point in the table's coordinates, hence the conversion from the cell's.
    // The cell is passed along to save a second lookup.
    if (auto multi = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cell)) {
        // Between two columns there is no row to delete.
        swiped = tableViewIndexPathWithColumnForCellAtPoint(table, cell, *row, cell->convertPointToView(point, table));
        if (!swiped)
            return;
        std::size_t column = _ldColumn(*swiped);
        if (column < multi->contentsArray().size())
            contents = multi->contentsArray()[column];
    } else {
        swiped = row;
        if (auto plain = std::dynamic_pointer_cast<LDTableViewCell>(cell))
            contents = plain->contents();
    }
    if (!contents)
        return; // the cover stays until it is touched

    std::string title = LDLocalizedString("DISMISS_CONFIRMATION_BUTTON_TITLE");
    if (Ref<LDTableSection> s = sectionAt(table, row->section()))
        if (std::optional<std::string> own = s->swipeDeleteConfirmTitleInTableView(table))
            title = *own;
    Ref<LDInviteButton> button = swipeConfirmationButtonForViewWithTitle(contents, title);
    // The load number is stored with the path, so the touch handler can tell whether the path
    // still names the same row.
    button->setRepresentedObject(make<SwipedRow>(*swiped, table->loadingSequenceNumber()));
    button->addTargetActionForControlEvents(self<SysResponder>(), deleteConfirmationAction,
                                            SysControlEventTouchUpInside);
    // The button's frame is still in the coordinates of `contents` here, which is what the content
    // view is given. The conversion to overlay coordinates must come after this.
    if (auto editing = dynamic_cast<LDTableViewCellContents*>(contents.get()))
        editing->setConfirmationButtonRect(button->frame());
    // Kept so that cancelling can clear the button's rectangle on the very view that received it.
    _editingContentView = contents;
    button->setFrame(contents->convertRectToView(button->frame(), overlay));
    overlay->addSubview(button);
    _ldAddStandardFadeTransition(table);
}

Ref<LDInviteButton> LDTableViewControllerV2::swipeConfirmationButtonForViewWithTitle(const Ref<SysView>& view,
                                                                                     const std::string& title) {
    auto button = make<LDInviteButton>(LDUITheme::sharedTheme());
    button->titleLabel()->setText(title);
    button->setButtonStyle(LDInviteButtonStyle::remove);
    // For a view of 320 by 60 and a fitting size of 80 by 30, the height is raised to 46, x is 320
    // - 80 - 10 = 230 and y is 30 - 23 = 7: right-aligned with a margin of 10 and centred
    // vertically.
    DwSize bounds = view ? view->bounds().size : DwSize{};
    DwSize fitting = button->sizeThatFits(bounds);
    double height = std::max(46.0, fitting.height);
    button->setFrame(
        {bounds.width - fitting.width - 10.0, std::round(bounds.height * 0.5 - height * 0.5), fitting.width, height});
    return button;
}

void LDTableViewControllerV2::deleteConfirmationWasTouched(const Ref<LDInviteButton>& button) {
    // Deleting the row may release the last outside reference to this controller; this one keeps
    // it alive until the confirmation has been taken down.
    Ref<LDTableViewControllerV2> keep = self<LDTableViewControllerV2>();
    auto swiped = std::dynamic_pointer_cast<SwipedRow>(button ? button->representedObject() : nullptr);
    Ref<LDTableView> table = ldTableView();
    // After a reload the path may name another row, or none: the touch then only ends the confirmation.
    if (swiped && table && table->loadingSequenceNumber() == swiped->loadingSequenceNumber)
        if (Ref<LDTableSection> s = sectionAt(table, swiped->path.section()))
            if (s->answersSwipeToDelete())
                s->tableViewDidSwipeToDeleteRow(table, swiped->path);
    // Runs whether or not a row was deleted, so the touch always closes the confirmation.
    cancelSwipeToDeleteConfirmation();
}

void LDTableViewControllerV2::cancelSwipeToDeleteConfirmation() {
    // The overlay marks an open confirmation. Without it there is nothing to undo, so this can be
    // called at any time, as the swipe handler and viewDidDisappear do.
    if (!overlayTouchView())
        return;
    // A null or unrelated content view makes the cast give null, and the rectangle is then
    // skipped.
    if (auto editing = dynamic_cast<LDTableViewCellContents*>(_editingContentView.get()))
        editing->setConfirmationButtonRect({});
    _editingContentView = nullptr;
    Ref<LDTableView> table = ldTableView();
    if (_scrollDisabledForConfirmation) {
        if (table)
            table->setScrollEnabled(true);
        _scrollDisabledForConfirmation = false;
    }
    // The delete button is a subview of the overlay and leaves the screen with it.
    removeTouchCaptureOverlayView();
    if (table)
        _ldAddStandardFadeTransition(table);
}

} // namespace ludora
