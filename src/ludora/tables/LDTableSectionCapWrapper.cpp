/*
 * Lays the flat item list of a wrapped section out as table rows: a title row, a grid of item
 * rows, and a show-more row while items stay hidden. Nothing about this layout is stored; the row
 * counts are worked out on each call from the item count, the visible count and the table's
 * columns, and a row's kind follows from comparing it with them. Selecting the show-more row
 * enlarges the visible count through LDShowMoreRows and then sends an action. Without a wrapped
 * section the item count is 0 and the forwarding methods give empty answers.
 */
#include "ludora/tables/LDTableSectionCapWrapper.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/tables/LDShowMoreRows.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCapCells.h"
#include "ludora/tables/LDTableViewCell.h"

#include <algorithm>

namespace ludora {

namespace {

// Rounds up, so a partly filled last row counts in full: 7 items in 3 columns give (7 + 2) / 3 = 3
// rows. The column count must be at least 1, which columns() ensures.
int rowsFor(int items, int columns) {
    return items <= 0 ? 0 : (items + columns - 1) / columns;
}

} // namespace

// A missing table counts as one column. The lower bound of 1 keeps the division in rowsFor valid.
int LDTableSectionCapWrapper::columns(const Ref<LDTableView>& table) {
    return table ? std::max(table->defaultColumnCount(), 1) : 1;
}

double LDTableSectionCapWrapper::capRowHeight() {
    return SysScreen::isPad() ? 31.0 : 41.0;
}

int LDTableSectionCapWrapper::itemCount(const Ref<LDTableView>& table) const {
    return _itemSection ? _itemSection->sectionItemCountInTableView(table) : 0;
}

// While the step is showAll the stored count is ignored and the window follows the wrapped
// section's current count, so items added later are visible too. This getter has no table to pass
// on, hence the null one.
int LDTableSectionCapWrapper::visibleItemCount() const {
    if (_showMoreItemCount == showAll)
        return itemCount(nullptr);
    return _visibleItemCount;
}

int LDTableSectionCapWrapper::sectionHeaderRowCountInTableView(const Ref<LDTableView>& table) {
    return itemCount(table) > 0 ? 1 : 0;
}

// The show-more row exists only while the window is smaller than the item count, so it goes away
// once the two are equal.
int LDTableSectionCapWrapper::sectionFooterRowCountInTableView(const Ref<LDTableView>& table) {
    return visibleItemCount() < itemCount(table) ? 1 : 0;
}

// The window is cut to the item count because the stored value may exceed it: a window of 26 over
// 10 items in 2 columns gives 5 rows.
int LDTableSectionCapWrapper::contentRowCount(const Ref<LDTableView>& table) {
    return rowsFor(std::min(visibleItemCount(), itemCount(table)), columns(table));
}

// With 30 items, a window of 26 and 4 columns this gives 7 + 1 + 1 = 9 rows: row 0 is the title,
// rows 1 to 7 hold items and row 8 is show-more.
int LDTableSectionCapWrapper::sectionRowCountInTableView(const Ref<LDTableView>& table) {
    int footer = sectionFooterRowCountInTableView(table);
    if (_itemSection)
        _itemSection->setShowMoreVisible(footer > 0);
    return contentRowCount(table) + sectionHeaderRowCountInTableView(table) + footer;
}

// Any row past the items answers true, even when the section has no show-more row, so pass only
// rows within the section's row count.
bool LDTableSectionCapWrapper::tableViewIsShowMoreRow(const Ref<LDTableView>& table, int row) {
    return row >= sectionHeaderRowCountInTableView(table) + contentRowCount(table);
}

// Null means the cell carries no item: the title row, the show-more row, or a column past the last
// item.
Ref<SysObject> LDTableSectionCapWrapper::tableViewObjectForIndexPath(const Ref<LDTableView>& table,
                                                                     const SysIndexPath& path) {
    int row = int(_ldRow(path));
    if (!_itemSection || isHeaderRow(table, row) || tableViewIsShowMoreRow(table, row))
        return nullptr;
    // The title row is taken off before the row becomes an item index: with 4 columns, row 2 and
    // column 1 give (2 - 1) * 4 + 1 = 5. The 64-bit product cannot overflow before the check
    // below.
    long long index =
        (long long)(row - sectionHeaderRowCountInTableView(table)) * columns(table) + (long long)_ldColumn(path);
    // The bound is the full item count, not the window. With 30 items, a window of 26 and 4
    // columns, row 7 and column 2 give index 26, which still answers an item, so the last row is
    // filled up past the window.
    if (index >= itemCount(table))
        return nullptr;
    return _itemSection->tableViewItemAtIndex(table, int(index));
}

std::optional<SysIndexPath> LDTableSectionCapWrapper::tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                                                   const SysIndexPath& path) {
    if (!_itemSection)
        return std::nullopt;
    bool showMore = tableViewIsShowMoreRow(table, int(_ldRow(path)));
    Ref<SysObject> item = showMore ? nullptr : tableViewObjectForIndexPath(table, path);
    // The title row and the empty columns after the last item end here, before the wrapped section
    // is asked.
    if (!showMore && !item)
        return std::nullopt;
    // For the show-more row the item is null, so the wrapped section must accept null here, and
    // its refusal also blocks selecting that row.
    if (!_itemSection->tableViewShouldSelectItem(table, item))
        return std::nullopt;
    return path;
}

