#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/tables/LDTableSection.h"

namespace ludora {

/// A section that lists items row by row, as many side by side as the table has columns, and sends the
/// selected item up the responder chain. Subclasses give the items through the hooks below; the rows,
/// columns, selection and the header come from here.
class LDListTableSection : public SysObject, public LDTableSection {
public:
    /// An action that takes the selected item.
    using ItemAction = SysAction<Ref<SysObject>>;
    /// The index of no item.
    static constexpr int noItem = 2147483647;

    // Item hooks. The table may be none where a whole count is wanted.
    virtual int sectionItemCountInTableView(const Ref<LDTableView>& table);
    virtual Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>& table, int index);
    /// The contents view for an item: `contents` reused, or a new one.
    virtual Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                         const Ref<SysObject>& item);
    virtual std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>& table);
    /// Sends `action` with the item, starting at the table.
    virtual void tableViewDidSelectItem(const Ref<LDTableView>& table, const Ref<SysObject>& item);
    /// Items to a row; the table's default column count.
    virtual int columnCountInTableView(const Ref<LDTableView>& table);

    const ItemAction* action() const { return _action; }
    void setAction(const ItemAction* action) { _action = action; }

    // The section's answers.
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>& table, int row) override;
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
    /// The list sections build their headers themselves (or show the title in a row): none stays none.
    bool answersSectionHeaderView() const override { return true; }
    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>&) override { return std::nullopt; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;

protected:
    /// W, never below 1, so that no count divides by zero.
    int columns(const Ref<LDTableView>& table);
    static int rowsFor(int items, int columns) { return items <= 0 ? 0 : (items + columns - 1) / columns; }
    /// The empty stand-in header that games built against older hosts expect where a height is given.
    static Ref<SysView> standInHeaderView(double height);

private:
    const ItemAction* _action = nullptr;
};

} // namespace ludora
