#pragma once

#include "ludora/tables/LDTitledTableSection.h"

namespace ludora {

/// A titled section whose content columns each show a list of their own; the rows follow the tallest list.
/// Subclasses give the lists through the per-list hooks.
class LDInterleavedListTableSection : public LDTitledTableSection {
public:
    /// The item at `index` of list `column`.
    virtual Ref<SysObject> tableViewItemAtIndexColumn(const Ref<LDTableView>& table, int index, int column);
    /// The number of lists.
    virtual int numberOfContentColumnsInTableView(const Ref<LDTableView>& table);

    // Per list; unless overridden, the whole section's value for any list.
    virtual int sectionItemCountInTableViewColumn(const Ref<LDTableView>& table, int column);
    virtual int sectionHeaderRowCountInTableViewColumn(const Ref<LDTableView>& table, int column);
    virtual int sectionContentRowCountInTableViewColumn(const Ref<LDTableView>& table, int column);
    virtual int sectionFooterRowCountInTableViewColumn(const Ref<LDTableView>& table, int column);
    /// The first list with the most items; 0 without lists.
    int tallestColumnInTableView(const Ref<LDTableView>& table);

    int sectionItemCountInTableView(const Ref<LDTableView>& table) override;
    int sectionHeaderRowCountInTableView(const Ref<LDTableView>& table) override;
    int sectionContentRowCountInTableView(const Ref<LDTableView>& table) override;
    int sectionFooterRowCountInTableView(const Ref<LDTableView>& table) override;
    Ref<SysObject> tableViewObjectForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
};

} // namespace ludora