std::string LDTableSectionCapWrapper::tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) {
    if (isHeaderRow(table, row))
        return "HeaderRowCell";
    if (tableViewIsShowMoreRow(table, row))
        return "ShowMoreCell";
    return _itemSection ? _itemSection->sectionReuseIdentifierInTableView(table) : std::string();
}

Ref<LDTableViewCell> LDTableSectionCapWrapper::tableViewCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                              const SysIndexPath& path) {
    if (!_itemSection)
        return nullptr;
    // The wrapped section is asked first for all rows, title and show-more included, so a cell it
    // returns takes the place of the ones built below.
    if (Ref<LDTableViewCell> own = _itemSection->tableViewCellForRowAtIndexPath(table, path))
        return own;
    int row = int(_ldRow(path));
    int section = int(_ldSection(path));
    if (isHeaderRow(table, row)) {
        Ref<LDTableViewCell> cell =
            sectionHeaderCapCellWithTitleSection(table, sectionHeaderTitleInTableView(table), section);
        if (Ref<LDSectionHeader> header = sectionHeaderOfCapCell(cell)) {
            if (std::optional<std::string> secondary = sectionHeaderTitleSecondaryTextInTableView(table))
                header->setSecondaryText(*secondary);
            // The inset is changed only together with an alternate title; without one the header
            // keeps the inset it was built with.
            if (std::optional<std::string> alternate = alternateSectionHeaderTitleInTableView(table)) {
                header->setAlternatePrimaryText(*alternate);
                header->setHorizontalContentInset(table ? table->_backgroundInset() : 0);
            }
        }
        return cell;
    }
    // Off the tablet the show-more row falls through to the null below, as item rows do.
    if (tableViewIsShowMoreRow(table, row) && SysScreen::isPad())
        return _itemSection->isLoading() ? loadingCapCellForSection(table, section)
                                         : showMoreCapCellForSection(table, section);
    return nullptr;
}

Ref<SysView> LDTableSectionCapWrapper::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table,
                                                                                  const Ref<SysView>& contents,
                                                                                  const Ref<LDTableViewCell>&,
                                                                                  const SysIndexPath& path) {
    if (!_itemSection)
        return nullptr;
    // The title row, the show-more row and empty columns reach the wrapped section with a null
    // item.
    return _itemSection->tableViewPrepareContentsForItem(table, contents, tableViewObjectForIndexPath(table, path));
}

double LDTableSectionCapWrapper::tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                  const SysIndexPath& path) {
    int row = int(_ldRow(path));
    if (isHeaderRow(table, row) || tableViewIsShowMoreRow(table, row))
        return capRowHeight();
    return _itemSection ? _itemSection->tableViewHeightForRowAtIndexPath(table, path) : 0;
}

double LDTableSectionCapWrapper::sectionHeaderHeightInTableView(const Ref<LDTableView>& table) {
    // This space above the title row goes away together with that row when there are no items.
    return itemCount(table) < 1 ? 0 : 20.0;
}

void LDTableSectionCapWrapper::tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    if (tableViewIsShowMoreRow(table, int(_ldRow(path)))) {
        tableViewShowMoreInSection(table, _ldSection(path));
        return;
    }
    // A non-null item implies that _itemSection is set, so it can be used here without a check of
    // its own.
    if (Ref<SysObject> item = tableViewObjectForIndexPath(table, path))
        _itemSection->tableViewDidSelectItem(table, item);
}

