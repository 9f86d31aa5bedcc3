/*
 * Holds loading state, texts and an error, and shows them in a status view that serves as the
 * section's header. The fields are the lasting state: each header request builds a new view from
 * them, and the setters also update the view last built, if there is one.
 */
#include "ludora/tables/LDStatusSection.h"

#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

Ref<LDBackgroundView> LDStatusSection::makeStatusView() const {
    auto view = make<LDBackgroundView>(DwRect{});
    view->setContentInsets({-4.0, 0, 0, 0});
    view->setStatus(_status);
    // The error wins over the info text when a view is built; _info stays stored beside it.
    if (_error)
        view->setInfoWithError(_error);
    else
        view->setInfo(_info);
    view->setLoading(_loading);
    return view;
}

// Remembering the new view redirects the setters to it; a header view handed out earlier gets no
// more updates from them.
Ref<SysView> LDStatusSection::sectionHeaderViewInTableView(const Ref<LDTableView>&) {
    _currentStatusView = makeStatusView();
    return _currentStatusView;
}

Ref<SysView> LDStatusSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&,
                                                                         const Ref<SysView>& contents,
                                                                         const Ref<LDTableViewCell>& cell,
                                                                         const SysIndexPath&) {
    if (cell)
        cell->setBackgroundStyle(LDCellBackgroundStyle::empty);
    return contents;
}

// The state is stored before the check, so a call made before a header exists still shows in the
// first one built.
void LDStatusSection::setLoading(bool loading) {
    _loading = loading;
    if (!_currentStatusView)
        return;
    if (loading)
        _currentStatusView->setLoadingWithNoDelay();
    else
        _currentStatusView->setLoading(false);
}

void LDStatusSection::setStatus(std::string status) {
    _status = std::move(status);
    if (_currentStatusView)
        _currentStatusView->setStatus(_status);
}

void LDStatusSection::setInfo(std::string info) {
    _info = std::move(info);
    if (_currentStatusView)
        _currentStatusView->setInfo(_info);
}

void LDStatusSection::setError(Ref<SysError> error) {
    _error = std::move(error);
    if (_currentStatusView)
        _currentStatusView->setInfoWithError(_error);
}

} // namespace ludora
