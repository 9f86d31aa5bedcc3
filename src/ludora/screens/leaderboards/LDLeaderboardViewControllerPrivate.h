#pragma once

#include "ludora/screens/leaderboards/LDAbstractLeaderboardViewController.h"

namespace ludora {

/// The leaderboard table that the screen and the category list show. On a
/// handset in landscape the scope control stands in the navigation bar and the
/// ribbon's section is hidden; upright, and always on a tablet, the ribbon
/// chooses the scope.
class LDLeaderboardViewControllerPrivate : public LDAbstractLeaderboardViewController {
public:
    using LDAbstractLeaderboardViewController::LDAbstractLeaderboardViewController;
    void didConstruct() override;

    /// Every orientation: in landscape on a handset the scope control moves into the bar.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void prepareDataSource() override;
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;
    void setTimeScope(LDLeaderboardTimeScope scope) override;
    /// Inside the service's own application, tells the private delegate of a
    /// selected player.
    void didSelectPlayer(const Ref<LDPlayer>& player);

private:
    /// The bar's scope control in landscape on a handset, the ribbon otherwise.
    void placeScopeControls(SysInterfaceOrientation orientation);
};

} // namespace ludora
