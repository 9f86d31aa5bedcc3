#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstdint>

namespace ludora {

class SysView;
class SysViewController;

/// Which shadows a screen shows.
enum class LDShadowStyle : std::int32_t {
    /// The bar shadow at the top and, on a tablet, the tab bar's at the bottom.
    standard = 0,
    /// None: the screen sits in a form sheet or draws its own frame.
    none = 1,
    /// The form sheet's shadow at the top, nothing at the bottom.
    formSheet = 3,
};

// The shadows of any host controller, kept beside it for as long as it lives. A style other than these
// shows the bar shadow at the top and nothing at the bottom. Main thread only.

LDShadowStyle _ldShadowStyle(const Ref<SysViewController>& controller);
/// Takes effect at the next `_ldAdjustShadows`.
void set_ldShadowStyle(const Ref<SysViewController>& controller, LDShadowStyle style);
Ref<SysView> _ldTopShadowView(const Ref<SysViewController>& controller);
void set_ldTopShadowView(const Ref<SysViewController>& controller, Ref<SysView> view);
Ref<SysView> _ldBottomShadowView(const Ref<SysViewController>& controller);
void set_ldBottomShadowView(const Ref<SysViewController>& controller, Ref<SysView> view);

/// Makes, places or removes the shadow views for the style; loads the controller's view.
void _ldAdjustShadows(const Ref<SysViewController>& controller);

} // namespace ludora
