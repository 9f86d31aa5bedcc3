/*
 * Keeps a controller's view, its place in a tree of controllers and its appearance state, and
 * hands presentation to SysPresentation. The view is made on the first call of view() and can be
 * dropped on a memory warning, after which the next view() call loads it anew. Parents own their
 * children while children refer back weakly, so the tree has no ownership cycle. Appearance runs
 * in two steps that share _appearance and _appearanceAnimated: a begin, then its end. Presenting
 * and dismissing first climb to the outermost container and use the links kept there.
 */
#include "ludora/host/ui/SysViewController.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysPresentation.h"
#include "ludora/host/ui/SysSplitViewController.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysView.h"

#include <algorithm>

namespace ludora {

SysViewController::SysViewController() = default;

void SysViewController::didConstruct() {
    SysResponder::didConstruct();
    // The block holds the controller weakly: a strong reference would keep the controller, and the
    // subscription it owns, alive for good.
    WeakRef<SysViewController> weak = self<SysViewController>();
    _memoryWarnings = SysNotificationCenter::defaultCenter().addObserver(
        SysApplicationDidReceiveMemoryWarningNotification, nullptr,
        [weak](const SysNotification&) {
            if (Ref<SysViewController> controller = weak.lock())
                controller->didReceiveMemoryWarning();
        },
        SysQueue::main());
}

SysViewController::~SysViewController() {
    // Others may hold the view longer than the controller lives, so its back link is cleared.
    if (_view)
        _view->setViewController({});
}

// The view

const Ref<SysView>& SysViewController::view() {
    if (!_view) {
        // Loading runs subclass code that may let go of the last outside reference; this one lasts
        // until viewDidLoad() returns.
        Ref<SysViewController> keep = self<SysViewController>();
        loadView();
        if (!_view)
            setView(make<SysView>(SysScreen::mainScreenBounds()));
        // Runs after _view is set, so calling view() from inside it returns at once and does not
        // load again.
        viewDidLoad();
    }
    return _view;
}

void SysViewController::setView(Ref<SysView> view) {
    if (view == _view)
        return;
    if (_view)
        _view->setViewController({});
    _view = std::move(view);
    if (_view)
        _view->setViewController(weakSelf<SysResponder>());
}

void SysViewController::loadView() {
    auto view = make<SysView>(SysScreen::mainScreenBounds());
    view->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    setView(view);
}

void SysViewController::didReceiveMemoryWarning() {
    // Either link is enough to keep the view: one inside a detached parent has no window, yet it
    // stays.
    if (!_view || _view->window() || _view->superview())
        return;
    // The view goes before the hook runs, so isViewLoaded() is already false inside
    // viewDidUnload().
    setView(nullptr);
    viewDidUnload();
}

// Appearance

void SysViewController::beginAppearanceTransition(bool appearing, bool animated) {
    Appearance before = _appearance;
    // willAppear and appeared count alike, so a second begin in the same direction is dropped. One
    // in the other direction turns a running transition around: willAppear becomes willDisappear,
    // and the end then sends only viewDidDisappear().
    if (appearing == isAppearing())
        return;
    Ref<SysViewController> keep = self<SysViewController>();
    _appearance = appearing ? Appearance::willAppear : Appearance::willDisappear;
    _appearanceAnimated = animated;
    try {
        if (appearing)
            viewWillAppear(animated);
        else
            viewWillDisappear(animated);
    } catch (...) {
        _appearance = before;
        throw;
    }
}

// With no begin pending this does nothing. The state settles before the hook is called, so a new
// transition begun inside the hook is not overwritten afterwards.
void SysViewController::endAppearanceTransition() {
    Ref<SysViewController> keep = self<SysViewController>();
    if (_appearance == Appearance::willAppear) {
        _appearance = Appearance::appeared;
        viewDidAppear(_appearanceAnimated);
    } else if (_appearance == Appearance::willDisappear) {
        _appearance = Appearance::disappeared;
        viewDidDisappear(_appearanceAnimated);
    }
}

// Rotation

bool SysViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    return orientation == SysInterfaceOrientation::portrait;
}

// Title and item

