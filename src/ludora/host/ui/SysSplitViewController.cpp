#include "ludora/host/ui/SysSplitViewController.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysView.h"

#include <algorithm>

namespace ludora {

void SysSplitViewController::setViewControllers(std::vector<Ref<SysViewController>> controllers) {
    bool visible = isViewLoaded() && isAppearing();
    std::vector<Ref<SysViewController>> before = shown();
    for (const Ref<SysViewController>& c : _controllers)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            if (visible && c->isAppearing()) {
                c->beginAppearanceTransition(false, false);
                c->endAppearanceTransition();
            }
            if (c->isViewLoaded())
                c->view()->removeFromSuperview();
            c->removeFromParentViewController();
        }
    _controllers.clear();
    for (const Ref<SysViewController>& c : controllers)
        if (c && std::find(_controllers.begin(), _controllers.end(), c) == _controllers.end()) {
            addChildViewController(c);
            _controllers.push_back(c);
        }
    if (!isViewLoaded())
        return;
    placeChildren();
    if (visible)
        for (const Ref<SysViewController>& c : shown())
            if (!c->isAppearing()) {
                c->beginAppearanceTransition(true, false);
                c->endAppearanceTransition();
            }
}

std::vector<Ref<SysViewController>> SysSplitViewController::shown() const {
    return {_controllers.begin(), _controllers.begin() + std::ptrdiff_t(std::min<std::size_t>(2, _controllers.size()))};
}

void SysSplitViewController::loadView() {
    auto view = make<SysView>(SysScreen::mainScreenBounds());
    view->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    view->setBackgroundColor(SysColor::blackColor());
    setView(view);
    placeChildren();
}

void SysSplitViewController::placeChildren() {
    DwRect b = view()->bounds();
    std::vector<Ref<SysViewController>> children = shown();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Ref<SysView> v = children[i]->view();
        if (i == 0) {
            v->setAutoresizingMask(SysViewAutoresizingFlexibleHeight);
            v->setFrame({0, 0, std::min(masterWidth, b.width()), b.height()});
        } else {
            v->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
            double x = std::min(masterWidth + 1, b.width());
            v->setFrame({x, 0, b.width() - x, b.height()});
        }
        if (v->superview() != view())
            view()->addSubview(v);
    }
}

void SysSplitViewController::viewWillAppear(bool animated) {
    placeChildren();
    for (const Ref<SysViewController>& c : shown())
        c->beginAppearanceTransition(true, animated);
}

void SysSplitViewController::viewDidAppear(bool) {
    for (const Ref<SysViewController>& c : shown())
        c->endAppearanceTransition();
}

void SysSplitViewController::viewWillDisappear(bool animated) {
    for (const Ref<SysViewController>& c : shown())
        c->beginAppearanceTransition(false, animated);
}

void SysSplitViewController::viewDidDisappear(bool) {
    for (const Ref<SysViewController>& c : shown())
        c->endAppearanceTransition();
}

bool SysSplitViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    return true; // the children are asked in turn
}

std::vector<Ref<SysViewController>> SysSplitViewController::rotationChildren() const {
    return shown();
}

} // namespace ludora
