#include "ludora/screens/compose/LDAtomBackgroundView.h"

namespace ludora {

void LDAtomBackgroundView::setShowsDisclosure(bool shows) {
    _disclosure = shows;
    setNeedsDisplay();
}

} // namespace ludora
