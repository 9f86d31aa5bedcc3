#pragma once

#include "ludora/host/base/SysError.h"

namespace ludora {

class LDTurnBasedMatch;
class LDTurnBasedMatchmakerViewController;

/// What a game hears from the turn-based matchmaker screen. Every call has the screen first; the game
/// dismisses the screen itself.
class LDTurnBasedMatchmakerViewControllerDelegate {
public:
    virtual ~LDTurnBasedMatchmakerViewControllerDelegate() = default;

    /// The player cancelled.
    virtual void turnBasedMatchmakerViewControllerWasCancelled(const Ref<LDTurnBasedMatchmakerViewController>&) {}
    /// A load failed, or the match request is not one for turn-based play (error 13).
    virtual void turnBasedMatchmakerViewControllerDidFailWithError(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                                   const Ref<SysError>&) {}
    /// The player chose a match, accepted an invitation or started a new match.
    virtual void turnBasedMatchmakerViewControllerDidFindMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                               const Ref<LDTurnBasedMatch>&) {}
    /// The player swiped away a match in which it is the local player's turn; the game ends that turn.
    virtual void turnBasedMatchmakerViewControllerPlayerQuitForMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                                     const Ref<LDTurnBasedMatch>&) {}
};

} // namespace ludora
