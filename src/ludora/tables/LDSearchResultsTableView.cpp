/*
 * Decides, each time the row count changes, whether the table's status view carries the no-results
 * text, and shifts that text by the bottom content inset.
 */
#include "ludora/tables/LDSearchResultsTableView.h"

#include "ludora/tables/LDBackgroundView.h"

namespace ludora {

LDSearchResultsTableView::LDSearchResultsTableView(const DwRect& frame, SysTableViewStyle style)
    : LDTableView(frame, style) {}

void LDSearchResultsTableView::didConstruct() {
    LDTableView::didConstruct();
    setBecomeFirstResponderOnTouch(false);
    setShouldPlaceShadowBelowTableHeader(true);
}

DwRect LDSearchResultsTableView::tableHeaderFrame() const {
    return {0, 0, bounds().size.width, 44.0};
}

void LDSearchResultsTableView::_numberOfRowsDidChange() {
    LDTableView::_numberOfRowsDidChange();
    _updateNoSearchResultsMessageVisibility();
}

// A table with no sections counts as having no rows.
bool LDSearchResultsTableView::hasNoRows() {
    std::size_t sections = numberOfSections();
    for (std::size_t section = 0; section < sections; ++section)
        if (numberOfRowsInSection(section) > 0)
            return false;
    return true;
}

void LDSearchResultsTableView::_updateNoSearchResultsMessageVisibility() {
    Ref<LDBackgroundView> status = statusView();
    if (!status)
        return;
    std::string current = status->status();
    // Unless the controller shows the message automatically, a status text already present is what
    // keeps the message up, and an empty status stays empty.
    bool show = !current.empty();
    Ref<SysSearchDisplayController> searchController = controller();
    if (searchController && searchController->automaticallyShowsNoResultsMessage())
        show = hasNoRows();
    if (show) {
        double bottom = contentInset().bottom;
        // The shift is stored before the background is updated, and only when the inset differs,
        // so repeated row changes skip that work.
        if (statusOffsetShift().height != bottom) {
            setStatusOffsetShift({0, bottom});
            updateBackground();
        }
        status->setStatus(searchController ? searchController->noResultsMessage() : std::string());
    } else {
        status->setStatus("");
    }
}

} // namespace ludora
