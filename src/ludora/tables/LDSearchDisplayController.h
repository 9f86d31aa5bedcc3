#pragma once

#include "ludora/host/ui/SysSearchDisplayController.h"

namespace ludora {

/// The search display controller of a table-header search. On the tablet it keeps the table
/// controller's current choice marked in the results while the player types.
class LDSearchDisplayController : public SysSearchDisplayController {
public:
    using SysSearchDisplayController::SysSearchDisplayController;

    void searchBarTextDidChange(const Ref<SysSearchBar>& searchBar, const std::string& text) override;
};

} // namespace ludora
