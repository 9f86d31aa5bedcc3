#pragma once

#include "ludora/host/base/SysIndexPath.h"
#include "ludora/host/base/SysObject.h"

#include <cstddef>

namespace ludora {

class SysTableView;
class SysTableViewCell;

/// Where a table's rows come from. The table asks for counts when it reloads and for a cell when
/// a row comes on screen; a cell comes best from `dequeueReusableCellWithIdentifier`.
class SysTableViewDataSource {
public:
    virtual ~SysTableViewDataSource() = default;

    /// One unless answered.
    virtual std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) { return 1; }
    virtual std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& tableView, std::size_t section) = 0;
    /// The cell to show at `indexPath`; a row without one stays empty.
    virtual Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                 const SysIndexPath& indexPath) = 0;
};

} // namespace ludora
