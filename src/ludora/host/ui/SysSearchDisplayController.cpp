/*
 * Runs a search over the contents of a view controller, laying a dimming view over them while the
 * text is empty and a results table once there is some. The bar's events, taps on the dimming view
 * and calls from code change the active state or the text, and update then brings the two overlays
 * into line with them. Both overlays get their place from placement and insert. The table is made
 * on first use and kept between searches, and its row count decides whether the no-results message
 * appears.
 */
#include "ludora/host/ui/SysSearchDisplayController.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysViewController.h"

#include <cmath>

namespace ludora {

namespace {

constexpr double fadeSeconds = 0.25;
// The opacity of the black colour itself; the fades move the view's own alpha between 0 and 1 on
// top of it.
constexpr double dimmingAlpha = 0.6;

const SysAction<> dimmingTapped{"searchDisplayDimmingTapped"};

} // namespace

SysSearchDisplayController::SysSearchDisplayController(Ref<SysSearchBar> searchBar,
                                                       const Ref<SysViewController>& contentsController,
                                                       SysTableViewStyle resultsStyle)
    : _searchBar(std::move(searchBar))
    , _contentsController(contentsController)
    , _resultsStyle(resultsStyle)
    , _noResultsMessageColor(SysColor::colorWithWhiteAlpha(0.5, 1)) {}

SysSearchDisplayController::~SysSearchDisplayController() {
    // What this controller laid over the contents goes with it.
    if (_resultsTable) {
        // The table may be held elsewhere and live on, so it must not keep calling an observer set
        // by this controller.
        _resultsTable->setNumberOfRowsObserver(nullptr);
        // The views are taken out directly, without going through hideResults, so the delegate
        // gets no call about it.
        if (_showingResults)
            _resultsTable->removeFromSuperview();
    }
    if (_dimmingView)
        _dimmingView->removeFromSuperview();
}

void SysSearchDisplayController::didConstruct() {
    SysResponder::didConstruct();
    Ref<SysSearchDisplayController> controller = me();
    if (_searchBar)
        _searchBar->_setSearchDisplayController(WeakRef<SysSearchBarDelegate>(controller));
    // The controller holds this handler, so a strong reference in it would keep the controller
    // alive for good.
    WeakRef<SysSearchDisplayController> weak = controller;
    handleAction(dimmingTapped, std::function<void()>([weak] {
                     if (auto c = weak.lock())
                         c->setActiveAnimated(false, true);
                 }));
}

void SysSearchDisplayController::setSearchResultsDataSource(const Ref<SysTableViewDataSource>& dataSource) {
    // Remembered as well as passed on, because the table may not exist yet; searchResultsTableView
    // hands it over when it makes one.
    _resultsDataSource = dataSource;
    if (_resultsTable)
        _resultsTable->setDataSource(dataSource);
}

void SysSearchDisplayController::setSearchResultsDelegate(const Ref<SysTableViewDelegate>& delegate) {
    _resultsDelegate = delegate;
    if (_resultsTable)
        _resultsTable->setDelegate(delegate);
}

void SysSearchDisplayController::setDimsBackgroundOnEmptyText(bool dims) {
    _dimsBackgroundOnEmptyText = dims;
    // Applies the new setting to a search already under way, without a fade or a reload.
    update(false, false);
}

void SysSearchDisplayController::setNoResultsMessage(std::string message) {
    _noResultsMessage = std::move(message);
    updateNoResultsMessage();
}

void SysSearchDisplayController::setNoResultsMessageColor(Ref<SysColor> color) {
    // Null brings back the grey that the constructor sets.
    _noResultsMessageColor = color ? std::move(color) : SysColor::colorWithWhiteAlpha(0.5, 1);
    if (_noResultsLabel)
        _noResultsLabel->setTextColor(_noResultsMessageColor);
}

void SysSearchDisplayController::setAutomaticallyShowsNoResultsMessage(bool shows) {
    _automaticallyShowsNoResultsMessage = shows;
    updateNoResultsMessage();
}

// The results table

const Ref<SysTableView>& SysSearchDisplayController::searchResultsTableView() {
    if (_resultsTable)
        return _resultsTable;
    SysSearchResultsTableViewFactory factory;
    // The delegate may supply the table's class. Without a delegate, with an empty factory, or
    // when the factory returns null, a plain SysTableView is made.
    if (Ref<SysSearchDisplayDelegate> d = delegate())
        factory = d->_resultsTableViewClass();
    DwRect frame;
    // Only a starting size, taken if the contents view is already loaded; insert sets the real
    // frame when the table is shown.
    if (Ref<SysViewController> contents = searchContentsController(); contents && contents->isViewLoaded())
        frame = contents->view()->bounds();
    Ref<SysTableView> table = factory ? factory(frame, _resultsStyle) : nullptr;
    if (!table)
        table = make<SysTableView>(frame, _resultsStyle);
    table->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    table->setDataSource(searchResultsDataSource());
    table->setDelegate(searchResultsDelegate());
    // The controller holds the table and the table holds the observer, so a strong reference here
    // would close a cycle.
    WeakRef<SysSearchDisplayController> weak = me();
    table->setNumberOfRowsObserver([weak] {
        if (auto c = weak.lock())
            c->updateNoResultsMessage();
    });
    // Stored before setController, so that a call back into this method finds this table instead
    // of making a second one.
    _resultsTable = std::move(table);
    if (auto* results = dynamic_cast<SysSearchResultsTableView*>(_resultsTable.get()))
        results->setController(me());
    return _resultsTable;
}

// Activity

void SysSearchDisplayController::setActiveAnimated(bool active, bool animated) {
    if (active == _active)
        return;
    Ref<SysSearchDisplayController> keep = me();
    // Set before anything else is touched, so a nested request for the same state returns at the
    // check above.
    _active = active;
    Ref<SysViewController> contents = searchContentsController();
    Ref<SysNavigationController> navigation = contents ? contents->navigationController() : nullptr;
    if (active) {
        Placement where = placement();
        // When the view holding the bar is a scroll view, the bar may be scrolled out of sight, so
        // it is brought back first.
        if (auto scroll = std::dynamic_pointer_cast<SysScrollView>(where.holder); scroll && _searchBar)
            scroll->scrollRectToVisible(_searchBar->convertRectToView(_searchBar->bounds(), scroll), animated);
        // Remembers hiding the navigation bar only if it was visible. One that was already hidden
        // before the search stays hidden afterwards.
        if (_hidesNavigationBar && navigation && !navigation->isNavigationBarHidden()) {
            navigation->setNavigationBarHiddenAnimated(true, animated);
            _hidNavigationBar = true;
        }
        if (_searchBar)
            _searchBar->setShowsCancelButtonAnimated(true, animated);
    } else {
        if (_searchBar) {
            // The text is left as it is: with the search inactive, update hides the results
            // whatever the bar contains.
            _searchBar->resignFirstResponder();
            _searchBar->setShowsCancelButtonAnimated(false, animated);
        }
        if (std::exchange(_hidNavigationBar, false) && navigation)
            navigation->setNavigationBarHiddenAnimated(false, animated);
    }
    update(animated, false);
}

// Can be called at any time, as it compares the wanted state with what is on screen. In an active
// search, typing "a" shows the table, "ab" reloads it in place, and clearing the text removes it
// and, if the setting is on, dims the contents again. A missing bar counts as empty text.
void SysSearchDisplayController::update(bool animated, bool reload) {
    Ref<SysSearchDisplayController> keep = me();
    bool empty = !_searchBar || _searchBar->text().empty();
    if (_active && _dimsBackgroundOnEmptyText && empty)
        showDimming(animated);
    else
        hideDimming(animated);
    if (_active && !empty) {
        if (!_showingResults)
            showResults();
        else if (reload)
            _resultsTable->reloadData();
    } else if (_showingResults) {
        hideResults();
    }
}

void SysSearchDisplayController::showResults() {
    Placement where = placement();
    // The flag stays false here, so the next update tries again.
    if (!where.container)
        return;
    Ref<SysTableView> table = searchResultsTableView();
    insert(table, where);
    // Set before the reload, because updateNoResultsMessage shows nothing while this is false, and
    // the table may report its row count during the reload.
    _showingResults = true;
    table->reloadData();
    if (Ref<SysSearchDisplayDelegate> d = delegate())
        d->searchDisplayControllerDidShowSearchResultsTableView(me(), table);
}

void SysSearchDisplayController::hideResults() {
    // Cleared first, so that updateNoResultsMessage below takes the label away. The table exists
    // here, since the flag is set only after showResults has made it.
    _showingResults = false;
    Ref<SysTableView> table = _resultsTable;
    table->removeFromSuperview();
    updateNoResultsMessage();
    if (Ref<SysSearchDisplayDelegate> d = delegate())
        d->searchDisplayControllerDidHideSearchResultsTableView(me(), table);
}

void SysSearchDisplayController::showDimming(bool animated) {
    if (!_dimmingView) {
        // A control and not a plain view, so that a tap on it can be sent as an action and end the
        // search.
        _dimmingView = make<SysControl>();
        _dimmingView->setBackgroundColor(SysColor::colorWithWhiteAlpha(0, dimmingAlpha));
        _dimmingView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        _dimmingView->addTargetActionForControlEvents(self<SysResponder>(), dimmingTapped,
                                                      SysControlEventTouchUpInside);
    }
    // Already fully shown. A view that is still fading out also has a superview, but its alpha is
    // not 1, so it goes on and is faded in again without a second insertion.
    if (_dimmingView->superview() && _dimmingView->alpha() == 1)
        return;
    Placement where = placement();
    if (!where.container)
        return;
    if (!_dimmingView->superview()) {
        insert(_dimmingView, where);
        _dimmingView->setAlpha(0);
    }
    // Holds the view and not the controller, so the fade does not depend on the controller's
    // lifetime.
    auto fade = [view = _dimmingView] {
        view->setAlpha(1);
    };
    if (animated)
        SysView::animateWithDurationAnimationsCompletion(fadeSeconds, fade);
    else
        fade();
}

void SysSearchDisplayController::hideDimming(bool animated) {
    // An alpha of 0 with a superview means that a fade-out is already running, and its completion
    // will remove the view.
    if (!_dimmingView || !_dimmingView->superview() || _dimmingView->alpha() == 0)
        return;
    Ref<SysControl> view = _dimmingView;
    // If showDimming has set the alpha back to 1 in the meantime, the late end of the fade-out
    // must leave the view in place.
    auto gone = [view](bool) {
        if (view->alpha() == 0)
            view->removeFromSuperview();
    };
    if (animated && view->window()) {
        SysView::animateWithDurationAnimationsCompletion(
            fadeSeconds, [view] { view->setAlpha(0); }, gone);
    } else {
        view->setAlpha(0);
        gone(true);
    }
}

// Placement

SysSearchDisplayController::Placement SysSearchDisplayController::placement() const {
    // Without a contents controller or its view the result has no container, which callers take as
    // nowhere to show anything.
    Placement where;
    Ref<SysViewController> contents = searchContentsController();
    if (!contents)
        return where;
    where.container = contents->view();
    if (!where.container)
        return where;
    const SysView* container = where.container.get();
    // Climbs from the bar to the direct child of the contents view that contains it. For a bar in
    // the header of a table that lies in the contents view, the holder is that table. A bar
    // outside the contents leaves it null.
    for (Ref<SysView> view = _searchBar; view; view = view->superview())
        if (view->superview().get() == container) {
            where.holder = view;
            break;
        }
    DwRect area = where.holder ? where.holder->frame() : where.container->bounds();
    double top = area.minY();
    // The overlay starts at the bar's lower edge, kept within the area. In a table from 0 to 460
    // with the bar's bottom at 44, it starts at 44 and is 416 high. Scrolled so that the bar's
    // bottom is at -56, it starts at 0 and covers all 460.
    if (_searchBar && (where.holder || _searchBar.get() == container))
        top = std::clamp(_searchBar->convertRectToView(_searchBar->bounds(), where.container).maxY(), area.minY(),
                         area.maxY());
    where.frame = {area.minX(), top, area.width(), area.maxY() - top};
    return where;
}

void SysSearchDisplayController::insert(const Ref<SysView>& view, const Placement& where) {
    // Placed just above the holder, so siblings that already lie in front of the holder stay in
    // front of the overlay as well.
    if (where.holder)
        where.container->insertSubviewAboveSubview(view, where.holder);
    else
        where.container->addSubview(view);
    view->setFrame(where.frame);
}

// The no-results message

void SysSearchDisplayController::updateNoResultsMessage() {
    if (!_resultsTable)
        return;
    auto* results = dynamic_cast<SysSearchResultsTableView*>(_resultsTable.get());
    // The rows are counted only if the message could appear at all: results on screen, a text to
    // show, and a table that does not present its own message.
    bool show = _automaticallyShowsNoResultsMessage && _showingResults && !_noResultsMessage.empty() &&
                !(results && results->showsNoResultsMessageItself());
    if (show) {
        std::size_t rows = 0;
        // Stops at the first section that has rows, as one row is enough to rule the message out.
        for (std::size_t s = 0, n = _resultsTable->numberOfSections(); s < n && rows == 0; ++s)
            rows += _resultsTable->numberOfRowsInSection(s);
        show = rows == 0;
    }
    if (!show) {
        // The label is only taken out, and is used again the next time.
        if (_noResultsLabel)
            _noResultsLabel->removeFromSuperview();
        return;
    }
    if (!_noResultsLabel) {
        _noResultsLabel = make<SysLabel>();
        _noResultsLabel->setFont(SysFont::boldSystemFontOfSize(20));
        _noResultsLabel->setTextAlignment(SysTextAlignment::center);
        _noResultsLabel->setBackgroundColor(SysColor::clearColor());
        _noResultsLabel->setOpaque(false);
        _noResultsLabel->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    }
    // Set on each pass, so a message or colour changed while the label was away is picked up.
    _noResultsLabel->setText(_noResultsMessage);
    _noResultsLabel->setTextColor(_noResultsMessageColor);
    DwRect b = _resultsTable->bounds();
    double height = std::ceil(_noResultsLabel->font()->lineHeight()) + 4;
    // One and a half rows down, so with rows 44 high the label starts 66 below the top of the
    // table's bounds.
    _noResultsLabel->setFrame({b.minX(), b.minY() + std::round(_resultsTable->rowHeight() * 1.5), b.width(), height});
    if (_noResultsLabel->superview() != _resultsTable)
        _resultsTable->addSubview(_noResultsLabel);
}

// What the bar reports

void SysSearchDisplayController::searchBarTextDidBeginEditing(const Ref<SysSearchBar>&) {
    // Does nothing when editing starts again during an active search.
    setActiveAnimated(true, true);
}

void SysSearchDisplayController::searchBarTextDidChange(const Ref<SysSearchBar>&, const std::string&) {
    // Asks for a reload because the rows depend on the text. The bar tells its own delegate first,
    // so that one can filter its data before the table reads it.
    update(true, true);
}

void SysSearchDisplayController::searchBarCancelButtonClicked(const Ref<SysSearchBar>&) {
    setActiveAnimated(false, true);
}

} // namespace ludora
