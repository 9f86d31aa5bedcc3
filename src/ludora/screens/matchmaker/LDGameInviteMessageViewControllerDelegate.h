#pragma once

#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>

namespace ludora {

class LDGameInviteMessageViewController;

/// Receives the message written on the invite message screen.
class LDGameInviteMessageViewControllerDelegate {
public:
    virtual ~LDGameInviteMessageViewControllerDelegate() = default;
    /// Send was pressed; `message` is none when the player emptied the message.
    virtual void
    gameInviteMessageViewControllerDidFinishWithMessage(const Ref<LDGameInviteMessageViewController>& controller,
                                                        const std::optional<std::string>& message) = 0;
};

} // namespace ludora
