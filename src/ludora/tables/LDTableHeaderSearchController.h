#pragma once

#include "ludora/host/base/SysIndexPath.h"
#include "ludora/host/ui/SysAction.h"
#include "ludora/host/ui/SysResponder.h"
#include "ludora/host/ui/SysSearchBarDelegate.h"
#include "ludora/host/ui/SysSearchDisplayController.h"
#include "ludora/tables/LDSearchableSectionDataSource.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDTableSection;
class LDTableView;
class LDTableViewControllerV2;
class SysSearchBar;
class SysSearchDisplayController;

/// Adopted by a table controller that marks a current choice: the row to keep selected in the search
/// results while the player types (on the tablet).
class LDSearchResultsSelection {
public:
    virtual ~LDSearchResultsSelection() = default;
    virtual std::optional<SysIndexPath> indexPathForSelectionInSearchResults() = 0;
};

/// Puts the theme's search bar into a table's header. While the bar holds text the table shows only
/// the searchable sections, each filtered by the text; an empty text (cleared, cancelled) shows every
/// section again. The bar starts scrolled just out of sight; pulling the table down reveals it.
///
/// The table controller is not owned; it is the delegate and data source of the results table too.
class LDTableHeaderSearchController : public SysResponder,
                                      public SysSearchBarDelegate,
                                      public SysSearchDisplayDelegate {
public:
    /// Sent by the touch-capture overlay that lies over the table while the bar has the keyboard.
    static inline const SysAction<> didTouchOverlayViewAction{"didTouchOverlayView"};
    /// The height of the bar's strip in the table's header.
    static constexpr double searchBarHeight = 44.0;

    /// A new search over `table`, whose controller is `controller`; the caller keeps it.
    static Ref<LDTableHeaderSearchController>
    searchControllerForTableView(const Ref<LDTableView>& table, const Ref<LDTableViewControllerV2>& controller);
    /// The filter of player-name searches: every word of `text` occurs, ignoring case and accents, in a
    /// player's alias, first name or last name. A text without words lets every player pass.
    static LDSearchableSectionDataSource::Predicate playerNamePredicateForSearchText(const std::string& text);

    void didConstruct() override;

    /// Builds the bar and the search over `table`; nothing happens when it already searches `table`.
    void setTableViewTableController(const Ref<LDTableView>& table, const Ref<LDTableViewControllerV2>& controller);
    /// The sections that stay and are filtered during a search; while one runs, filters them at once.
    void setSearchTableSections(std::vector<Ref<LDTableSection>> sections);
    const std::vector<Ref<LDTableSection>>& searchTableSections() const { return _searchTableSections; }
    /// Whether the bar holds text.
    bool isSearchActive() const;

    const Ref<LDTableView>& tableView() const { return _tableView; }
    Ref<LDTableViewControllerV2> tableController() const { return _tableController.lock(); }
    void setTableController(const Ref<LDTableViewControllerV2>& controller) { _tableController = controller; }
    const Ref<SysSearchDisplayController>& searchDisplayController() const { return _searchController; }
    void setSearchDisplayController(Ref<SysSearchDisplayController> controller) {
        _searchController = std::move(controller);
    }
    const Ref<SysSearchBar>& searchBar() const { return _searchBar; }
    void setSearchBar(Ref<SysSearchBar> bar) { _searchBar = std::move(bar); }

    /// Ends the search: the results go, the text is cleared and every section shows again.
    void cancelSearchAndDismiss();
    void didTouchOverlayView() { cancelSearchAndDismiss(); }

    // The bar.
    void searchBarTextDidChange(const Ref<SysSearchBar>& searchBar, const std::string& text) override;
    void searchBarSearchButtonClicked(const Ref<SysSearchBar>& searchBar) override;
    void searchBarCancelButtonClicked(const Ref<SysSearchBar>& searchBar) override;
    void searchBarTextDidBeginEditing(const Ref<SysSearchBar>& searchBar) override;
    void searchBarTextDidEndEditing(const Ref<SysSearchBar>& searchBar) override;

    // The search display.
    void searchDisplayControllerDidShowSearchResultsTableView(const Ref<SysSearchDisplayController>& controller,
                                                              const Ref<SysTableView>& tableView) override;
    void searchDisplayControllerDidHideSearchResultsTableView(const Ref<SysSearchDisplayController>& controller,
                                                              const Ref<SysTableView>& tableView) override;
    /// Results tables are `LDSearchResultsTableView`s.
    SysSearchResultsTableViewFactory _resultsTableViewClass() override;

private:
    /// Gives the top shadow to the results table while it shows, and back to the searched table after.
    void moveTopShadow(const Ref<SysTableView>& resultsTable, bool toResults);
    Ref<SysView> headerViewForBar(const Ref<LDTableView>& table, const Ref<LDTableViewControllerV2>& controller);

    Ref<LDTableView> _tableView;
    WeakRef<LDTableViewControllerV2> _tableController;
    Ref<SysSearchDisplayController> _searchController;
    Ref<SysSearchBar> _searchBar;
    std::vector<Ref<LDTableSection>> _searchTableSections;
};

} // namespace ludora
