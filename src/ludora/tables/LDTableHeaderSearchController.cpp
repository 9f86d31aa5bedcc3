/*
 * Puts a search bar into a table's header and narrows the table's sections and rows to the typed
 * text. setTableViewTableController wires the bar, the search display and the table; after that
 * the work arrives through delegate calls. Text changes meet in searchBarTextDidChange, which the
 * cancel button and a change of searched sections also use, so the filter is applied in one place.
 * The results table and the table below it ask the same controller for data, so both depend on the
 * same filter state. The editing calls add and remove the touch overlay, and the show and hide
 * calls pass the top shadow between the two tables.
 */
#include "ludora/tables/LDTableHeaderSearchController.h"

#include "ludora/controls/LDInsetCaptiveView.h"
#include "ludora/controls/LDSearchBar.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDSearchDisplayController.h"
#include "ludora/tables/LDSearchResultsTableView.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewControllerV2.h"

namespace ludora {

Ref<LDTableHeaderSearchController>
LDTableHeaderSearchController::searchControllerForTableView(const Ref<LDTableView>& table,
                                                            const Ref<LDTableViewControllerV2>& controller) {
    auto search = make<LDTableHeaderSearchController>();
    search->setTableViewTableController(table, controller);
    return search;
}

// Each word must occur in at least one of the three names, and several words may match the same
// one: "red ki" finds the alias "RedKite". The words are split once and kept in the returned
// function, so it does not depend on the text argument afterwards.
LDSearchableSectionDataSource::Predicate
LDTableHeaderSearchController::playerNamePredicateForSearchText(const std::string& text) {
    return [words = SysStringWords(text)](const Ref<SysObject>& object) {
        auto player = std::dynamic_pointer_cast<LDPlayer>(object);
        // Without words every object passes, so an empty search hides nothing; with words, an
        // object that is not a player does not match.
        if (!player)
            return words.empty();
        const std::optional<std::string> names[] = {player->alias(), player->firstName(), player->lastName()};
        for (const auto& word : words) {
            bool found = false;
            for (const auto& name : names)
                if (name && SysStringContainsIgnoringCaseAndDiacritics(*name, word))
                    found = true;
            if (!found)
                return false;
        }
        return true;
    };
}

void LDTableHeaderSearchController::didConstruct() {
    SysResponder::didConstruct();
    // This is the action that searchBarTextDidBeginEditing gives to the touch overlay; a touch
    // there ends up in didTouchOverlayView.
    handleAction(didTouchOverlayViewAction, std::function<void()>([this] { didTouchOverlayView(); }));
}

// The same table returns before the controller is looked at, so a second call with only another
// controller changes nothing. When a null table replaces an earlier one, the bar and the display
// are still built, but no header is installed.
void LDTableHeaderSearchController::setTableViewTableController(const Ref<LDTableView>& table,
                                                                const Ref<LDTableViewControllerV2>& controller) {
    if (table == _tableView)
        return;
    _tableView = table;
    _tableController = controller;

    auto bar = LDSearchBar::searchBarWithTheme(LDUITheme::sharedTheme());
    bar->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    bar->setAutocorrectionType(SysTextAutocorrectionType::no);
    bar->setDelegate(self<LDTableHeaderSearchController>());
    bar->setAutoDisablesCancelButton(false);
    bar->sizeToFit();
    _searchBar = bar;

    auto display = make<LDSearchDisplayController>(bar, controller, SysTableViewStyle::grouped);
    if (SysScreen::isPad())
        display->setHidesNavigationBar(false);
    display->setDelegate(self<LDTableHeaderSearchController>());
    // The results table is served by the same controller as the main table, so filtering that
    // controller's sections also fills the results.
    display->setSearchResultsDelegate(controller);
    display->setSearchResultsDataSource(controller);
    display->setDimsBackgroundOnEmptyText(false);
    bar->setShowsSeparator(false);
    display->setNoResultsMessageColor(LDUITheme::sharedTheme()->color(LDThemeColor::labelColor));
    _searchController = display;

    if (!table)
        return;
    // Has to come after _searchBar is set, since headerViewForBar uses that field and not a
    // parameter.
    table->setTableHeaderView(headerViewForBar(table, controller));
    table->setTableHeaderAutohides(true);
    table->setTableHeaderHidingHeight(searchBarHeight);
    // Scrolls down by the height of the bar, so the table opens with its first section at the top
    // and the bar just above it: a bar 44 high gives the offset 44.
    table->setContentOffset({0, bar->bounds().size.height});
    if (controller)
        controller->setShouldDelayTableReloadForDeselectAnimation(true);
}

// Also styles the surroundings on the tablet: the tiled background outside a form sheet, the form
// sheet shadow inside one. On the phone, or without a controller, the bare bar is the header.
Ref<SysView> LDTableHeaderSearchController::headerViewForBar(const Ref<LDTableView>& table,
                                                             const Ref<LDTableViewControllerV2>& controller) {
    if (!SysScreen::isPad() || !controller)
        return _searchBar;
    if (!controller->isInFormSheet()) {
        table->setBackgroundStyle(LDTableBackgroundStyle::darkTiled);
        return _searchBar;
    }
    // In a form sheet the bar keeps clear of the sheet's frame at the sides.
    set_ldShadowStyle(controller, LDShadowStyle::formSheet);
    auto captive = make<LDInsetCaptiveView>(DwRect{0, 0, table->bounds().size.width, searchBarHeight});
    DwEdgeInsets sheet;
    // Without a navigation controller the insets keep their default values.
    if (auto navigation = controller->navigationController())
        sheet = _ldFormSheetContentInsets(navigation);
    captive->setContentInsets({0, sheet.left, 0, sheet.right});
    captive->setCaptiveSubview(_searchBar);
    return captive;
}

// With text in the bar the new sections are filtered at once; otherwise they are only stored until
// the next text change.
void LDTableHeaderSearchController::setSearchTableSections(std::vector<Ref<LDTableSection>> sections) {
    _searchTableSections = std::move(sections);
    if (isSearchActive())
        searchBarTextDidChange(_searchBar, _searchBar->text());
}

// Goes by the text and not by the focus: a search stays active after the keyboard has gone, and an
// empty bar being edited is not active.
bool LDTableHeaderSearchController::isSearchActive() const {
    return _searchBar && !_searchBar->text().empty();
}

void LDTableHeaderSearchController::searchBarTextDidChange(const Ref<SysSearchBar>& searchBar,
                                                           const std::string& text) {
    // Holds a reference to this object through the calls below, which run code of other objects
    // that might let go of it.
    auto keep = self<LDTableHeaderSearchController>();
    auto controller = tableController();
    if (controller) {
        auto sections = std::dynamic_pointer_cast<LDSectionArrayDataSource>(controller->sectionDataSource());
        if (sections && sections->answersVisibleSections()) {
            // None and an empty set differ: none shows all sections, while text without any
            // searched sections sets an empty set, which hides them all.
            if (text.empty())
                sections->setVisibleSections(std::nullopt);
            else
                sections->setVisibleSections(
                    LDSectionArrayDataSource::SectionSet(_searchTableSections.begin(), _searchTableSections.end()));
        }
    }
    // The loop runs over a copy, so it stays valid if filtering leads back to
    // setSearchTableSections, which replaces the vector. Empty text is passed on too, so that the
    // sections can drop their filter.
    const auto searched = _searchTableSections;
    for (const auto& section : searched)
        if (section)
            section->filterWithSearchText(text);
    // The table under the results asks the same data source, whose sections and rows have just
    // changed; left as it was, its next layout would ask for rows that are gone.
    if (_tableView)
        _tableView->reloadData();
    // Told last, when the sections are filtered and the table has been reloaded, so the controller
    // sees the new state.
    if (auto delegate = std::dynamic_pointer_cast<SysSearchBarDelegate>(controller))
        delegate->searchBarTextDidChange(searchBar, text);
}

// Gives up only the focus; the text and the filter stay.
void LDTableHeaderSearchController::searchBarSearchButtonClicked(const Ref<SysSearchBar>& searchBar) {
    if (searchBar)
        searchBar->resignFirstResponder();
}

void LDTableHeaderSearchController::searchBarCancelButtonClicked(const Ref<SysSearchBar>& searchBar) {
    if (!searchBar)
        return;
    // The text is emptied before the focus goes, because searchBarTextDidEndEditing reads it to
    // decide whether to close the search display. The explicit call at the end then lifts the
    // filter.
    searchBar->setText("");
    if (searchBar->isFirstResponder())
        searchBar->resignFirstResponder();
    searchBarTextDidChange(searchBar, "");
}

void LDTableHeaderSearchController::cancelSearchAndDismiss() {
    auto keep = self<LDTableHeaderSearchController>();
    if (_searchController)
        _searchController->setActiveAnimated(false, true);
    searchBarCancelButtonClicked(_searchBar);
}

// The row and header measures and the background are copied at each start of editing, so the
// results follow changes made to the main table since the last search.
void LDTableHeaderSearchController::searchBarTextDidBeginEditing(const Ref<SysSearchBar>& searchBar) {
    if (_searchController && _tableView) {
        const Ref<SysTableView>& results = _searchController->searchResultsTableView();
        results->setRowHeight(_tableView->rowHeight());
        results->setSectionHeaderHeight(_tableView->sectionHeaderHeight());
        results->setSectionFooterHeight(_tableView->sectionFooterHeight());
        if (auto ldResults = std::dynamic_pointer_cast<LDTableView>(results))
            ldResults->setBackgroundStyle(_tableView->backgroundStyle());
    }
    if (searchBar)
        searchBar->setShowsCancelButtonAnimated(true, true);
    if (auto controller = tableController())
        controller->addTouchCaptureOverlayViewWithTargetAction(self<SysResponder>(), didTouchOverlayViewAction);
}

void LDTableHeaderSearchController::searchBarTextDidEndEditing(const Ref<SysSearchBar>& searchBar) {
    auto keep = self<LDTableHeaderSearchController>();
    // Ending with an empty bar closes the search display; with text left in it the results stay
    // up.
    if (searchBar && searchBar->text().empty() && _searchController)
        _searchController->setActiveAnimated(false, true);
    if (SysScreen::isPad() && searchBar)
        searchBar->resignFirstResponder();
    // Pairs with the overlay added when editing began; left in place it would go on catching
    // touches meant for the table.
    if (auto controller = tableController())
        controller->removeTouchCaptureOverlayView();
}

void LDTableHeaderSearchController::searchDisplayControllerDidShowSearchResultsTableView(
    const Ref<SysSearchDisplayController>&, const Ref<SysTableView>& tableView) {
    moveTopShadow(tableView, true);
}

void LDTableHeaderSearchController::searchDisplayControllerDidHideSearchResultsTableView(
    const Ref<SysSearchDisplayController>&, const Ref<SysTableView>& tableView) {
    moveTopShadow(tableView, false);
}

// There is one top shadow per controller, so one table is given it and the other is given null.
// _ldAdjustShadows runs first so that the shadow exists by then; with the style none there is no
// shadow and both tables get null.
void LDTableHeaderSearchController::moveTopShadow(const Ref<SysTableView>& resultsTable, bool toResults) {
    auto controller = tableController();
    if (!controller)
        return;
    _ldAdjustShadows(controller);
    if (_tableView)
        _tableView->setTopShadowView(toResults ? nullptr : _ldTopShadowView(controller));
    if (auto results = std::dynamic_pointer_cast<LDTableView>(resultsTable))
        results->setTopShadowView(toResults ? _ldTopShadowView(controller) : nullptr);
}

// Answers a function, not a table: nothing is made until the caller runs it with a frame and a
// style, and each run makes a new table.
SysSearchResultsTableViewFactory LDTableHeaderSearchController::_resultsTableViewClass() {
    return [](const DwRect& frame, SysTableViewStyle style) -> Ref<SysTableView> {
        return make<LDSearchResultsTableView>(frame, style);
    };
}

} // namespace ludora
