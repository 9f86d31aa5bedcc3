#pragma once

#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDFriendPickerViewController;
class LDPlayer;

/// Hears which friends the player ticked and the message to send them (none for no message).
class LDFriendPickerViewControllerDelegate {
public:
    virtual ~LDFriendPickerViewControllerDelegate() = default;
    virtual void
    friendPickerViewControllerDidFinishWithPlayersInviteMessage(const Ref<LDFriendPickerViewController>& picker,
                                                                const std::vector<Ref<LDPlayer>>& players,
                                                                const std::optional<std::string>& message) = 0;
};

} // namespace ludora
