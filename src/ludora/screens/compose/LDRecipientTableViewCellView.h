#pragma once

#include "ludora/host/ui/SysView.h"

namespace ludora {

class LDRecipientTableViewCell;

/// Draws one suggestion row of its cell: the name in bold above, then the entry's label and the
/// address; the name line is left out when the name is the address.
class LDRecipientTableViewCellView : public SysView {
public:
    LDRecipientTableViewCellView(const DwRect& frame, WeakRef<LDRecipientTableViewCell> cell);

    void drawRect(const DwRect& rect) override;

private:
    WeakRef<LDRecipientTableViewCell> _cell;
};

} // namespace ludora
