/*
 * Lays a flat list of items out in rows and columns, and leaves the items, their views and the
 * column count to overridable hooks. The row count, the columns per row and the index lookup all
 * read the column count through columns, so they share one width that is at least 1. Preparing and
 * selecting a cell go through the same lookup, which asks for the item count each time, so a
 * change in the list takes effect at the next call.
 */
#include "ludora/tables/LDListTableSection.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

// Until a subclass overrides this, the section has no rows and a header height of 0.
int LDListTableSection::sectionItemCountInTableView(const Ref<LDTableView>&) {
    LD_LOG(LDLogBitError, "implement me!");
    return 0;
}

Ref<SysObject> LDListTableSection::tableViewItemAtIndex(const Ref<LDTableView>&, int) {
    LD_LOG(LDLogBitError, "implement me!");
    return nullptr;
}

Ref<SysView> LDListTableSection::tableViewPrepareContentsForItem(const Ref<LDTableView>&, const Ref<SysView>&,
                                                                 const Ref<SysObject>&) {
    LD_LOG(LDLogBitError, "implement me!");
    return nullptr;
}

std::string LDListTableSection::sectionReuseIdentifierInTableView(const Ref<LDTableView>&) {
    LD_LOG(LDLogBitError, "implement me!");
    return {};
}

// The action is held by pointer only and must stay alive while the section may send it; with no
// action or no table, nothing is sent.
void LDListTableSection::tableViewDidSelectItem(const Ref<LDTableView>& table, const Ref<SysObject>& item) {
    if (_action && table)
        _ldSendActionViaResponderWithObject(*_action, table, item);
}

// Without a table this gives 0, which columns raises to 1, so a count asked for without a table
// comes out as one item to a row.
int LDListTableSection::columnCountInTableView(const Ref<LDTableView>& table) {
    return table ? table->defaultColumnCount() : 0;
}

int LDListTableSection::columns(const Ref<LDTableView>& table) {
    return std::max(columnCountInTableView(table), 1);
}

Ref<SysView> LDListTableSection::standInHeaderView(double height) {
    // Both conditions must hold: a height of 42 gives an empty view for a game linked before host
    // version 12 and nothing for a later one.
    if (!SysDeviceFacts::current().isLinkedOnOrAfter(12) && height > 0)
        return make<SysView>(DwRect{});
    return nullptr;
}

std::optional<int> LDListTableSection::tableViewNumberOfColumnsForRow(const Ref<LDTableView>& table, int) {
    // Goes through columns rather than the raw hook, so the table is told the same width that
    // places the items.
    return columns(table);
}

int LDListTableSection::sectionRowCountInTableView(const Ref<LDTableView>& table) {
    // For 5 items in 2 columns this is (5 + 1) / 2 = 3 rows, the last one half full.
    return rowsFor(sectionItemCountInTableView(table), columns(table));
}

std::string LDListTableSection::tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int) {
    return sectionReuseIdentifierInTableView(table);
}

Ref<SysObject> LDListTableSection::tableViewObjectForIndexPath(const Ref<LDTableView>& table,
                                                               const SysIndexPath& path) {
    // Multiplied in the wide type so that a large row cannot overflow, and narrowed only after the
    // range check. With 5 items in 2 columns, row 2 column 1 gives index 5, one past the last
    // item, so that slot is empty.
    long long index = (long long)_ldRow(path) * columns(table) + (long long)_ldColumn(path);
    if (index >= sectionItemCountInTableView(table))
        return nullptr;
    return tableViewItemAtIndex(table, int(index));
}

std::optional<SysIndexPath> LDListTableSection::tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                                             const SysIndexPath& path) {
    // Only empty slots are refused; a subclass that wants some items unselectable has to override
    // this method.
    if (!tableViewObjectForIndexPath(table, path))
        return std::nullopt;
    return path;
}

Ref<SysView> LDListTableSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table,
                                                                            const Ref<SysView>& contents,
                                                                            const Ref<LDTableViewCell>&,
                                                                            const SysIndexPath& path) {
    Ref<SysObject> item = tableViewObjectForIndexPath(table, path);
    // An empty slot gets no contents view, so the item hook is not called with a null item.
    if (!item)
        return nullptr;
    return tableViewPrepareContentsForItem(table, contents, item);
}

void LDListTableSection::tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    tableViewDidSelectItem(table, tableViewObjectForIndexPath(table, path));
}

Ref<SysView> LDListTableSection::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    std::optional<std::string> title = sectionHeaderTitleInTableView(table);
    if (title && !title->empty()) {
        auto header = make<LDSectionHeader>();
        header->setTheme(LDUITheme::sharedTheme());
        header->setPrimaryText(*title);
        return header;
    }
    return standInHeaderView(sectionHeaderHeightInTableView(table));
}

double LDListTableSection::sectionHeaderHeightInTableView(const Ref<LDTableView>& table) {
    if (sectionItemCountInTableView(table) < 1)
        return 0;
    std::optional<std::string> title = sectionHeaderTitleInTableView(table);
    return title && !title->empty() ? 42.0 : 0;
}

} // namespace ludora
