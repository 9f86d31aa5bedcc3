#pragma once

#include "ludora/host/base/SysIndexPath.h"
#include "ludora/host/ui/SysScrollViewDelegate.h"

#include <cstddef>
#include <optional>

namespace ludora {

class SysTableView;
class SysTableViewCell;
class SysView;

/// What a table asks and tells about its rows besides their contents; every call is optional.
/// A height that is not answered is the table's own default for it.
class SysTableViewDelegate : public SysScrollViewDelegate {
public:
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) {
        return std::nullopt;
    }
    /// A positive height without a view leaves a gap.
    virtual std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>&, std::size_t) {
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForFooterInSection(const Ref<SysTableView>&, std::size_t) {
        return std::nullopt;
    }
    /// Asked when the section's header comes on screen; the table sizes the view it gets.
    virtual Ref<SysView> tableViewViewForHeaderInSection(const Ref<SysTableView>&, std::size_t) { return nullptr; }
    virtual Ref<SysView> tableViewViewForFooterInSection(const Ref<SysTableView>&, std::size_t) { return nullptr; }

    /// The row that a tap selects: the tapped one, another, or none to refuse.
    virtual std::optional<SysIndexPath> tableViewWillSelectRowAtIndexPath(const Ref<SysTableView>&,
                                                                          const SysIndexPath& indexPath) {
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) {}
    /// Just before the cell shows, each time it comes on screen.
    virtual void tableViewWillDisplayCellForRowAtIndexPath(const Ref<SysTableView>&, const Ref<SysTableViewCell>&,
                                                           const SysIndexPath&) {}
    /// Around the editing of one row. The toolkit has no row editing of its own, so these come from
    /// the code that edits a row.
    virtual void tableViewWillBeginEditingRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) {}
    virtual void tableViewDidEndEditingRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) {}

    /// The side margin of a grouped table's sections; the table's own when not answered.
    virtual std::optional<double> marginForTableView(const Ref<SysTableView>&) { return std::nullopt; }
};

} // namespace ludora
