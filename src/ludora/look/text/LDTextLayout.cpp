/*
 * Replaces frame sizes that stand for no limit with finite ones, leaving the origin alone.
 */
#include "ludora/look/text/LDTextLayout.h"

#include <limits>

namespace ludora {

DwRect LDClampedTextFrame(const DwRect& frame) {
    DwRect clamped = frame;
    // Written as a negation so that NaN is replaced too.
    if (!(clamped.size.width > 0))
        clamped.size.width = double(std::numeric_limits<float>::max());
    if (!(clamped.size.height > 0) || clamped.size.height > DwUnlimitedHeight)
        clamped.size.height = DwUnlimitedHeight;
    return clamped;
}

} // namespace ludora
