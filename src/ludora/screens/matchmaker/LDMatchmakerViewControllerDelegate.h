#pragma once

#include "ludora/host/base/SysError.h"

#include <string>
#include <vector>

namespace ludora {

class LDMatch;
class LDMatchmakerViewController;

/// What the real-time matchmaker screen tells the game, on the main thread. Every call's first argument
/// is the public screen; the game dismisses the screen itself.
///
/// A game that plays peer to peer answers `matchmakerViewControllerDidFindMatch`, a hosted game
/// `matchmakerViewControllerDidFindPlayers`, by overriding it and answering true. The defaults answer
/// false, which means "not answered": the screen then writes a warning to the system log and reports a
/// cancellation instead, and the match goes to nobody.
class LDMatchmakerViewControllerDelegate {
public:
    virtual ~LDMatchmakerViewControllerDelegate() = default;

    /// The player cancelled, or the inviter went away.
    virtual void matchmakerViewControllerWasCancelled(const Ref<LDMatchmakerViewController>& screen) = 0;
    virtual void matchmakerViewControllerDidFailWithError(const Ref<LDMatchmakerViewController>& screen,
                                                          const Ref<SysError>& error) = 0;
    /// The match is ready to play and belongs to the game from now on.
    virtual bool matchmakerViewControllerDidFindMatch(const Ref<LDMatchmakerViewController>& screen,
                                                      const Ref<LDMatch>& match) {
        return false;
    }
    /// Hosted: the identifiers of the players to connect, the local player's among them.
    virtual bool matchmakerViewControllerDidFindPlayers(const Ref<LDMatchmakerViewController>& screen,
                                                        const std::vector<std::string>& playerIDs) {
        return false;
    }
    /// Hosted: an invited player accepted; the game connects that player and reports it to the screen.
    virtual void matchmakerViewControllerDidReceiveAcceptFromHostedPlayer(const Ref<LDMatchmakerViewController>& screen,
                                                                          const std::string& playerID) {}
};

} // namespace ludora
