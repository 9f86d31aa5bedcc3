#pragma once

#include "ludora/players/LDExceptions.h"
#include "ludora/tables/LDNavigationController.h"

namespace ludora {

class LDMatchRequest;
class LDTurnBasedMatchesViewController;
class LDTurnBasedMatchmakerViewControllerDelegate;

/// The turn-based matchmaker that a game presents: the local player picks one of its matches, answers an
/// invitation or starts a new match. It must be presented modally; everything it finds reaches the game
/// through its delegate, and the game dismisses it. Main thread only.
class LDTurnBasedMatchmakerViewController : public LDNavigationController {
public:
    explicit LDTurnBasedMatchmakerViewController(Ref<LDMatchRequest> request);
    void didConstruct() override;

    Ref<LDTurnBasedMatchmakerViewControllerDelegate> turnBasedMatchmakerDelegate() const;
    void setTurnBasedMatchmakerDelegate(const Ref<LDTurnBasedMatchmakerViewControllerDelegate>& delegate);
    /// No opens the screen on the new-match screen; it counts only before the screen first shows.
    bool showExistingMatches() const;
    void setShowExistingMatches(bool show);
    const Ref<LDTurnBasedMatchesViewController>& privateViewController() const { return _privateViewController; }
    void setPrivateViewController(Ref<LDTurnBasedMatchesViewController> list) {
        _privateViewController = std::move(list);
    }

    /// Raises LDInvalidPresentationException when the screen was not presented modally.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    Ref<LDTurnBasedMatchesViewController> _privateViewController;
};

} // namespace ludora
