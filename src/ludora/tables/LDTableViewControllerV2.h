#pragma once

#include "ludora/host/ui/SysGestureRecognizer.h"
#include "ludora/tables/LDContentRefresh.h"
#include "ludora/tables/LDTableViewController.h"

#include <cstdint>
#include <optional>

namespace ludora {

class LDInviteButton;
class LDMultiColumnTableViewCell;
class LDTableViewCell;
class LDTableSection;
class LDTableViewControllerDataSource;
class SysSwipeGestureRecognizer;

/// A table screen whose rows come from sections (`LDTableSection`) listed by a data source. It answers the
/// table for every row by asking the row's section, lays out rows of several columns in multi-column cells
/// (addressed by paths with a third index), turns a content update into a refresh of the data source, a
/// reload and the status view's update, and offers swipe-to-delete with a confirmation button of its own.
/// Main thread only.
class LDTableViewControllerV2 : public LDTableViewController,
                                public SysGestureRecognizerDelegate,
                                public LDContentRefresh {
public:
    /// What `selectedColumn` holds for no column.
    static constexpr std::uint32_t noColumn = 0xFFFFFFFF;

    explicit LDTableViewControllerV2(SysTableViewStyle style = SysTableViewStyle::grouped);
    void didConstruct() override;

    void viewDidDisappear(bool animated) override;
    void reloadView() { reloadTableData(); }
    /// Screens that build their data source themselves do it here; the base has nothing to build.
    virtual void prepareDataSource() {}

    // The content update.
    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override;
    void _ldResetContents() override;
    /// Readies the status view for a refresh; the answer goes back to `loadingDidCompleteWithContextError`.
    std::uint64_t loadingWillBegin();
    void loadingDidCompleteWithContextError(std::uint64_t context, const Ref<SysError>& error);

    /// The data source, not owned.
    Ref<LDTableViewControllerDataSource> sectionDataSource() const { return _sectionDataSource.lock(); }
    void setSectionDataSource(const Ref<LDTableViewControllerDataSource>& dataSource);
    /// The data source when the controller owns it.
    const Ref<LDTableViewControllerDataSource>& retainedSectionDataSource() const { return _retainedSectionDataSource; }
    void setRetainedSectionDataSource(const Ref<LDTableViewControllerDataSource>& dataSource);

    /// The gap between the columns of every multi-column cell made from now on.
    double columnSeparatorWidth() const { return _columnSeparatorWidth; }
    void setColumnSeparatorWidth(double width) { _columnSeparatorWidth = width; }
    /// A multi-column cell a screen may keep.
    const Ref<LDMultiColumnTableViewCell>& selectedCell() const { return _selectedCell; }
    void setSelectedCell(Ref<LDMultiColumnTableViewCell> cell) { _selectedCell = std::move(cell); }
    std::uint32_t selectedColumn() const { return _selectedColumn; }
    void setSelectedColumn(std::uint32_t column) { _selectedColumn = column; }
    /// Selects `selectedColumn` in the cell without animation.
    void selectColumnInCell(const Ref<LDMultiColumnTableViewCell>& cell);

    bool isStoreDemoModeEnabled() const { return _isStoreDemoModeEnabled; }
    bool scrollDisabledForConfirmation() const { return _scrollDisabledForConfirmation; }
    void setScrollDisabledForConfirmation(bool disabled) { _scrollDisabledForConfirmation = disabled; }
    /// The contents view over which the delete confirmation shows.
    const Ref<SysView>& editingContentView() const { return _editingContentView; }
    void setEditingContentView(Ref<SysView> view) { _editingContentView = std::move(view); }

    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(SysGestureRecognizer&,
                                                                             SysGestureRecognizer&) override {
        return true;
    }

    /// Every contents view of the cells at the paths: all columns of a multi-column cell.
    std::vector<Ref<SysView>> contentsAtIndexPathsInTableView(const std::vector<SysIndexPath>& paths,
                                                              const Ref<SysTableView>& tableView) const override;
    std::vector<Ref<SysView>> visibleContentViewsForTableView(const Ref<SysTableView>& tableView) const;
    std::vector<Ref<SysView>> visibleContentViews() const { return visibleContentViewsForTableView(tableView()); }
    /// Hands the visible paths, one for each column, to the data source, then refreshes those rows.
    void prepareExpensiveVisibleContents() override;
    void didShowMoreRowsForTableViewSection(const Ref<LDTableView>&, std::size_t) { prepareExpensiveVisibleContents(); }

    // The host table's questions, each passed to the row's section.
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>& tableView) override;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& tableView, std::size_t section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                           const SysIndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>& tableView,
                                                            std::size_t section) override;
    std::optional<double> tableViewHeightForFooterInSection(const Ref<SysTableView>& tableView,
                                                            std::size_t section) override;
    Ref<SysView> tableViewViewForHeaderInSection(const Ref<SysTableView>& tableView, std::size_t section) override;
    Ref<SysView> tableViewViewForFooterInSection(const Ref<SysTableView>& tableView, std::size_t section) override;
    std::optional<SysIndexPath> tableViewWillSelectRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                  const SysIndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& tableView, const SysIndexPath& path) override;
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                         const SysIndexPath& path) override;

    /// The section's column count for the row, else the table's default.
    int columnCountForTableViewRowAtIndexPath(const Ref<SysTableView>& tableView, const SysIndexPath& path);
    /// Asks the section for the contents of each column of the cell (or of the cell's one contents view).
    void tableViewPrepareContentViewsForCellAtIndexPath(const Ref<SysTableView>& tableView,
                                                        const Ref<LDTableViewCell>& cell, const SysIndexPath& path);
    /// Prepares the row's contents again and has them show their expensive parts.
    void tableViewRefreshCellAtIndexPath(const Ref<SysTableView>& tableView, const SysIndexPath& path);
    /// The path with the column under `point` (table coordinates) for a row of columns; the path itself for
    /// a row of one; none between columns. Without a cell, the table's cell at the path.
    std::optional<SysIndexPath> tableViewIndexPathWithColumnForCellAtPoint(const Ref<SysTableView>& tableView,
                                                                           Ref<SysTableViewCell> cell,
                                                                           const SysIndexPath& path, DwPoint point);

    // Swipe-to-delete.
    void cancelSwipeToDeleteConfirmation();
    /// The remove button for a row's contents view, placed at its right edge.
    Ref<LDInviteButton> swipeConfirmationButtonForViewWithTitle(const Ref<SysView>& view, const std::string& title);
    void deleteConfirmationWasTouched(const Ref<LDInviteButton>& button);
    void handleHorizontalSwipeGesture(const Ref<SysSwipeGestureRecognizer>& recognizer);

private:
    Ref<LDTableViewControllerDataSource> dataSource() const { return sectionDataSource(); }
    Ref<LDTableSection> sectionAt(const Ref<SysTableView>& tableView, std::size_t section);
    Ref<LDTableView> asTable(const Ref<SysTableView>& tableView) const;
    [[noreturn]] void raiseForMissingCell(const Ref<LDTableSection>& section, const std::string& identifier,
                                          const SysIndexPath& path);

    bool _isStoreDemoModeEnabled = false;
    double _columnSeparatorWidth = 0;
    Ref<LDMultiColumnTableViewCell> _selectedCell;
    std::uint32_t _selectedColumn = noColumn;
    bool _scrollDisabledForConfirmation = false;
    WeakRef<LDTableViewControllerDataSource> _sectionDataSource;
    Ref<LDTableViewControllerDataSource> _retainedSectionDataSource;
    Ref<SysView> _editingContentView;
};

} // namespace ludora
