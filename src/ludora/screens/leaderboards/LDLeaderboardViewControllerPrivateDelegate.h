#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDAbstractLeaderboardViewController;
class LDPlayer;

/// Told, inside the service's own application, of the player whose row was
/// selected.
class LDLeaderboardViewControllerPrivateDelegate {
public:
    virtual ~LDLeaderboardViewControllerPrivateDelegate() = default;

    virtual void leaderboardDidSelectPlayer(const Ref<LDAbstractLeaderboardViewController>& controller,
                                            const Ref<LDPlayer>& player) = 0;
};

} // namespace ludora