// Enlarges the window by one step. With 60 items, 26 visible and a step of 26, the first call
// shows 52; the next would reach 78, is cut to 60, and leaves no show-more row.
void LDTableSectionCapWrapper::tableViewShowMoreInSection(const Ref<LDTableView>& table, std::size_t section) {
    if (!table)
        return;
    int items = itemCount(table);
    int visible = visibleItemCount();
    int width = columns(table);
    int header = sectionHeaderRowCountInTableView(table);
    // Added in 64 bits, because a step of showAll plus any visible count above 0 would overflow an
    // int.
    int shown = int(std::min<long long>(items, (long long)visible + _showMoreItemCount));
    // The values above are read before the window changes, so LDShowMoreRows receives the old and
    // the new count side by side and the callback makes the switch. The callback captures local
    // variables by reference and must therefore run before this method returns.
    LDShowMoreRows(table, section, header, visible, shown, items, width, [&] {
        _visibleItemCount = shown;
        if (_itemSection)
            _itemSection->setShowMoreVisible(shown < items);
    });

    // Goes out after LDShowMoreRows has returned; a null action sends nothing.
    if (_didShowMoreAction)
        _ldSendActionViaResponder(*_didShowMoreAction, table, table, section);
}

// Passed on

void LDTableSectionCapWrapper::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    // Without a wrapped section the handler still runs, with a null error, so a caller waiting for
    // completion is not left hanging.
    if (_itemSection)
        _itemSection->refreshDataWithCompletionHandlerAndError(std::move(handler));
    else if (handler)
        handler(nullptr);
}

void LDTableSectionCapWrapper::tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(
    const Ref<LDTableView>& table, const std::vector<SysIndexPath>& paths, std::function<void()> handler) {
    // The handler runs at once when there is no section to prepare anything.
    if (_itemSection)
        _itemSection->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, paths,
                                                                                        std::move(handler));
    else if (handler)
        handler();
}

std::optional<int> LDTableSectionCapWrapper::tableViewNumberOfColumnsForRow(const Ref<LDTableView>& table, int row) {
    return _itemSection ? _itemSection->tableViewNumberOfColumnsForRow(table, row) : std::nullopt;
}

void LDTableSectionCapWrapper::tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                      const Ref<LDTableViewCell>& cell,
                                                                      const SysIndexPath& path) {
    if (_itemSection)
        _itemSection->tableViewWillDrawCellForRowAtIndexPath(table, cell, path);
}

std::optional<std::string> LDTableSectionCapWrapper::sectionHeaderTitleInTableView(const Ref<LDTableView>& table) {
    return _itemSection ? _itemSection->sectionHeaderTitleInTableView(table) : std::nullopt;
}

std::optional<std::string>
LDTableSectionCapWrapper::sectionHeaderTitleSecondaryTextInTableView(const Ref<LDTableView>& table) {
    return _itemSection ? _itemSection->sectionHeaderTitleSecondaryTextInTableView(table) : std::nullopt;
}

std::optional<std::string>
LDTableSectionCapWrapper::alternateSectionHeaderTitleInTableView(const Ref<LDTableView>& table) {
    return _itemSection ? _itemSection->alternateSectionHeaderTitleInTableView(table) : std::nullopt;
}

double LDTableSectionCapWrapper::sectionFooterHeightInTableView(const Ref<LDTableView>& table) {
    return _itemSection ? _itemSection->sectionFooterHeightInTableView(table) : 0;
}

Ref<SysView> LDTableSectionCapWrapper::sectionFooterViewInTableView(const Ref<LDTableView>& table) {
    return _itemSection ? _itemSection->sectionFooterViewInTableView(table) : nullptr;
}

bool LDTableSectionCapWrapper::answersSwipeToDelete() const {
    return _itemSection && _itemSection->answersSwipeToDelete();
}

void LDTableSectionCapWrapper::tableViewDidSwipeToDeleteRow(const Ref<LDTableView>& table, const SysIndexPath& path) {
    if (_itemSection)
        _itemSection->tableViewDidSwipeToDeleteRow(table, path);
}

std::optional<std::string> LDTableSectionCapWrapper::swipeDeleteConfirmTitleInTableView(const Ref<LDTableView>& table) {
    return _itemSection ? _itemSection->swipeDeleteConfirmTitleInTableView(table) : std::nullopt;
}

LDTableViewCellEditingStyle
LDTableSectionCapWrapper::tableViewEditingStyleForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                 const SysIndexPath& path) {
    return _itemSection ? _itemSection->tableViewEditingStyleForRowAtIndexPath(table, path)
                        : LDTableViewCellEditingStyle::none;
}

// The window keeps its size while filtering; if fewer items remain, contentRowCount cuts the rows
// to match.
void LDTableSectionCapWrapper::filterWithSearchText(const std::string& text) {
    if (_itemSection)
        _itemSection->filterWithSearchText(text);
}

// Also decides between the loading cell and the show-more cell on the tablet.
bool LDTableSectionCapWrapper::isLoading() const {
    return _itemSection && _itemSection->isLoading();
}

// The state lives in the wrapped section alone, so a value set while there is none is dropped.
void LDTableSectionCapWrapper::setLoading(bool loading) {
    if (_itemSection)
        _itemSection->setLoading(loading);
}

} // namespace ludora
