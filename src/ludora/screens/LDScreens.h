#pragma once

// The screens' side of the calls that run upward: the local player's sign-in questions and the
// library's own banners reach the screens only once these are registered.

namespace ludora {

/// Where the screens put themselves in place; a game that includes `<ludora/Ludora.h>` never calls it.
struct LDScreens {
    /// Registers the sign-in alerts and the notification banners. Makes no view and may be called
    /// before anything else of the library; `<ludora/Ludora.h>` calls it for every game that includes it.
    static void install();
};

} // namespace ludora
