#pragma once

#include "ludora/host/ui/SysNavigationButton.h"

namespace ludora {

/// A cancel button for a themed search bar, a little larger than the bar's own button.
class LDSearchBarCancelButton : public SysNavigationButton {
public:
    explicit LDSearchBarCancelButton(std::string title)
        : SysNavigationButton(Kind::bordered, std::move(title)) {}

    /// The host's size, 20 wider and 1 higher.
    DwSize sizeThatFits(DwSize size) const override;
};

} // namespace ludora
