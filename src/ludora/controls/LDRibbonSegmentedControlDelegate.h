#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDRibbonSegmentedControl;

/// Told of every tap on a ribbon segmented control, also on the segment already selected.
class LDRibbonSegmentedControlDelegate {
public:
    virtual ~LDRibbonSegmentedControlDelegate() = default;
    virtual void ribbonSegmentedControlChanged(const Ref<LDRibbonSegmentedControl>& control) = 0;
};

} // namespace ludora
