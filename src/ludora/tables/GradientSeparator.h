#pragma once

#include "ludora/host/ui/SysView.h"

namespace ludora {

/// A faint white hairline, solid for three quarters of its width and fading out over the last quarter.
class GradientSeparator : public SysView {
public:
    GradientSeparator();
    void didConstruct() override;

    void drawRect(const DwRect& rect) override;
};

} // namespace ludora