void SysViewController::setTitle(std::string title) {
    _title = std::move(title);
    // An item not made yet needs no update, since navigationItem() takes the title when it makes
    // one.
    if (_navigationItem)
        _navigationItem->setTitle(_title);
}

Ref<SysNavigationItem> SysViewController::navigationItem() {
    if (!_navigationItem)
        _navigationItem = make<SysNavigationItem>(title());
    return _navigationItem;
}

// Containment

void SysViewController::addChildViewController(const Ref<SysViewController>& child) {
    if (!child || child.get() == this)
        return;
    if (child->parentViewController().get() == this)
        return;
    // Leaving the old parent comes first, because it resets _parent; the new link is set last.
    child->removeFromParentViewController();
    _children.push_back(child);
    child->_parent = self<SysViewController>();
}

void SysViewController::removeFromParentViewController() {
    Ref<SysViewController> parent = _parent.lock();
    _parent.reset();
    if (!parent)
        return;
    // The parent's list may hold the last reference, and erasing it would destroy this controller
    // in the middle of the call.
    Ref<SysViewController> keep = self<SysViewController>();
    std::erase(parent->_children, keep);
}

namespace {

// The starting controller is tested too, so callers pass the parent: a navigation controller
// asking for its navigationController() gets one around it, not itself.
template <class T> Ref<T> nearestAncestor(Ref<SysViewController> controller) {
    for (; controller; controller = controller->parentViewController())
        if (auto found = std::dynamic_pointer_cast<T>(controller))
            return found;
    return nullptr;
}

} // namespace

Ref<SysNavigationController> SysViewController::navigationController() const {
    return nearestAncestor<SysNavigationController>(parentViewController());
}

Ref<SysTabBarController> SysViewController::tabBarController() const {
    return nearestAncestor<SysTabBarController>(parentViewController());
}

Ref<SysSplitViewController> SysViewController::splitViewController() const {
    return nearestAncestor<SysSplitViewController>(parentViewController());
}

// Presentation

Ref<SysViewController> SysViewController::presentationContext() {
    Ref<SysViewController> context = self<SysViewController>();
    while (Ref<SysViewController> parent = context->parentViewController())
        context = parent;
    return context;
}

Ref<SysViewController> SysViewController::presentedViewController() const {
    const SysViewController* context = this;
    // Stops at the first controller outward that presents something, so an inner link is found
    // before the outermost one.
    while (Ref<SysViewController> parent = context->parentViewController()) {
        if (context->_presented)
            break;
        context = parent.get();
    }
    return context->_presented;
}

Ref<SysViewController> SysViewController::presentingViewController() const {
    const SysViewController* context = this;
    while (Ref<SysViewController> parent = context->parentViewController())
        context = parent.get();
    return context->_presenting.lock();
}

void SysViewController::presentViewControllerAnimatedCompletion(const Ref<SysViewController>& controller, bool animated,
                                                                SysViewControllerCompletion completion) {
    SysPresentation::present(presentationContext(), controller, animated, std::move(completion));
}

void SysViewController::dismissViewControllerAnimatedCompletion(bool animated, SysViewControllerCompletion completion) {
    Ref<SysViewController> context = presentationContext();
    // What the context presents is closed before the context itself. If A presents B and B
    // presents C, a call on B closes C; once C is gone, another call closes B.
    Ref<SysViewController> target = context->_presented ? context->_presented : nullptr;
    if (!target && context->_presenting.lock())
        target = context;
    if (target)
        SysPresentation::dismiss(target, animated, std::move(completion));
}

bool SysViewController::isBeingDismissed() const {
    for (const SysViewController* c = this; c; c = c->_parent.lock().get())
        if (c->_beingDismissed)
            return true;
    return false;
}

Ref<SysResponder> SysViewController::nextResponder() const {
    // The view's superview leads on to the container that shows it; off screen, the container
    // itself, or the presenter, comes next.
    if (_view)
        if (Ref<SysView> superview = _view->superview())
            return superview;
    if (Ref<SysViewController> parent = parentViewController())
        return parent;
    return _presenting.lock();
}

} // namespace ludora
