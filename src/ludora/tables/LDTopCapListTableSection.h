#pragma once

#include "ludora/tables/LDListTableSection.h"

namespace ludora {

/// A list section with a title row above its items that shows only the first `visibleItemCount` items and
/// ends with a show-more row revealing the next `showMoreItemCount`. Rows are, in order: header rows, item
/// rows, and the show-more row while items remain hidden.
class LDTopCapListTableSection : public LDListTableSection {
public:
    using ShowMoreAction = SysAction<Ref<LDTableView>, std::size_t>;
    /// A show-more count that shows every item at once, without a show-more row.
    static constexpr int showAll = 2147483647;

    /// How many items show; every item when `showMoreItemCount` shows all.
    int visibleItemCount();
    int storedVisibleItemCount() const { return _visibleItemCount; }
    void setVisibleItemCount(int count) { _visibleItemCount = count; }
    int showMoreItemCount() const { return _showMoreItemCount; }
    void setShowMoreItemCount(int count) { _showMoreItemCount = count; }
    /// Sent up the table's responder chain after a show-more, with the table and the section index; none
    /// sends nothing.
    const ShowMoreAction* didShowMoreAction() const { return _didShowMoreAction; }
    void setDidShowMoreAction(const ShowMoreAction* action) { _didShowMoreAction = action; }

    virtual int sectionHeaderRowCountInTableView(const Ref<LDTableView>& table);
    virtual int sectionContentRowCountInTableView(const Ref<LDTableView>& table);
    virtual int sectionFooterRowCountInTableView(const Ref<LDTableView>& table);
    bool tableViewIsHeaderRow(const Ref<LDTableView>& table, int row);
    bool tableViewIsContentRow(const Ref<LDTableView>& table, int row);
    bool tableViewIsFooterRow(const Ref<LDTableView>& table, int row);
    bool tableViewIsShowMoreRow(const Ref<LDTableView>& table, int row);
    /// The item index of the path; `noItem` for header and footer rows and past the last item.
    int tableViewItemIndexForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path);
    /// Reveals the next batch of items in section `section` of the table.
    void tableViewShowMoreInSection(const Ref<LDTableView>& table, std::size_t section);

    virtual double tableViewHeightForHeaderRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) { return 32.0; }
    virtual double tableViewHeightForFooterRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) { return 32.0; }
    virtual double tableViewHeightForContentRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) {
        return 61.0;
    }

    virtual std::optional<std::string> currentSectionHeaderTitleInTableView(const Ref<LDTableView>& table);
    virtual std::optional<std::string> currentSectionHeaderSecondaryTitleInTableView(const Ref<LDTableView>& table);
    virtual std::optional<std::string> currentSectionHeaderAbbreviatedTitleInTableView(const Ref<LDTableView>& table);
    /// The title row: a cap cell with the current titles.
    Ref<LDTableViewCell> tableViewSectionHeaderCellForIndexPath(const Ref<LDTableView>& table,
                                                                const SysIndexPath& path);

    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    Ref<LDTableViewCell> tableViewCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                        const SysIndexPath& path) override;
    int sectionRowCountInTableView(const Ref<LDTableView>& table) override;
    Ref<SysObject> tableViewObjectForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    std::optional<SysIndexPath> tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                             const SysIndexPath& path) override;
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) override;
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;

private:
    int _visibleItemCount = 0;
    int _showMoreItemCount = 26;
    const ShowMoreAction* _didShowMoreAction = &didShowMoreRowsForTableViewSection;
};

} // namespace ludora
