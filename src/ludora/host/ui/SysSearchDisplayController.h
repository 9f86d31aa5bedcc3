#pragma once

#include "ludora/host/ui/SysResponder.h"
#include "ludora/host/ui/SysSearchBarDelegate.h"
#include "ludora/host/ui/SysTableView.h"

#include <functional>
#include <string>

namespace ludora {

class SysColor;
class SysControl;
class SysLabel;
class SysSearchBar;
class SysSearchDisplayController;
class SysViewController;

/// Makes the results table of a search display controller, with its frame and style.
using SysSearchResultsTableViewFactory = std::function<Ref<SysTableView>(const DwRect& frame, SysTableViewStyle style)>;

/// Hears a search display controller; every operation is optional.
class SysSearchDisplayDelegate {
public:
    virtual ~SysSearchDisplayDelegate() = default;

    /// The results table came over the contents, because the search text is no longer empty.
    virtual void searchDisplayControllerDidShowSearchResultsTableView(const Ref<SysSearchDisplayController>&,
                                                                      const Ref<SysTableView>& /*tableView*/) {}
    /// The results table went away: the text was emptied or the search ended.
    virtual void searchDisplayControllerDidHideSearchResultsTableView(const Ref<SysSearchDisplayController>&,
                                                                      const Ref<SysTableView>& /*tableView*/) {}
    /// How the results table is made, asked once when it is first needed; none makes a plain
    /// `SysTableView`.
    virtual SysSearchResultsTableViewFactory _resultsTableViewClass() { return nullptr; }
};

/// Adopted by a results table that wants to know the controller whose results it shows; the
/// controller tells it as soon as the table is made.
class SysSearchResultsTableView {
public:
    virtual ~SysSearchResultsTableView() = default;
    /// Not to be owned: the controller owns the table.
    virtual void setController(const Ref<SysSearchDisplayController>& controller) = 0;
    /// True for a table that shows the controller's no-results message in a place of its own; the
    /// controller then lays no message over it.
    virtual bool showsNoResultsMessageItself() const { return false; }
};

/// Runs a search over a contents controller's screen with a search bar on it. Editing in the bar
/// makes it active: the cancel button shows, the navigation bar hides (unless switched off) and
/// the contents dim while the text is empty (unless switched off; a tap on the dimmed contents
/// ends the search). Once the text is not empty, a results table lies over the contents below the
/// bar, with the results data source and delegate; it is reloaded after every change of the text,
/// after the bar's own delegate has heard of it. Cancel ends the search.
///
/// The results table is a subview of the contents controller's view, just above the view that
/// holds the bar (a table whose header is the bar, with anything laid over it), so its responder
/// chain runs through the contents controller. Main thread only.
class SysSearchDisplayController : public SysResponder, public SysSearchBarDelegate {
public:
    /// Neither is owned by the other: the bar is held, the contents controller is not.
    SysSearchDisplayController(Ref<SysSearchBar> searchBar, const Ref<SysViewController>& contentsController,
                               SysTableViewStyle resultsStyle = SysTableViewStyle::plain);
    ~SysSearchDisplayController() override;
    void didConstruct() override;

    const Ref<SysSearchBar>& searchBar() const { return _searchBar; }
    Ref<SysViewController> searchContentsController() const { return _contentsController.lock(); }

    /// None of these is owned.
    Ref<SysSearchDisplayDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<SysSearchDisplayDelegate> delegate) { _delegate = std::move(delegate); }
    Ref<SysTableViewDataSource> searchResultsDataSource() const { return _resultsDataSource.lock(); }
    void setSearchResultsDataSource(const Ref<SysTableViewDataSource>& dataSource);
    Ref<SysTableViewDelegate> searchResultsDelegate() const { return _resultsDelegate.lock(); }
    void setSearchResultsDelegate(const Ref<SysTableViewDelegate>& delegate);

    bool isActive() const { return _active; }
    void setActive(bool active) { setActiveAnimated(active, false); }
    /// Ending a search takes the keyboard from the bar, the cancel button, the results and the
    /// dimming away and shows the navigation bar again; the text stays.
    void setActiveAnimated(bool active, bool animated);

    /// On by default: while active, the contents controller's navigation bar is hidden.
    bool hidesNavigationBar() const { return _hidesNavigationBar; }
    void setHidesNavigationBar(bool hides) { _hidesNavigationBar = hides; }
    /// On by default: while active with an empty text, the contents are dimmed.
    bool dimsBackgroundOnEmptyText() const { return _dimsBackgroundOnEmptyText; }
    void setDimsBackgroundOnEmptyText(bool dims);

    /// Shown in the results table while it has no rows, when shown automatically. "No Results" at first.
    const std::string& noResultsMessage() const { return _noResultsMessage; }
    void setNoResultsMessage(std::string message);
    const Ref<SysColor>& noResultsMessageColor() const { return _noResultsMessageColor; }
    void setNoResultsMessageColor(Ref<SysColor> color);
    /// On by default.
    bool automaticallyShowsNoResultsMessage() const { return _automaticallyShowsNoResultsMessage; }
    void setAutomaticallyShowsNoResultsMessage(bool shows);

    /// Made on first use, through the delegate's factory, and kept.
    const Ref<SysTableView>& searchResultsTableView();
    /// Whether the results table is over the contents now.
    bool isShowingSearchResults() const { return _showingResults; }

    // What the bar reports, after its delegate has heard it. An override calls these.
    void searchBarTextDidBeginEditing(const Ref<SysSearchBar>& searchBar) override;
    void searchBarTextDidChange(const Ref<SysSearchBar>& searchBar, const std::string& text) override;
    void searchBarCancelButtonClicked(const Ref<SysSearchBar>& searchBar) override;

private:
    Ref<SysSearchDisplayController> me() { return self<SysSearchDisplayController>(); }
    /// Shows or hides the results and the dimming as the state and text call for; reloads shown results.
    void update(bool animated, bool reload);
    void showResults();
    void hideResults();
    void showDimming(bool animated);
    void hideDimming(bool animated);
    /// Where the results and the dimming go: the contents view, the subview of it that holds the
    /// bar (none when the bar is elsewhere) and the area below the bar.
    struct Placement {
        Ref<SysView> container;
        Ref<SysView> holder;
        DwRect frame;
    };
    Placement placement() const;
    void insert(const Ref<SysView>& view, const Placement& where);
    void updateNoResultsMessage();

    Ref<SysSearchBar> _searchBar;
    WeakRef<SysViewController> _contentsController;
    SysTableViewStyle _resultsStyle;
    WeakRef<SysSearchDisplayDelegate> _delegate;
    WeakRef<SysTableViewDataSource> _resultsDataSource;
    WeakRef<SysTableViewDelegate> _resultsDelegate;
    Ref<SysTableView> _resultsTable;
    Ref<SysLabel> _noResultsLabel;
    Ref<SysControl> _dimmingView;
    bool _active = false;
    bool _showingResults = false;
    bool _hidesNavigationBar = true;
    bool _hidNavigationBar = false;
    bool _dimsBackgroundOnEmptyText = true;
    std::string _noResultsMessage = "No Results";
    Ref<SysColor> _noResultsMessageColor;
    bool _automaticallyShowsNoResultsMessage = true;
};

} // namespace ludora
