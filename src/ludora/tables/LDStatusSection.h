#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/tables/LDTableSection.h"

#include <string>

namespace ludora {

class LDBackgroundView;

/// A section without rows whose tall header is a status view: the loading spinner, a status line and an
/// info text. What is set here reaches the status view last made for the header.
class LDStatusSection : public SysObject, public LDTableSection {
public:
    bool isLoading() const override { return _loading; }
    /// Yes shows the loading look at once.
    void setLoading(bool loading) override;
    const std::string& status() const { return _status; }
    void setStatus(std::string status);
    const std::string& info() const { return _info; }
    void setInfo(std::string info);
    /// Shown as the info text in place of `info` while set.
    const Ref<SysError>& error() const { return _error; }
    void setError(Ref<SysError> error);
    double statusHeight() const { return _statusHeight; }
    void setStatusHeight(double height) { _statusHeight = height; }
    /// The status view last made for the header.
    const Ref<LDBackgroundView>& currentStatusView() const { return _currentStatusView; }
    void setCurrentStatusView(Ref<LDBackgroundView> view) { _currentStatusView = std::move(view); }

    /// A new status view showing what is set now.
    Ref<LDBackgroundView> makeStatusView() const;

    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 0; }
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) override { return 1; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return "LDStatusSection"; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 0; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return _statusHeight; }
    double sectionFooterHeightInTableView(const Ref<LDTableView>&) override { return 0; }
    /// A new status view each time.
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    /// Clears the cell's background and keeps the contents.
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;

private:
    bool _loading = false;
    std::string _status, _info;
    Ref<SysError> _error;
    double _statusHeight = 154.0;
    Ref<LDBackgroundView> _currentStatusView;
};

} // namespace ludora
