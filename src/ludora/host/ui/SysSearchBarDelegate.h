#pragma once

#include "ludora/host/base/SysObject.h"

#include <string>

namespace ludora {

class SysSearchBar;

/// Hears a search bar; every operation is optional. Only what the user does is reported: text set
/// by code calls none of these.
class SysSearchBarDelegate {
public:
    virtual ~SysSearchBarDelegate() = default;

    /// The field became the first responder.
    virtual void searchBarTextDidBeginEditing(const Ref<SysSearchBar>&) {}
    /// The field stopped being the first responder.
    virtual void searchBarTextDidEndEditing(const Ref<SysSearchBar>&) {}
    /// After each change that the user made, with the new text (empty once cleared).
    virtual void searchBarTextDidChange(const Ref<SysSearchBar>&, const std::string& /*text*/) {}
    /// Return was pressed in the field.
    virtual void searchBarSearchButtonClicked(const Ref<SysSearchBar>&) {}
    /// The cancel button was tapped. The bar leaves its text and the keyboard as they are.
    virtual void searchBarCancelButtonClicked(const Ref<SysSearchBar>&) {}
};

} // namespace ludora
