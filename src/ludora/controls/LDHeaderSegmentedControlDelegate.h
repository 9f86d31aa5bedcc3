#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDHeaderSegmentedControl;

/// Told when a tap changes a header segmented control's selection.
class LDHeaderSegmentedControlDelegate {
public:
    virtual ~LDHeaderSegmentedControlDelegate() = default;
    virtual void headerSegmentedControlChanged(const Ref<LDHeaderSegmentedControl>& control) = 0;
};

} // namespace ludora
