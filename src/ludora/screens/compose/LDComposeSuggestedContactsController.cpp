/*
 * Shows a list of recipients in a plain table and reports the chosen one to a weakly held
 * delegate. The table made in loadView is the controller's whole view and uses the controller as
 * both data source and delegate, so row counts, cells and selections come back here. They work
 * from the same vector, in which the row number is the index and the section is ignored.
 */
#include "ludora/screens/compose/LDComposeSuggestedContactsController.h"

#include "ludora/host/ui/SysTableView.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDRecipientTableViewCell.h"

namespace ludora {

void LDComposeSuggestedContactsController::viewWillAppear(bool animated) {
    SysViewController::viewWillAppear(animated);
    Ref<SysTableView> table = searchResultsTable();
    if (!table)
        return;
    // A reappearing list starts afresh: the earlier choice is cleared without animation and the
    // table goes back to its top.
    if (auto selected = table->indexPathForSelectedRow())
        table->deselectRowAtIndexPathAnimated(*selected, false);
    table->setContentOffset({0, 0});
}

void LDComposeSuggestedContactsController::loadView() {
    auto table = make<SysTableView>(DwRect{}, SysTableViewStyle::plain);
    auto me = self<LDComposeSuggestedContactsController>();
    table->setDataSource(std::static_pointer_cast<SysTableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<SysTableViewDelegate>(me));
    table->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    table->setOpaque(false);
    table->setBackgroundColor(LDRecipientTableViewCell::listBackgroundColor());
    setView(table);
}

// Null when the view is not a table, so callers test the result.
Ref<SysTableView> LDComposeSuggestedContactsController::searchResultsTable() {
    return std::dynamic_pointer_cast<SysTableView>(view());
}

void LDComposeSuggestedContactsController::tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>&,
                                                                            const SysIndexPath& indexPath) {
    // With two items, row 2 is ignored here and nobody is told.
    if (indexPath.row() >= _searchResultItems.size())
        return;
    // This reference keeps the recipient alive even if the delegate replaces the list during the
    // call.
    Ref<LDComposeRecipient> recipient = _searchResultItems[indexPath.row()];
    if (auto delegate = this->delegate())
        delegate->searchResultsControllerDidSelectRecipient(self<LDComposeSuggestedContactsController>(), recipient);
}

std::size_t LDComposeSuggestedContactsController::tableViewNumberOfRowsInSection(const Ref<SysTableView>&,
                                                                                 std::size_t) {
    return _searchResultItems.size();
}

Ref<SysTableViewCell>
LDComposeSuggestedContactsController::tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                     const SysIndexPath& indexPath) {
    // A row past the end gives a null recipient; it is still set on a reused cell, so that the
    // cell does not go on showing its earlier contact.
    Ref<LDComposeRecipient> item =
        indexPath.row() < _searchResultItems.size() ? _searchResultItems[indexPath.row()] : nullptr;
    auto cell = std::dynamic_pointer_cast<LDRecipientTableViewCell>(
        tableView->dequeueReusableCellWithIdentifier(LDRecipientTableViewCell::identifier()));
    if (cell) {
        cell->setRecipient(item);
        return cell;
    }
    cell = LDRecipientTableViewCell::cellForRecipient(item);
    cell->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    return cell;
}

} // namespace ludora
