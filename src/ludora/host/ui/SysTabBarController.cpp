#include "ludora/host/ui/SysTabBarController.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysView.h"

#include <algorithm>

namespace ludora {

namespace {
constexpr unsigned fill = SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight;
}

void SysTabBarController::setViewControllers(std::vector<Ref<SysViewController>> controllers) {
    for (const Ref<SysViewController>& c : _controllers)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            if (c == _shown)
                show(nullptr);
            c->removeFromParentViewController();
        }
    _controllers.clear();
    for (const Ref<SysViewController>& c : controllers)
        if (c && std::find(_controllers.begin(), _controllers.end(), c) == _controllers.end()) {
            addChildViewController(c);
            _controllers.push_back(c);
        }
    _selected = _controllers.empty() ? npos : std::min(_selected == npos ? 0 : _selected, _controllers.size() - 1);
    show(selectedViewController());
}

Ref<SysViewController> SysTabBarController::selectedViewController() const {
    return _selected < _controllers.size() ? _controllers[_selected] : nullptr;
}

void SysTabBarController::setSelectedIndex(std::size_t index) {
    if (index >= _controllers.size())
        return;
    _selected = index;
    show(_controllers[index]);
}

void SysTabBarController::setSelectedViewController(const Ref<SysViewController>& controller) {
    auto at = std::find(_controllers.begin(), _controllers.end(), controller);
    if (at != _controllers.end())
        setSelectedIndex(std::size_t(at - _controllers.begin()));
}

void SysTabBarController::loadView() {
    DwRect frame = SysScreen::mainScreenBounds();
    auto view = make<SysView>(frame);
    view->setAutoresizingMask(fill);
    _content = make<SysView>(DwRect{0, 0, frame.width(), frame.height() - tabBarHeight});
    _content->setAutoresizingMask(fill);
    _content->setClipsToBounds(true);
    _tabBar = make<SysTabBar>(DwRect{0, frame.height() - tabBarHeight, frame.width(), tabBarHeight});
    _tabBar->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleTopMargin);
    WeakRef<SysViewController> weak = self<SysViewController>();
    _tabBar->setSelectionHandler([weak](std::size_t index) {
        if (auto tabs = std::static_pointer_cast<SysTabBarController>(weak.lock()))
            tabs->setSelectedIndex(index);
    });
    view->addSubview(_content);
    view->addSubview(_tabBar);
    setView(view);
    Ref<SysViewController> selected = selectedViewController();
    _shown = nullptr;
    show(selected);
}

void SysTabBarController::updateTabBar() {
    if (!_tabBar)
        return;
    std::vector<std::string> titles;
    for (const Ref<SysViewController>& c : _controllers)
        titles.push_back(c->title());
    _tabBar->setItemTitles(std::move(titles));
    _tabBar->setSelectedIndex(_selected);
}

void SysTabBarController::show(const Ref<SysViewController>& controller) {
    updateTabBar();
    if (controller == _shown && (!controller || !isViewLoaded() || controller->view()->superview() == _content))
        return;
    bool visible = isViewLoaded() && isAppearing();
    Ref<SysViewController> old = _shown;
    if (old && visible)
        old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded())
        old->view()->removeFromSuperview();
    if (old && visible)
        old->endAppearanceTransition();
    _shown = controller;
    if (!controller || !isViewLoaded())
        return;
    Ref<SysView> v = controller->view();
    v->setAutoresizingMask(fill);
    v->setFrame(_content->bounds());
    if (visible)
        controller->beginAppearanceTransition(true, false);
    _content->addSubview(v);
    if (visible)
        controller->endAppearanceTransition();
}

void SysTabBarController::viewWillAppear(bool animated) {
    updateTabBar();
    if (_shown) {
        _shown->view()->setFrame(_content->bounds());
        _shown->beginAppearanceTransition(true, animated);
    }
}

void SysTabBarController::viewDidAppear(bool) {
    if (_shown)
        _shown->endAppearanceTransition();
}

void SysTabBarController::viewWillDisappear(bool animated) {
    if (_shown)
        _shown->beginAppearanceTransition(false, animated);
}

void SysTabBarController::viewDidDisappear(bool) {
    if (_shown)
        _shown->endAppearanceTransition();
}

bool SysTabBarController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    Ref<SysViewController> selected = selectedViewController();
    return selected ? selected->shouldAutorotateToInterfaceOrientation(orientation)
                    : SysViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

std::vector<Ref<SysViewController>> SysTabBarController::rotationChildren() const {
    if (_shown)
        return {_shown};
    return {};
}

} // namespace ludora
