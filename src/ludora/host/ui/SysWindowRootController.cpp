// The window's root controller and its rotation.

#include "ludora/host/ui/SysPresentation.h"
#include "ludora/host/ui/SysWindow.h"

namespace ludora {

void SysWindow::setRootViewController(Ref<SysViewController> controller) {
    if (controller == _rootViewController)
        return;
    Ref<SysView> keep = self<SysView>();
    Ref<SysViewController> old = _rootViewController;
    bool shown = !isHidden();
    std::vector<Ref<SysViewController>> leaving =
        old ? SysPresentation::chain(old) : std::vector<Ref<SysViewController>>{};
    if (shown)
        for (const Ref<SysViewController>& c : leaving)
            c->beginAppearanceTransition(false, false);
    if (old)
        SysPresentation::detach(old);
    _rootViewController = std::move(controller);
    for (const Ref<SysViewController>& c : leaving)
        c->endAppearanceTransition();
    Ref<SysViewController> root = _rootViewController;
    if (!root)
        return;
    root->view(); // loaded before its appearance
    std::vector<Ref<SysViewController>> coming = SysPresentation::shownChain(root);
    if (shown) {
        root->view()->setFrame(bounds());
        for (const Ref<SysViewController>& c : coming)
            c->beginAppearanceTransition(true, false);
    }
    SysPresentation::attach(root, self<SysWindow>());
    if (shown)
        for (const Ref<SysViewController>& c : coming)
            c->endAppearanceTransition();
}

void SysWindow::setHidden(bool hidden) {
    if (hidden == isHidden())
        return;
    Ref<SysView> keep = self<SysView>();
    // The screens on show come and go with the window.
    std::vector<Ref<SysViewController>> screens =
        _rootViewController ? SysPresentation::shownChain(_rootViewController) : std::vector<Ref<SysViewController>>{};
    for (const Ref<SysViewController>& c : screens)
        c->beginAppearanceTransition(!hidden, false);
    SysView::setHidden(hidden);
    for (const Ref<SysViewController>& c : screens)
        c->endAppearanceTransition();
}

bool SysWindow::rotateToInterfaceOrientation(SysInterfaceOrientation orientation, double duration) {
    return SysPresentation::rotate(std::static_pointer_cast<SysWindow>(self<SysView>()), orientation, duration);
}

} // namespace ludora
