#pragma once

#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>

namespace ludora {

class LDTurnBasedInviteViewController;
class SysError;

/// Hears how the new-match screen ended. Main thread.
class LDTurnBasedInviteViewControllerDelegate {
public:
    virtual ~LDTurnBasedInviteViewControllerDelegate() = default;
    virtual void turnBasedInviteViewControllerWasCancelled(const Ref<LDTurnBasedInviteViewController>& screen) = 0;
    /// The service made the match; `matchID` is its identifier.
    virtual void turnBasedInviteViewControllerDidCreateSession(const Ref<LDTurnBasedInviteViewController>& screen,
                                                               const std::optional<std::string>& matchID) = 0;
    virtual void turnBasedInviteViewControllerDidFailWithError(const Ref<LDTurnBasedInviteViewController>& screen,
                                                               const Ref<SysError>& error) = 0;
};

} // namespace ludora
