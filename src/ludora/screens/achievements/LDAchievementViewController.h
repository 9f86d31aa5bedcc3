#pragma once

#include "ludora/screens/achievements/LDAchievementViewControllerDelegate.h"
#include "ludora/tables/LDNavigationController.h"

namespace ludora {

class LDAchievementViewControllerPrivate;

/// The screen a game presents to show the local player's achievements in the running game, with the
/// game's header and rating stars and a Done button. It must be presented modally; on a tablet it is a
/// framed form sheet. Main thread only.
class LDAchievementViewController : public LDNavigationController {
public:
    LDAchievementViewController();
    /// The same screen; `root` is not shown.
    static Ref<LDAchievementViewController> createWithRootViewController(const Ref<SysViewController>& root);
    void didConstruct() override;
    /// Empties the theme's caches of pictures.
    ~LDAchievementViewController() override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }

    /// Tells the delegate that the player is done.
    void donePressed();

    /// Not held.
    Ref<LDAchievementViewControllerDelegate> achievementDelegate() const { return _achievementDelegate.lock(); }
    void setAchievementDelegate(const Ref<LDAchievementViewControllerDelegate>& delegate) {
        _achievementDelegate = delegate;
    }

    /// The table inside.
    const Ref<LDAchievementViewControllerPrivate>& privateController() const { return _private; }

private:
    /// Raises unless the screen is what its presenter presents (for games built against newer hosts).
    void checkPresentation() const;

    WeakRef<LDAchievementViewControllerDelegate> _achievementDelegate;
    Ref<LDAchievementViewControllerPrivate> _private;
};

} // namespace ludora
