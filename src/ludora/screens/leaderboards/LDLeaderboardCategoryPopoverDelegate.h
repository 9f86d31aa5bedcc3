#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDLeaderboardCategory;
class SysTableView;

/// Told of the rows touched in a category list shown in a popover.
class LDLeaderboardCategoryPopoverDelegate {
public:
    virtual ~LDLeaderboardCategoryPopoverDelegate() = default;

    /// `category` is none for the overall row.
    virtual void tableViewPopoverLeaderboardCategoryTouched(const Ref<SysTableView>& tableView,
                                                            const Ref<LDLeaderboardCategory>& category) = 0;
};

} // namespace ludora
