/*
 * Keeps a wrapped section, a window size, a step and an action, and answers a table's questions
 * from them. The setters only store their value and tell no table, so a caller that changes one
 * while the rows are on screen has to have the table load them again. The window moves by itself
 * only through tableViewShowMoreInSection, which a selected show-more row triggers.
 */
#pragma once

#include "ludora/tables/LDItemIndexedTableSection.h"

namespace ludora {

/// Gives an item-indexed section a title row, a window of visible items and a show-more row (a loading row
/// on the tablet while the section loads). What the wrapper does not answer itself goes to the wrapped
/// section, with the paths unchanged.
class LDTableSectionCapWrapper : public SysObject, public LDTableSection {
public:
    using ShowMoreAction = SysAction<Ref<LDTableView>, std::size_t>;
    /// A show-more count that shows every item at once.
    static constexpr int showAll = 2147483647;

    const Ref<LDItemIndexedTableSection>& itemSection() const { return _itemSection; }
    // The window size carries over from the previous section. Null is allowed and leaves the
    // wrapper with no rows.
    void setItemSection(Ref<LDItemIndexedTableSection> section) { _itemSection = std::move(section); }
    /// Every item when the show-more count shows all.
    int visibleItemCount() const;
    // Counts items, not rows. A value above the item count is harmless, as the row count is cut to
    // the items there are. It has no effect while the show-more count is showAll.
    void setVisibleItemCount(int count) { _visibleItemCount = count; }
    int showMoreItemCount() const { return _showMoreItemCount; }
    // Items added per press, or showAll to lift the window altogether.
    void setShowMoreItemCount(int count) { _showMoreItemCount = count; }
    const ShowMoreAction* didShowMoreAction() const { return _didShowMoreAction; }
    // Held as a plain pointer and not owned, so the action must outlive its use here. Null turns
    // the message off.
    void setDidShowMoreAction(const ShowMoreAction* action) { _didShowMoreAction = action; }

    // 1 while there are items, otherwise 0, so an empty section shows no title row either.
    int sectionHeaderRowCountInTableView(const Ref<LDTableView>& table);
    int sectionFooterRowCountInTableView(const Ref<LDTableView>& table);
    bool tableViewIsShowMoreRow(const Ref<LDTableView>& table, int row);
    // Can also be called directly, without a selected row; a null table makes it do nothing.
    void tableViewShowMoreInSection(const Ref<LDTableView>& table, std::size_t section);

    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    Ref<LDTableViewCell> tableViewCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                        const SysIndexPath& path) override;
    /// Also tells the wrapped section whether items remain hidden.
    int sectionRowCountInTableView(const Ref<LDTableView>& table) override;
    // Item indexes run along each row first, then down, starting below the title row.
    Ref<SysObject> tableViewObjectForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    std::optional<SysIndexPath> tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                             const SysIndexPath& path) override;
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) override;
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    /// None, and final: the title shows in the title row, never again above it.
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>&) override { return nullptr; }
    bool answersSectionHeaderView() const override { return true; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;

    // Passed on to the wrapped section.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;
    void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(const Ref<LDTableView>& table,
                                                                           const std::vector<SysIndexPath>& paths,
                                                                           std::function<void()> handler) override;
    // The row still counts the title row, so the first row of items reaches the wrapped section as
    // 1.
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>& table, int row) override;
    void tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table, const Ref<LDTableViewCell>& cell,
                                                const SysIndexPath& path) override;
    // The title row takes its text from here, and its secondary and alternate texts from the next
    // two methods.
    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> sectionHeaderTitleSecondaryTextInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> alternateSectionHeaderTitleInTableView(const Ref<LDTableView>& table) override;
    // This is the wrapped section's own footer view; the show-more row is an ordinary row and not
    // part of it.
    double sectionFooterHeightInTableView(const Ref<LDTableView>& table) override;
    Ref<SysView> sectionFooterViewInTableView(const Ref<LDTableView>& table) override;
    bool answersSwipeToDelete() const override;
    void tableViewDidSwipeToDeleteRow(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    std::optional<std::string> swipeDeleteConfirmTitleInTableView(const Ref<LDTableView>& table) override;
    LDTableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                       const SysIndexPath& path) override;
    void filterWithSearchText(const std::string& text) override;
    bool isLoading() const override;
    void setLoading(bool loading) override;

private:
    // Asked anew of the wrapped section on each call, and 0 without one.
    int itemCount(const Ref<LDTableView>& table) const;
    // Rows taken up by visible items alone, without the title and show-more rows.
    int contentRowCount(const Ref<LDTableView>& table);
    // Only row 0 can be the title, and only while there are items; in an empty section no row is.
    bool isHeaderRow(const Ref<LDTableView>& table, int row) { return row < sectionHeaderRowCountInTableView(table); }
    /// The table's default column count, never below 1.
    static int columns(const Ref<LDTableView>& table);
    static double capRowHeight();

    Ref<LDItemIndexedTableSection> _itemSection;
    // At the initial 0, a section with items shows just its title row and the show-more row until
    // a count is set or the first press adds a step.
    int _visibleItemCount = 0;
    int _showMoreItemCount = 26;
    // Set from the start, so a press is reported unless a caller replaces this with null.
    const ShowMoreAction* _didShowMoreAction = &didShowMoreRowsForTableViewSection;
};

} // namespace ludora
