#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

/// What the real-time matchmaker screen tells the game. Every call's first argument is the public
/// screen that holds the body.
class LDMatchmakerViewControllerDelegate {
public:
    virtual ~LDMatchmakerViewControllerDelegate() = default;
};

} // namespace ludora
