#pragma once

#include "ludora/host/draw/DwColor.h"

#include <vector>

namespace ludora {

/// Colours at locations from 0 to 1, a value.
struct DwGradient {
    struct Stop {
        double location;
        DwColor color;
    };
    std::vector<Stop> stops;

    /// Evenly spaced colours.
    static DwGradient withColors(const std::vector<DwColor>& colors);
};

} // namespace ludora
