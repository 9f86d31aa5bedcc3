#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

#include <optional>

namespace ludora {

class SysColor;
class SysFont;

/// How a bar or a control draws a title. A part left empty keeps what the view would draw anyway.
struct SysTextAttributes {
    Ref<SysFont> font;
    Ref<SysColor> textColor;
    Ref<SysColor> textShadowColor;
    std::optional<DwSize> textShadowOffset;

    bool empty() const { return !font && !textColor && !textShadowColor && !textShadowOffset; }
    /// These attributes with the parts that `over` sets taking their place.
    SysTextAttributes overlaidWith(const SysTextAttributes& over) const {
        SysTextAttributes merged = *this;
        if (over.font)
            merged.font = over.font;
        if (over.textColor)
            merged.textColor = over.textColor;
        if (over.textShadowColor)
            merged.textShadowColor = over.textShadowColor;
        if (over.textShadowOffset)
            merged.textShadowOffset = over.textShadowOffset;
        return merged;
    }
};

} // namespace ludora
