/*
 * Lays out a list section as an optional cap row, then rows of items in columns, then a show-more
 * row while some items are held back. The three row counts are computed afresh from the item
 * count, the visible count and the column count, and the row tests, heights, cells and selection
 * all derive from them. Selecting the show-more row raises `_visibleItemCount`, which moves the
 * boundary between content and footer; other selections are mapped from path to item and passed to
 * the item hook.
 */
#include "ludora/tables/LDTopCapListTableSection.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/tables/LDShowMoreRows.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCapCells.h"
#include "ludora/tables/LDTableViewCell.h"

#include <algorithm>

namespace ludora {

// In `showAll` mode the stored count is ignored and the item count is asked for with a null table,
// so an override of `sectionItemCountInTableView` must cope with null.
int LDTopCapListTableSection::visibleItemCount() {
    if (_showMoreItemCount == showAll)
        return sectionItemCountInTableView(nullptr);
    return _visibleItemCount;
}

int LDTopCapListTableSection::sectionHeaderRowCountInTableView(const Ref<LDTableView>& table) {
    return sectionItemCountInTableView(table) > 0 ? 1 : 0;
}

// Takes the smaller of the two counts, since the stored visible count may exceed the number of
// items in a short list.
int LDTopCapListTableSection::sectionContentRowCountInTableView(const Ref<LDTableView>& table) {
    return rowsFor(std::min(sectionItemCountInTableView(table), visibleItemCount()), columns(table));
}

int LDTopCapListTableSection::sectionFooterRowCountInTableView(const Ref<LDTableView>& table) {
    return visibleItemCount() < sectionItemCountInTableView(table) ? 1 : 0;
}

// With 10 items, 4 visible and 2 columns this gives 1 + 2 + 1 = 4 rows: row 0 is the cap, rows 1
// and 2 hold items, and row 3 is show-more.
int LDTopCapListTableSection::sectionRowCountInTableView(const Ref<LDTableView>& table) {
    return sectionHeaderRowCountInTableView(table) + sectionContentRowCountInTableView(table) +
           sectionFooterRowCountInTableView(table);
}

bool LDTopCapListTableSection::tableViewIsHeaderRow(const Ref<LDTableView>& table, int row) {
    return row < sectionHeaderRowCountInTableView(table);
}

bool LDTopCapListTableSection::tableViewIsContentRow(const Ref<LDTableView>& table, int row) {
    int header = sectionHeaderRowCountInTableView(table);
    return row >= header && row < header + sectionContentRowCountInTableView(table);
}

// Has no upper bound, so it is also true for a row past the content when the section has no footer
// row. `tableViewIsShowMoreRow` adds the count check for that reason.
bool LDTopCapListTableSection::tableViewIsFooterRow(const Ref<LDTableView>& table, int row) {
    return row >= sectionHeaderRowCountInTableView(table) + sectionContentRowCountInTableView(table);
}

bool LDTopCapListTableSection::tableViewIsShowMoreRow(const Ref<LDTableView>& table, int row) {
    return sectionFooterRowCountInTableView(table) >= 1 && tableViewIsFooterRow(table, row);
}

// Turns a row and column into an index into the items, or `noItem` for cap and show-more rows and
// for empty columns after the last item. With one cap row, 2 columns and 5 of 8 items visible, row
// 3 column 1 gives (3 - 1) * 2 + 1 = 5, so the sixth item fills the place beside the fifth. The
// product is formed in `long long` to avoid int overflow, and the cast back is sound because the
// index is below an int count.
int LDTopCapListTableSection::tableViewItemIndexForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    int row = int(_ldRow(path));
    if (!tableViewIsContentRow(table, row))
        return noItem;
    // Tested against all items, not the visible ones, so a partly filled last row may show one beyond.
    long long index =
        (long long)(row - sectionHeaderRowCountInTableView(table)) * columns(table) + (long long)_ldColumn(path);
    return index < sectionItemCountInTableView(table) ? int(index) : noItem;
}

Ref<SysObject> LDTopCapListTableSection::tableViewObjectForIndexPath(const Ref<LDTableView>& table,
                                                                     const SysIndexPath& path) {
    int index = tableViewItemIndexForIndexPath(table, path);
    return index == noItem ? nullptr : tableViewItemAtIndex(table, index);
}

// Refuses the cap row and empty columns by returning nullopt, as neither has an item. Show-more
// has none either, so it is tested separately.
std::optional<SysIndexPath> LDTopCapListTableSection::tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                                                   const SysIndexPath& path) {
    if (tableViewIsShowMoreRow(table, int(_ldRow(path))) || tableViewObjectForIndexPath(table, path))
        return path;
    return std::nullopt;
}

std::string LDTopCapListTableSection::tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) {
    if (tableViewIsHeaderRow(table, row))
        return "HeaderRowCell";
    if (tableViewIsShowMoreRow(table, row))
        return "ShowMoreCell";
    return sectionReuseIdentifierInTableView(table);
}

