#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDLeaderboardViewController;

/// What a game hears of its leaderboard screen.
class LDLeaderboardViewControllerDelegate {
public:
    virtual ~LDLeaderboardViewControllerDelegate() = default;

    /// The player tapped Done; the game dismisses the screen.
    virtual void leaderboardViewControllerDidFinish(const Ref<LDLeaderboardViewController>& controller) = 0;
};

} // namespace ludora
