/*
 * Turns a flat list of items into table rows of one or more columns. Preparing a cell, checking a
 * selection and acting on it all find their item through tableViewObjectForIndexPath, so they
 * agree on which item a cell stands for. Subclasses must replace the four hooks that log an error.
 * A section header is built only when there are both rows and a title, and the full header height
 * follows the matching test.
 */
#include "ludora/tables/LDItemIndexedTableSection.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/core/LDLog.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

// Until a subclass overrides this, the 0 leaves the section without rows and without a header
// view.
int LDItemIndexedTableSection::sectionItemCountInTableView(const Ref<LDTableView>&) {
    LD_LOG(LDLogBitError, "%@ needs to implement me!", className());
    return 0;
}

Ref<SysObject> LDItemIndexedTableSection::tableViewItemAtIndex(const Ref<LDTableView>&, int) {
    LD_LOG(LDLogBitError, "%@ needs to implement me!", className());
    return nullptr;
}

Ref<SysView> LDItemIndexedTableSection::tableViewPrepareContentsForItem(const Ref<LDTableView>&, const Ref<SysView>&,
                                                                        const Ref<SysObject>&) {
    LD_LOG(LDLogBitError, "%@ needs to implement me!", className());
    return nullptr;
}

std::string LDItemIndexedTableSection::sectionReuseIdentifierInTableView(const Ref<LDTableView>&) {
    LD_LOG(LDLogBitError, "%@ needs to implement me!", className());
    return {};
}

// The section holds only a pointer to the action, so the action must live for as long as it can be
// sent from here. Without an action or a table the selection has no effect.
void LDItemIndexedTableSection::tableViewDidSelectItem(const Ref<LDTableView>& table, const Ref<SysObject>& item) {
    if (_action && table)
        _ldSendActionViaResponderWithObject(*_action, table, item);
}

int LDItemIndexedTableSection::columns(const Ref<LDTableView>& table) {
    // The floor of 1 keeps the row count from dividing by zero; without a table, items are counted
    // one to a row.
    return table ? std::max(table->defaultColumnCount(), 1) : 1;
}

int LDItemIndexedTableSection::sectionRowCountInTableView(const Ref<LDTableView>& table) {
    int items = sectionItemCountInTableView(table);
    int width = columns(table);
    // Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    return items <= 0 ? 0 : (items + width - 1) / width;
}

std::string LDItemIndexedTableSection::tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int) {
    return sectionReuseIdentifierInTableView(table);
}

Ref<SysObject> LDItemIndexedTableSection::tableViewObjectForIndexPath(const Ref<LDTableView>& table,
                                                                      const SysIndexPath& path) {
    // The wide type keeps row times width from overflowing, and the cast back to int comes only
    // after the range check. With 7 items in 3 columns, row 2 column 0 is item 6, while column 1
    // gives 7 and so no item.
    long long index = (long long)_ldRow(path) * columns(table) + (long long)_ldColumn(path);
    if (index >= sectionItemCountInTableView(table))
        return nullptr;
    return tableViewItemAtIndex(table, int(index));
}

std::optional<SysIndexPath> LDItemIndexedTableSection::tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                                                    const SysIndexPath& path) {
    Ref<SysObject> item = tableViewObjectForIndexPath(table, path);
    // An empty slot in the last row is refused first, so tableViewShouldSelectItem is asked only
    // about a real item.
    if (!item || !tableViewShouldSelectItem(table, item))
        return std::nullopt;
    return path;
}

Ref<SysView> LDItemIndexedTableSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table,
                                                                                   const Ref<SysView>& contents,
                                                                                   const Ref<LDTableViewCell>&,
                                                                                   const SysIndexPath& path) {
    Ref<SysObject> item = tableViewObjectForIndexPath(table, path);
    return item ? tableViewPrepareContentsForItem(table, contents, item) : nullptr;
}

void LDItemIndexedTableSection::tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    // The item is looked up again, not remembered from the will-select step, so if the list has
    // changed in between, the item now at that place is sent.
    tableViewDidSelectItem(table, tableViewObjectForIndexPath(table, path));
}

Ref<SysView> LDItemIndexedTableSection::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    std::optional<std::string> title = sectionHeaderTitleInTableView(table);
    if (sectionRowCountInTableView(table) == 0 || !title || title->empty())
        return nullptr;
    auto header = make<LDSectionHeader>();
    header->setPrimaryText(*title);
    // The inset is set only together with an alternate title, and is 0 when there is no table to
    // ask.
    if (std::optional<std::string> alternate = alternateSectionHeaderTitleInTableView(table)) {
        header->setAlternatePrimaryText(*alternate);
        header->setHorizontalContentInset(table ? table->_backgroundInset() : 0);
    }
    if (std::optional<std::string> secondary = sectionHeaderTitleSecondaryTextInTableView(table))
        header->setSecondaryText(*secondary);
    header->setTheme(LDUITheme::sharedTheme());
    return header;
}

double LDItemIndexedTableSection::sectionHeaderHeightInTableView(const Ref<LDTableView>& table) {
    std::optional<std::string> title = sectionHeaderTitleInTableView(table);
    // Falls back to 10 rather than 0, so an empty or untitled section still takes up header space
    // although it has no header view.
    return sectionItemCountInTableView(table) > 0 && title && !title->empty() ? 42.0 : 10.0;
}

} // namespace ludora