// Show-more must be handled first and return, because its path maps to no item and would otherwise
// be ignored.
void LDTopCapListTableSection::tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    if (tableViewIsShowMoreRow(table, int(_ldRow(path)))) {
        tableViewShowMoreInSection(table, _ldSection(path));
        return;
    }
    if (Ref<SysObject> item = tableViewObjectForIndexPath(table, path))
        tableViewDidSelectItem(table, item);
}

void LDTopCapListTableSection::tableViewShowMoreInSection(const Ref<LDTableView>& table, std::size_t section) {
    if (!table)
        return;
    // These counts are read before the update because the visible count, and with it the footer
    // row, changes once the lambda runs.
    int items = sectionItemCountInTableView(table);
    int visible = visibleItemCount();
    int width = columns(table);
    int header = sectionHeaderRowCountInTableView(table);
    // Widened to `long long` so a large step cannot overflow before it is capped at the item
    // count. With 25 items, 10 visible and a step of 10, the first use shows 20 and the second 25,
    // after which the show-more row is gone.
    int shown = int(std::min<long long>(items, (long long)visible + _showMoreItemCount));
    // The new count is stored by the callback, leaving `LDShowMoreRows` to decide when the
    // section's row counts change. The lambda captures the local `shown` by reference, so it must
    // not be called after this method returns.
    LDShowMoreRows(table, section, header, visible, shown, items, width, [&] { _visibleItemCount = shown; });

    if (_didShowMoreAction)
        _ldSendActionViaResponder(*_didShowMoreAction, table, table, section);
}

double LDTopCapListTableSection::tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                  const SysIndexPath& path) {
    int row = int(_ldRow(path));
    if (tableViewIsHeaderRow(table, row))
        return tableViewHeightForHeaderRowAtIndexPath(table, path);
    if (tableViewIsShowMoreRow(table, row))
        return tableViewHeightForFooterRowAtIndexPath(table, path);
    return tableViewHeightForContentRowAtIndexPath(table, path);
}

// The three current-title methods are what the cap row reads; by default they forward to the plain
// title methods, and a subclass can override them to give the cap row a different text from the
// section header.
std::optional<std::string>
LDTopCapListTableSection::currentSectionHeaderTitleInTableView(const Ref<LDTableView>& table) {
    return sectionHeaderTitleInTableView(table);
}

std::optional<std::string>
LDTopCapListTableSection::currentSectionHeaderSecondaryTitleInTableView(const Ref<LDTableView>& table) {
    return sectionHeaderTitleSecondaryTextInTableView(table);
}

std::optional<std::string>
LDTopCapListTableSection::currentSectionHeaderAbbreviatedTitleInTableView(const Ref<LDTableView>& table) {
    return alternateSectionHeaderTitleInTableView(table);
}

Ref<LDTableViewCell> LDTopCapListTableSection::tableViewSectionHeaderCellForIndexPath(const Ref<LDTableView>& table,
                                                                                      const SysIndexPath& path) {
    Ref<LDTableViewCell> cell =
        sectionHeaderCapCellWithTitleSection(table, currentSectionHeaderTitleInTableView(table), int(_ldSection(path)));
    // A cap cell may come back without a header, in which case the two extra texts are skipped.
    // When there is one, both are handed over even if they are nullopt.
    if (Ref<LDSectionHeader> header = sectionHeaderOfCapCell(cell)) {
        header->setSecondaryText(currentSectionHeaderSecondaryTitleInTableView(table));
        header->setAlternatePrimaryText(currentSectionHeaderAbbreviatedTitleInTableView(table));
    }
    return cell;
}

// Null means the section supplies no ready-made cell, which is the case for item rows and, off the
// pad, for the show-more row. `tableViewReuseIdentifierForRow` still names an identifier for those
// rows.
Ref<LDTableViewCell> LDTopCapListTableSection::tableViewCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                              const SysIndexPath& path) {
    int row = int(_ldRow(path));
    if (tableViewIsHeaderRow(table, row))
        return tableViewSectionHeaderCellForIndexPath(table, path);
    if (tableViewIsShowMoreRow(table, row) && SysScreen::isPad())
        return showMoreCapCellForSection(table, int(_ldSection(path)));
    return nullptr;
}

Ref<SysView> LDTopCapListTableSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table,
                                                                                  const Ref<SysView>& contents,
                                                                                  const Ref<LDTableViewCell>&,
                                                                                  const SysIndexPath& path) {
    // Rows without an item (the handset's show-more row) still ask the hook, with no item.
    return tableViewPrepareContentsForItem(table, contents, tableViewObjectForIndexPath(table, path));
}

Ref<SysView> LDTopCapListTableSection::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    return standInHeaderView(sectionHeaderHeightInTableView(table));
}

// An empty section takes no header space, matching the cap row, which is also dropped at zero
// items.
double LDTopCapListTableSection::sectionHeaderHeightInTableView(const Ref<LDTableView>& table) {
    return sectionItemCountInTableView(table) < 1 ? 0 : 20.0;
}

} // namespace ludora
