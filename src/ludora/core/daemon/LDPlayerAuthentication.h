#pragma once

// The one question that requests ask of the players module: is the local player
// signed in, or signing in? The players module registers its answer; until it
// does, nobody is signed in or signing in.

#include "ludora/host/base/SysObject.h"

namespace ludora {

/// Posted by the local player whenever its sign-in state changes.
inline constexpr const char* LDPlayerAuthenticationDidChangeNotificationName =
    "LDPlayerAuthenticationDidChangeNotificationName";

class LDPlayerAuthentication {
public:
    virtual ~LDPlayerAuthentication() = default;
    virtual bool isAuthenticated() const = 0;
    virtual bool isAuthenticating() const = 0;
    /// The object that posts LDPlayerAuthenticationDidChangeNotificationName.
    virtual Ref<SysObject> notificationObject() const = 0;

    /// The registered answer, or none.
    static std::shared_ptr<LDPlayerAuthentication> current();
    /// Registers the answer (none takes it back). Any thread.
    static void setCurrent(std::shared_ptr<LDPlayerAuthentication> authentication);
};

} // namespace ludora
