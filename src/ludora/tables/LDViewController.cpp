/*
 * Shares one status view among a group of screens and prepares a screen each time it is about to
 * appear. Status questions pass from root to root until a screen without a root answers with its
 * own view, built at first need. Setting a view directly skips that forwarding and changes this
 * screen alone. Appearing requests a content update, may bring back a splittable container's bar,
 * then places the shadows.
 */
#include "ludora/tables/LDViewController.h"

#include "ludora/tables/LDImageBackgroundView.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDSplittableNavigationController.h"
#include "ludora/tables/LDViewControllerAdditions.h"

namespace ludora {

Ref<LDViewController> LDViewController::rootViewController() {
    return _rootViewController ? _rootViewController : self<LDViewController>();
}

void LDViewController::setRootViewController(Ref<LDViewController> root) {
    // Naming the screen itself stores none: a stored self would make the status calls forward to
    // themselves without end.
    _rootViewController = root.get() == this ? nullptr : std::move(root);
}

Ref<LDImageBackgroundView> LDViewController::statusView() {
    if (_rootViewController)
        return _rootViewController->statusView();
    if (!_statusView) {
        auto view = make<LDImageBackgroundView>(this->view()->bounds());
        view->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        setStatusView(view);
    }
    return _statusView;
}

void LDViewController::setStatusView(Ref<LDImageBackgroundView> view) {
    if (view == _statusView)
        return;
    if (_statusView)
        _statusView->removeFromSuperview();
    _statusView = std::move(view);
    if (!_statusView)
        return;
    const Ref<SysView>& container = this->view();
    Ref<SysView> shadow = _ldTopShadowView(self<SysViewController>());
    // The shadow can mark the position only as a direct child of the same view; otherwise the
    // status view goes on top.
    if (shadow && shadow->superview() == container)
        container->insertSubviewBelowSubview(_statusView, shadow);
    else
        container->addSubview(_statusView);
}

bool LDViewController::statusViewVisible() {
    if (_rootViewController)
        return _rootViewController->statusViewVisible();
    return _statusView && _statusView->alpha() != 0.0;
}

void LDViewController::setStatusViewVisible(bool visible) {
    if (_rootViewController) {
        _rootViewController->setStatusViewVisible(visible);
        return;
    }
    statusView()->setAlpha(visible ? 1.0 : 0.0);
}

void LDViewController::viewWillAppear(bool animated) {
    SysViewController::viewWillAppear(animated);
    Ref<SysViewController> me = self<SysViewController>();
    _ldSetContentsNeedUpdateWithHandler(me, nullptr);
    if (!displayUsingSplitNavigationBar()) {
        // A screen that draws no split bar of its own needs the container's bar back.
        if (auto parent = std::dynamic_pointer_cast<LDSplittableNavigationController>(parentViewController()))
            parent->setNavigationBarHiddenForSplittingAnimated(false, animated);
    }
    _ldAdjustShadows(me);
}

void LDViewController::viewDidUnload() {
    // The view hierarchy has already gone; only the reference is left to drop.
    _statusView = nullptr;
}

} // namespace ludora
