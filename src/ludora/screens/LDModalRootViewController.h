#pragma once

#include "ludora/tables/LDViewController.h"

namespace ludora {

/// The invisible stand-in root of the game's window, from which the library presents its sign-in and
/// account screens over a game whose own controllers it does not know. It keeps the window's former root
/// controller and delegate until they are put back, and keeps the orientation the status bar had when it
/// was made.
class LDModalRootViewController : public LDViewController {
public:
    LDModalRootViewController();

    /// The base view, clear, so that the game shows around what is presented.
    void loadView() override;
    /// Only the orientation of the status bar when this controller was made.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;

    const Ref<SysViewController>& oldRootViewController() const { return _oldRootViewController; }
    void setOldRootViewController(Ref<SysViewController> controller) { _oldRootViewController = std::move(controller); }
    const Ref<SysObject>& oldDelegate() const { return _oldDelegate; }
    void setOldDelegate(Ref<SysObject> delegate) { _oldDelegate = std::move(delegate); }

    /// Set when a sign-in in progress is abandoned: the presented screen then goes without animation and
    /// the sign-in is not finished.
    bool stopAuthenticating() const { return _stopAuthenticating; }
    void setStopAuthenticating(bool stop) { _stopAuthenticating = stop; }

private:
    SysInterfaceOrientation _statusBarOrientation;
    Ref<SysViewController> _oldRootViewController;
    Ref<SysObject> _oldDelegate;
    bool _stopAuthenticating = false;
};

} // namespace ludora
