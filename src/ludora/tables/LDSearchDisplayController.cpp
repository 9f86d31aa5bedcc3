/*
 * After the base class has handled new search text, re-selects in the results table, without
 * animation or scrolling, the row that the table controller reports as its selection. Nothing is
 * selected off the tablet, or when the delegate or its table controller is of another kind.
 */
#include "ludora/tables/LDSearchDisplayController.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableViewControllerV2.h"

namespace ludora {

void LDSearchDisplayController::searchBarTextDidChange(const Ref<SysSearchBar>& searchBar, const std::string& text) {
    auto keep = self<LDSearchDisplayController>();
    SysSearchDisplayController::searchBarTextDidChange(searchBar, text);
    if (!SysScreen::isPad())
        return;
    auto search = std::dynamic_pointer_cast<LDTableHeaderSearchController>(delegate());
    auto selection = search ? std::dynamic_pointer_cast<LDSearchResultsSelection>(search->tableController()) : nullptr;
    if (!selection)
        return;
    searchResultsTableView()->selectRowAtIndexPathAnimatedScrollPosition(
        selection->indexPathForSelectionInSearchResults(), false, SysTableViewScrollPosition::none);
}

} // namespace ludora
