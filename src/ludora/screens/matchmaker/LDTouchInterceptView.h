#pragma once

#include "ludora/host/ui/SysView.h"

namespace ludora {

class LDFriendPickerCellContents;

/// A clear view over the whole window while a row asks to confirm an uninvite: a touch on the row's
/// button (or near it) goes to the button, any other touch ends the confirmation.
class LDTouchInterceptView : public SysView {
public:
    using SysView::SysView;

    /// The row whose confirmation this serves; not owned.
    Ref<LDFriendPickerCellContents> cellContents() const { return _cellContents.lock(); }
    void setCellContents(const Ref<LDFriendPickerCellContents>& contents) { _cellContents = contents; }

    Ref<SysView> hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) override;
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;

private:
    WeakRef<LDFriendPickerCellContents> _cellContents;
};

} // namespace ludora
