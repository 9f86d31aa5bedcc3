#pragma once

#include "ludora/host/ui/SysViewController.h"

namespace ludora {

class LDImageBackgroundView;

/// The base of the library's screens. Each asks for a content update every time it is about to appear,
/// places its bar shadows, and offers a full-view status view, made on first use, that a group of screens
/// can share through one root screen. Main thread only.
class LDViewController : public SysViewController {
public:
    /// The screen whose status view this one shares; the screen itself when none is set.
    Ref<LDViewController> rootViewController();
    void setRootViewController(Ref<LDViewController> root);

    /// The root's status view, made on the root when first asked for: it covers the whole view.
    Ref<LDImageBackgroundView> statusView();
    /// This screen's own status view, placed in its view below the top shadow; none only removes the old one.
    void setStatusView(Ref<LDImageBackgroundView> view);
    /// Whether the root's status view exists and shows; asking makes none.
    bool statusViewVisible();
    /// Shows or hides the root's status view at once (made when needed).
    virtual void setStatusViewVisible(bool visible);

    /// Screens that draw their own split bar answer true; then a splittable container's bar is not shown
    /// again when the screen appears.
    virtual bool displayUsingSplitNavigationBar() const { return false; }

    void viewWillAppear(bool animated) override;
    /// Lets the status view go with the view hierarchy.
    void viewDidUnload() override;

private:
    /// None when this screen is the root: a screen never holds itself.
    Ref<LDViewController> _rootViewController;
    Ref<LDImageBackgroundView> _statusView;
};

} // namespace ludora
