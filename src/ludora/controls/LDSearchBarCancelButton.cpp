#include "ludora/controls/LDSearchBarCancelButton.h"

namespace ludora {

DwSize LDSearchBarCancelButton::sizeThatFits(DwSize size) const {
    DwSize fit = SysNavigationButton::sizeThatFits(size);
    return {fit.width + 20, fit.height + 1};
}

} // namespace ludora
