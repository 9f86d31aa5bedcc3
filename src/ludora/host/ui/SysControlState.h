#pragma once

namespace ludora {

/// The states of a control, combined as bits; 0 is the normal state.
enum SysControlState : unsigned {
    SysControlStateNormal = 0,
    SysControlStateHighlighted = 1,
    SysControlStateDisabled = 2,
    SysControlStateSelected = 4,
};

/// The heights of bars: the default bar, and the lower landscape bar of a handset.
enum class SysBarMetrics { defaultMetrics = 0, landscapePhone = 1 };

} // namespace ludora
