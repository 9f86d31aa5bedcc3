#pragma once

#include "ludora/screens/compose/LDAbstractComposeController.h"
#include "ludora/screens/matchmaker/LDGameInviteMessageViewControllerDelegate.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDPlayer;

/// The screen on which the player writes the message sent with a game invite. The To field shows
/// who is invited; Send hands only the message back to the delegate. Going back calls nothing.
/// Main thread only.
class LDGameInviteMessageViewController : public LDAbstractComposeController {
public:
    LDGameInviteMessageViewController();
    void didConstruct() override;

    WeakRef<LDGameInviteMessageViewControllerDelegate> delegate() const { return _delegate; }
    void setDelegate(WeakRef<LDGameInviteMessageViewControllerDelegate> delegate) { _delegate = std::move(delegate); }
    /// The invitees shown in the To field at the next appearance.
    const std::vector<Ref<LDPlayer>>& players() const { return _players; }
    void setPlayers(std::vector<Ref<LDPlayer>> players) { _players = std::move(players); }
    /// The message put into the view when it is built; later changes wait for the next build.
    const std::string& defaultMessage() const { return _defaultMessage; }
    void setDefaultMessage(std::string message) { _defaultMessage = std::move(message); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;

    /// Send: the message view's text, or none when it is empty.
    void done();

private:
    WeakRef<LDGameInviteMessageViewControllerDelegate> _delegate;
    std::vector<Ref<LDPlayer>> _players;
    std::string _defaultMessage;
};

} // namespace ludora
