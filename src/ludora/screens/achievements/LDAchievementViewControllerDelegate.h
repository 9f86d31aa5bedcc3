#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDAchievementViewController;

/// What a game hears from the achievement screen.
class LDAchievementViewControllerDelegate {
public:
    virtual ~LDAchievementViewControllerDelegate() = default;
    /// The player tapped Done; the game dismisses the screen.
    virtual void achievementViewControllerDidFinish(const Ref<LDAchievementViewController>& controller) = 0;
};

} // namespace ludora
