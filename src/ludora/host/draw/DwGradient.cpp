/*
 * Spreads colours evenly from 0 to 1: three land at 0, 0.5 and 1, one at 0.
 */
#include "ludora/host/draw/DwGradient.h"

namespace ludora {

DwGradient DwGradient::withColors(const std::vector<DwColor>& colors) {
    DwGradient gradient;
    for (std::size_t i = 0; i < colors.size(); ++i)
        gradient.stops.push_back({colors.size() > 1 ? double(i) / double(colors.size() - 1) : 0.0, colors[i]});
    return gradient;
}

} // namespace ludora
