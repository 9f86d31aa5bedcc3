/*
 * Declares a table screen whose owner supplies the recipients and hears which one was picked. The
 * owner fills the list with setSearchResultItems and sets itself as delegate; the table then pulls
 * rows from the list, and a valid selection goes back through the delegate.
 */
#pragma once

#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysTableViewDelegate.h"
#include "ludora/host/ui/SysViewController.h"

#include <vector>

namespace ludora {

class LDComposeRecipient;
class LDComposeSuggestedContactsController;
class SysTableView;

/// Told which suggestion the user chose.
class LDComposeSuggestedContactsControllerDelegate {
public:
    virtual ~LDComposeSuggestedContactsControllerDelegate() = default;
    virtual void searchResultsControllerDidSelectRecipient(const Ref<LDComposeSuggestedContactsController>& controller,
                                                           const Ref<LDComposeRecipient>& recipient) = 0;
};

/// The list of contacts that match what is typed into the To field, one row a suggestion.
class LDComposeSuggestedContactsController : public SysViewController,
                                             public SysTableViewDataSource,
                                             public SysTableViewDelegate {
public:
    void viewWillAppear(bool animated) override;
    void loadView() override;
    Ref<SysTableView> searchResultsTable();

    const std::vector<Ref<LDComposeRecipient>>& searchResultItems() const { return _searchResultItems; }
    // Replaces the whole list and touches no view, so it can be called before the view is loaded;
    // the table reads the new rows when it next asks its data source.
    void setSearchResultItems(std::vector<Ref<LDComposeRecipient>> items) { _searchResultItems = std::move(items); }
    // Null when no delegate was set or it has gone, so the result is tested before use.
    Ref<LDComposeSuggestedContactsControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<LDComposeSuggestedContactsControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }

    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& tableView, const SysIndexPath& indexPath) override;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& tableView, std::size_t section) override;
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                         const SysIndexPath& indexPath) override;

private:
    std::vector<Ref<LDComposeRecipient>> _searchResultItems;
    // Weak, so that an owner holding this controller is not kept alive by it in turn.
    WeakRef<LDComposeSuggestedContactsControllerDelegate> _delegate;
};

} // namespace ludora
