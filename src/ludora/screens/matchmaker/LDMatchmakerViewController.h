#pragma once

#include "ludora/host/ui/SysNavigationController.h"

#include <optional>
#include <string>

namespace ludora {

class LDInvite;
class LDMatch;
class LDMatchRequest;
class LDMatchmakerViewControllerDelegate;
class LDMatchmakerViewControllerPrivate;

/// The real-time matchmaker that a game presents: made with a match request to invite friends and
/// auto-match the open slots, or with an accepted invitation to join the inviter. The game sets a
/// delegate, may hand in its running match or choose hosted play, and presents the screen modally;
/// what comes of it reaches the delegate, and the game dismisses the screen. The work is done by the
/// body screen at the root of the stack, to which every operation here is handed. Main thread only.
class LDMatchmakerViewController : public SysNavigationController {
public:
    explicit LDMatchmakerViewController(Ref<LDMatchmakerViewControllerPrivate> privateViewController);
    explicit LDMatchmakerViewController(Ref<LDMatchRequest> request);
    explicit LDMatchmakerViewController(Ref<LDInvite> invite);
    /// Also clears the theme's cached pictures, which the screen filled.
    ~LDMatchmakerViewController() override;

    /// Not owned.
    Ref<LDMatchmakerViewControllerDelegate> matchmakerDelegate() const;
    void setMatchmakerDelegate(const Ref<LDMatchmakerViewControllerDelegate>& delegate);
    Ref<LDMatchRequest> matchRequest() const;
    bool isHosted() const;
    /// Does nothing on a screen made with an invitation: the invitation decides.
    void setHosted(bool hosted);
    std::optional<std::string> defaultInvitationMessage() const;
    void setDefaultInvitationMessage(std::optional<std::string> message);
    /// Hands the game's running match in, before the screen is presented; its players fill the first slots.
    void addPlayersToMatch(const Ref<LDMatch>& match);
    /// Hosted: the game reports that a player connected to or left its server.
    void setHostedPlayerConnected(const std::string& playerID, bool connected);
    void setHostedPlayerReady(const std::string& playerID) { setHostedPlayerConnected(playerID, true); }
    const Ref<LDMatchmakerViewControllerPrivate>& privateViewController() const { return _privateViewController; }
    void setPrivateViewController(Ref<LDMatchmakerViewControllerPrivate> controller) {
        _privateViewController = std::move(controller);
    }

    /// Raises LDInvalidPresentationException for a game built against host version 9 or later when the
    /// screen was not presented modally.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    Ref<LDMatchmakerViewControllerPrivate> _privateViewController;
};

} // namespace ludora
