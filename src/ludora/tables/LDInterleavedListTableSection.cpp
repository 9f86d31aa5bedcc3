/*
 * Lets lists of different lengths stand side by side in one section. Each whole-section count
 * first finds the longest list and then asks that list's own hook, so the rows follow it while
 * shorter lists run out early and give no object. Nothing is cached: every such count asks all
 * lists for their item counts again, so those hooks should be cheap.
 */
#include "ludora/tables/LDInterleavedListTableSection.h"

#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/core/LDLog.h"

namespace ludora {

Ref<SysObject> LDInterleavedListTableSection::tableViewItemAtIndexColumn(const Ref<LDTableView>&, int, int) {
    LD_LOG(LDLogBitError, "Override me!");
    return nullptr;
}

// With -1 lists the loop in tallestColumnInTableView never runs, so the counts fall back to list
// 0.
int LDInterleavedListTableSection::numberOfContentColumnsInTableView(const Ref<LDTableView>&) {
    LD_LOG(LDLogBitError, "Override me!");
    return -1;
}

int LDInterleavedListTableSection::sectionItemCountInTableViewColumn(const Ref<LDTableView>& table, int) {
    // The base class must be named here: a plain virtual call would reach the override below,
    // which calls back into this method without end.
    return LDTitledTableSection::sectionItemCountInTableView(table);
}

int LDInterleavedListTableSection::sectionHeaderRowCountInTableViewColumn(const Ref<LDTableView>& table, int) {
    return LDTitledTableSection::sectionHeaderRowCountInTableView(table);
}

int LDInterleavedListTableSection::sectionContentRowCountInTableViewColumn(const Ref<LDTableView>& table, int) {
    return LDTitledTableSection::sectionContentRowCountInTableView(table);
}

int LDInterleavedListTableSection::sectionFooterRowCountInTableViewColumn(const Ref<LDTableView>& table, int) {
    return LDTitledTableSection::sectionFooterRowCountInTableView(table);
}

int LDInterleavedListTableSection::tallestColumnInTableView(const Ref<LDTableView>& table) {
    int lists = numberOfContentColumnsInTableView(table);
    int tallest = 0;
    int most = -1;
    for (int column = 0; column < lists; ++column) {
        int count = sectionItemCountInTableViewColumn(table, column);
        // Strictly more, so the first of equally long lists wins: counts 3, 5, 5 give list 1.
        if (count > most) {
            most = count;
            tallest = column;
        }
    }
    return tallest;
}

int LDInterleavedListTableSection::sectionItemCountInTableView(const Ref<LDTableView>& table) {
    return sectionItemCountInTableViewColumn(table, tallestColumnInTableView(table));
}

// Taken from the list with the most items, even if another list has more header rows.
int LDInterleavedListTableSection::sectionHeaderRowCountInTableView(const Ref<LDTableView>& table) {
    return sectionHeaderRowCountInTableViewColumn(table, tallestColumnInTableView(table));
}

int LDInterleavedListTableSection::sectionContentRowCountInTableView(const Ref<LDTableView>& table) {
    return sectionContentRowCountInTableViewColumn(table, tallestColumnInTableView(table));
}

int LDInterleavedListTableSection::sectionFooterRowCountInTableView(const Ref<LDTableView>& table) {
    return sectionFooterRowCountInTableViewColumn(table, tallestColumnInTableView(table));
}

Ref<SysObject> LDInterleavedListTableSection::tableViewObjectForIndexPath(const Ref<LDTableView>& table,
                                                                          const SysIndexPath& path) {
    int column = int(_ldColumn(path));
    int index = tableViewItemIndexForIndexPath(table, path);
    // The index can lie past the end of a shorter list: with lists of 3 and 5 items, index 4 gives
    // nothing in column 0 but asks for an item in column 1.
    if (index == noItem || index >= sectionItemCountInTableViewColumn(table, column))
        return nullptr;
    return tableViewItemAtIndexColumn(table, index, column);
}

} // namespace ludora
