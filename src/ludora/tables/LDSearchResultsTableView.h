#pragma once

#include "ludora/host/ui/SysSearchDisplayController.h"
#include "ludora/tables/LDTableView.h"

namespace ludora {

/// The results table of a table-header search: it shows the search's no-results message in its own
/// status area, below a header frame as high as the search bar.
class LDSearchResultsTableView : public LDTableView, public SysSearchResultsTableView {
public:
    explicit LDSearchResultsTableView(const DwRect& frame = {}, SysTableViewStyle style = SysTableViewStyle::plain);
    void didConstruct() override;

    /// Always the bar's strip at the top, whether a header view exists or not.
    DwRect tableHeaderFrame() const override;
    void _numberOfRowsDidChange() override;
    /// Shows the controller's no-results message while there are no rows to show (or, when the
    /// controller leaves it to the tables, while a status shows), and clears it otherwise.
    void _updateNoSearchResultsMessageVisibility();

    Ref<SysSearchDisplayController> controller() const { return _controller.lock(); }
    void setController(const Ref<SysSearchDisplayController>& controller) override { _controller = controller; }
    bool showsNoResultsMessageItself() const override { return statusView() != nullptr; }

private:
    bool hasNoRows();

    WeakRef<SysSearchDisplayController> _controller;
};

} // namespace ludora
