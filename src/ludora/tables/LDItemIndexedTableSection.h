#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/tables/LDTableSection.h"

namespace ludora {

/// A plain list section: items as many to a row as the table has default columns, under a classic section
/// header, with the selected item sent up the responder chain. Subclasses give the items; a cap wrapper
/// (`LDTableSectionCapWrapper`) can add a title row and show-more batches.
class LDItemIndexedTableSection : public SysObject, public LDTableSection {
public:
    using ItemAction = SysAction<Ref<SysObject>>;

    // Item hooks. The table may be none where a whole count is wanted.
    virtual int sectionItemCountInTableView(const Ref<LDTableView>& table);
    virtual Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>& table, int index);
    /// The contents view for an item (none for a title or show-more row): `contents` reused, or a new one.
    virtual Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                         const Ref<SysObject>& item);
    virtual std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>& table);
    virtual bool tableViewShouldSelectItem(const Ref<LDTableView>&, const Ref<SysObject>&) { return true; }
    /// Sends `action` with the item, starting at the table.
    virtual void tableViewDidSelectItem(const Ref<LDTableView>& table, const Ref<SysObject>& item);

    const ItemAction* action() const { return _action; }
    void setAction(const ItemAction* action) { _action = action; }
    /// Set by a wrapper while items remain behind its show-more row.
    bool showMoreVisible() const { return _showMoreVisible; }
    void setShowMoreVisible(bool visible) { _showMoreVisible = visible; }

    int sectionRowCountInTableView(const Ref<LDTableView>& table) override;
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) override;
    Ref<SysObject> tableViewObjectForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    std::optional<SysIndexPath> tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                             const SysIndexPath& path) override;
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>&) override { return std::nullopt; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;

private:
    /// The table's default column count, never below 1.
    static int columns(const Ref<LDTableView>& table);

    const ItemAction* _action = nullptr;
    bool _showMoreVisible = false;
};

} // namespace ludora
