#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

namespace ludora {

class SysView;

/// Where the theme's chevron goes in `bounds`: its centre 14.5 points inside the right edge, centred
/// vertically, on whole points. For contents that draw their rows themselves.
DwRect _ldRectForDisclosureIndicatorInBounds(const Ref<const SysView>& view, const DwRect& bounds);
/// Draws the chevron into the current context, placed in the view's bounds.
void _ldDrawDisclosureIndicator(const Ref<const SysView>& view);

} // namespace ludora
