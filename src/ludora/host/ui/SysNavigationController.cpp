/*
 * Keeps a stack of view controllers and shows the view of the top one below a bar whose items are
 * rebuilt from that stack. Each change edits the stack first; then installTop swaps the view
 * quietly while the container is not showing, or transition() does it with appearance calls and
 * perhaps a slide. _shown is the child whose view is installed and can lag behind the top of the
 * stack while a view loads. A running slide keeps its ending in _finishTransition, and operations
 * that change the stack run that ending before they start their own work.
 */
#include "ludora/host/ui/SysNavigationController.h"

#include "ludora/host/base/SysException.h"
#include "ludora/host/ui/SysNavigationItem.h"

#include <algorithm>

namespace ludora {

namespace {

/// The navigation controller's view: it places the bar and the content area when it lays out.
class NavigationContainerView : public SysView {
public:
    NavigationContainerView(const DwRect& frame, WeakRef<SysNavigationController> controller)
        : SysView(frame)
        , _controller(std::move(controller)) {}
    void layoutSubviews() override {
        if (Ref<SysNavigationController> controller = _controller.lock())
            controller->layoutContainer();
    }

private:
    // Weak because the controller holds this view; a strong reference back would keep both alive
    // for good.
    WeakRef<SysNavigationController> _controller;
};

constexpr unsigned fill = SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight;

// Compares references, so it finds the same object, not an equal one.
bool contains(const std::vector<Ref<SysViewController>>& list, const Ref<SysViewController>& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

} // namespace

SysNavigationController::SysNavigationController()
    : _bar(make<SysNavigationBar>()) {}

// A null root leaves the stack empty. The child is attached only in didConstruct, since a
// reference to this object cannot be had while its constructor still runs.
SysNavigationController::SysNavigationController(Ref<SysViewController> root)
    : SysNavigationController() {
    if (root)
        _stack.push_back(std::move(root));
}

void SysNavigationController::didConstruct() {
    SysViewController::didConstruct();
    for (const Ref<SysViewController>& c : _stack)
        addChildViewController(c);
    _bar->setDelegate(std::static_pointer_cast<SysNavigationController>(self<SysViewController>()));
    updateBar(false);
}

// The view

void SysNavigationController::loadView() {
    auto view = make<NavigationContainerView>(
        SysScreen::mainScreenBounds(), std::static_pointer_cast<SysNavigationController>(self<SysViewController>()));
    view->setAutoresizingMask(fill);
    view->setClipsToBounds(true);
    // Clips its children, so views sliding in or out sideways do not show outside the content
    // area.
    _content = make<SysView>(DwRect{0, 0, view->bounds().width(), view->bounds().height()});
    _content->setClipsToBounds(true);
    view->addSubview(_content);
    view->addSubview(_bar);
    // Has to come before layoutContainer, which returns at once while no view is loaded.
    setView(view);
    layoutContainer();
    _shown = nullptr; // a view made again after an unload holds no child yet
    installTop();
}

// In a container of 320 by 460 with a bar of 44, the bar takes y 0 to 44 and the content the
// remaining 416. With the bar hidden it sits at y -44 and the content gets all 460. A running
// slide owns the children's frames, so the shown child is left alone until it ends.
void SysNavigationController::layoutContainer() {
    if (!isViewLoaded())
        return;
    DwRect b = view()->bounds();
    double height = SysNavigationBar::heightForOrientation(interfaceOrientation());
    _bar->setFrame({0, _barHidden ? -height : 0, b.width(), height});
    double top = _barHidden ? 0 : height;
    _content->setFrame({0, top, b.width(), std::max(0.0, b.height() - top)});
    if (_shown && _shown->isViewLoaded() && _shown->view()->superview() == _content && !_transitioning)
        _shown->view()->setFrame(_content->bounds());
}

// Asking for the view may load it and so run the child's own code, which can throw or change the
// stack. A view already in the content area is only resized and keeps its place in the subview
// order.
void SysNavigationController::place(const Ref<SysViewController>& child) {
    Ref<SysView> v = child->view();
    v->setAutoresizingMask(fill);
    v->setFrame({0, 0, _content->bounds().width(), _content->bounds().height()});
    if (v->superview() != _content)
        _content->addSubview(v);
}

// While a view loads, _installing turns nested calls away and makes isShowing() false, so a push
// from inside the load only edits the stack. The loop then sees that the top has changed and
// starts over with the new one. The limit of 8 rounds ends a chain of screens that each push
// another.
void SysNavigationController::installTop() {
    if (!isViewLoaded() || _installing)
        return;
    // Loading the top's view may push another controller (a screen that opens on a deeper one).
    for (int round = 0; round < 8; ++round) {
        Ref<SysViewController> top = topViewController();
        if (top == _shown)
            break;
        if (top) {
            _installing = true;
            try {
                top->view();
            } catch (...) {
                // Must be reset before the exception leaves, or each later installTop would return
                // without doing anything.
                _installing = false;
                throw;
            }
            _installing = false;
            if (top != topViewController())
                continue;
        }
        if (_shown && _shown->isViewLoaded() && _shown->view()->superview() == _content)
            _shown->view()->removeFromSuperview();
        _shown = top;
        if (top)
            place(top);
    }
    updateBar(false);
}

bool SysNavigationController::isShowing() const {
    return isViewLoaded() && isAppearing() && !_installing;
}

void SysNavigationController::updateBar(bool animated) {
    std::vector<Ref<SysNavigationItem>> items;
    for (const Ref<SysViewController>& c : _stack) {
        Ref<SysNavigationItem> item = c->navigationItem();
        // A title set on the item itself wins; the controller's title only fills an empty one.
        if (item->title().empty() && !c->title().empty())
            item->setTitle(c->title());
        items.push_back(item);
    }
    _bar->setItemsAnimated(std::move(items), animated);
}

// Appearance: the top child follows this controller.

void SysNavigationController::viewWillAppear(bool animated) {
    finishRunningTransition();
    installTop();
    if (_shown) {
        place(_shown);
        _shown->beginAppearanceTransition(true, animated);
    }
}

void SysNavigationController::viewDidAppear(bool) {
    if (_shown)
        _shown->endAppearanceTransition();
}

void SysNavigationController::viewWillDisappear(bool animated) {
    finishRunningTransition();
    if (_shown)
        _shown->beginAppearanceTransition(false, animated);
}

void SysNavigationController::viewDidDisappear(bool) {
    if (_shown)
        _shown->endAppearanceTransition();
}

// Rotation: the top child decides.

bool SysNavigationController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    Ref<SysViewController> top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : SysViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

// The bar's height depends on the orientation, 44 or 32 on a handset, so the content area has to
// move with it.
void SysNavigationController::willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation, double) {
    layoutContainer();
}

std::vector<Ref<SysViewController>> SysNavigationController::rotationChildren() const {
    if (_shown)
        return {_shown};
    return {};
}

// The bar

void SysNavigationController::setNavigationBarHiddenAnimated(bool hidden, bool animated) {
    if (hidden == _barHidden)
        return;
    _barHidden = hidden;
    // Without a view the flag is enough: loadView lays the container out by it later.
    if (!isViewLoaded())
        return;
    if (!hidden)
        _bar->setHidden(false);
    // The bar is shown before it slides in but hidden only after it has slid out. If the flag was
    // switched back during the slide, the comparison fails and the bar stays visible.
    auto done = [bar = _bar, hidden, weak = weakSelf<SysViewController>()](bool) {
        auto me = std::static_pointer_cast<SysNavigationController>(weak.lock());
        if (me && me->_barHidden == hidden && hidden)
            bar->setHidden(true);
    };
    if (animated && SysView::areAnimationsEnabled()) {
        SysView::animateWithDurationAnimationsCompletion(
            0.2, [&] { layoutContainer(); }, done);
    } else {
        layoutContainer();
        done(true);
    }
}

bool SysNavigationController::navigationBarShouldPopItem(SysNavigationBar&, const Ref<SysNavigationItem>&) {
    // A second tap while the screens slide would go back one more than the player saw.
    if (!_transitioning)
        popViewControllerAnimated(true);
    return false; // the pop has set the bar's items
}

// Transitions

void SysNavigationController::finishRunningTransition() {
    // Runs a copy, because the ending clears _finishTransition and would otherwise destroy itself
    // and its captures while still running.
    if (_finishTransition) {
        auto finish = _finishTransition;
        finish();
    }
}

void SysNavigationController::pushViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) {
    // A controller popped a moment ago leaves this container only when its slide ends: end it first.
    finishRunningTransition();
    // Refuses null too, and throws before the stack or the children are touched.
    if (!controller || contains(_stack, controller) || controller->parentViewController() ||
        controller->presentingViewController())
        throw SysException("SysInvalidArgumentException",
                           "Pushing a controller that is on a stack or shown elsewhere is not supported");
    Ref<SysViewController> from = topViewController();
    addChildViewController(controller);
    _stack.push_back(controller);
    if (!isShowing()) {
        installTop();
        updateBar(false);
        return;
    }
    transition(from, controller, true, animated, {});
}

Ref<SysViewController> SysNavigationController::popViewControllerAnimated(bool animated) {
    if (_stack.size() < 2)
        return nullptr;
    // With three controllers this keeps indexes 0 and 1 and returns the old top. The root is never
    // popped.
    std::vector<Ref<SysViewController>> popped = popTo(_stack.size() - 2, animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<Ref<SysViewController>>
SysNavigationController::popToViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) {
    auto at = std::find(_stack.begin(), _stack.end(), controller);
    if (!controller || at == _stack.end())
        return {};
    return popTo(std::size_t(at - _stack.begin()), animated);
}

std::vector<Ref<SysViewController>> SysNavigationController::popToRootViewControllerAnimated(bool animated) {
    if (_stack.empty())
        return {};
    return popTo(0, animated);
}

// Keeps everything up to and including index: [A, B, C, D] with index 1 becomes [A, B] and returns
// [C, D], bottom first. An index at or above the top pops nothing. While showing, the popped
// controllers keep their parent until the transition ends.
std::vector<Ref<SysViewController>> SysNavigationController::popTo(std::size_t index, bool animated) {
    if (index + 1 >= _stack.size())
        return {};
    finishRunningTransition();
    Ref<SysViewController> from = topViewController();
    std::vector<Ref<SysViewController>> popped(_stack.begin() + std::ptrdiff_t(index) + 1, _stack.end());
    _stack.resize(index + 1);
    if (!isShowing()) {
        for (const Ref<SysViewController>& c : popped)
            c->removeFromParentViewController();
        installTop();
        updateBar(false);
        return popped;
    }
    transition(from, topViewController(), false, animated, popped);
    return popped;
}

void SysNavigationController::setViewControllersAnimated(std::vector<Ref<SysViewController>> controllers,
                                                         bool animated) {
    finishRunningTransition();
    // Nulls are dropped, and of duplicates the first one keeps its place.
    std::vector<Ref<SysViewController>> unique;
    for (const Ref<SysViewController>& c : controllers)
        if (c && !contains(unique, c))
            unique.push_back(c);
    Ref<SysViewController> from = topViewController();
    std::vector<Ref<SysViewController>> leaving;
    for (const Ref<SysViewController>& c : _stack)
        if (!contains(unique, c))
            leaving.push_back(c);
    // Has to be worked out while _stack is still the old one. From [A, B, C] to [A, D] the top is
    // new and slides in like a push; to [A, B] it slides like a pop.
    bool forward = !unique.empty() && !contains(_stack, unique.back());
    for (const Ref<SysViewController>& c : unique)
        addChildViewController(c);
    _stack = std::move(unique);
    Ref<SysViewController> to = topViewController();
    // With the same top there is nothing to slide, and with an empty list nothing to slide in.
    if (!isShowing() || to == from || !to) {
        for (const Ref<SysViewController>& c : leaving) {
            // A shown child that leaves here gets its disappearing calls in one go, before it
            // loses its parent.
            if (c == _shown && isAppearing()) {
                c->beginAppearanceTransition(false, false);
                c->endAppearanceTransition();
            }
            c->removeFromParentViewController();
        }
        installTop();
        if (to && to == _shown && isShowing() && !to->isAppearing()) {
            to->beginAppearanceTransition(true, false);
            to->endAppearanceTransition();
        }
        updateBar(false);
        return;
    }
    transition(from, to, forward, animated, leaving);
}

// Expects _stack to be changed already, with `to` on top. The new child begins to appear before
// the old one begins to disappear, so a failure in loading or appearing leaves the old one
// untouched.
void SysNavigationController::transition(const Ref<SysViewController>& from, const Ref<SysViewController>& to,
                                         bool forward, bool animated, std::vector<Ref<SysViewController>> leaving) {
    Ref<SysNavigationController> keep = std::static_pointer_cast<SysNavigationController>(self<SysViewController>());
    animated = animated && SysView::areAnimationsEnabled();
    _transitioning = true;
    try {
        place(to);
        to->beginAppearanceTransition(true, animated);
    } catch (...) {
        // Undo: the stack is as it was before the call.
        if (to->isViewLoaded() && to != from)
            to->view()->removeFromSuperview();
        if (forward) {
            std::erase(_stack, to);
            to->removeFromParentViewController();
        } else {
            // Popped controllers still have this parent, so putting them back is enough: [A, B]
            // with leaving [C, D] becomes [A, B, C, D] again.
            for (const Ref<SysViewController>& c : leaving)
                if (!contains(_stack, c))
                    _stack.push_back(c);
        }
        _transitioning = false;
        updateBar(false);
        throw;
    }
    if (from)
        from->beginAppearanceTransition(false, animated);
    _shown = to;
    updateBar(animated);

    double width = _content->bounds().width();
    Ref<SysView> fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    Ref<SysView> toView = to->view();
    auto done = std::make_shared<bool>(false);
    // The ending holds `keep`, so the controller lives until the slide is over; clearing
    // _finishTransition breaks that cycle.
    _finishTransition = [this, keep, done, from, to, fromView, toView, animated, leaving = std::move(leaving)] {
        if (*done)
            return;
        *done = true;
        _finishTransition = nullptr;
        if (fromView && fromView != toView) {
            fromView->removeFromSuperview();
            // Undoes the offset the slide left on the old view.
            SysView::performWithoutAnimation([&] { fromView->setFrame(_content->bounds()); });
        }
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
        for (const Ref<SysViewController>& c : leaving)
            if (!contains(_stack, c))
                c->removeFromParentViewController();
        // Cleared before the call below, so that code run from there finds no transition in
        // progress.
        _transitioning = false;
        didShowViewControllerAnimated(to, animated);
    };
    // Without a slide the same ending runs at once, so both ways make the appearance calls in the
    // same order.
    if (!animated) {
        finishRunningTransition();
        return;
    }
    DwRect home = _content->bounds();
    // With a width of 320, a push starts the new view at 320 and moves the old one to about -107;
    // a pop starts the new view at about -107 and moves the old one out to 320.
    SysView::performWithoutAnimation([&] { toView->setFrame(home.offsetBy(forward ? width : -width / 3, 0)); });
    // place() has just added the new view on top, but in a pop the old one must slide away above
    // it.
    if (!forward && fromView)
        _content->bringSubviewToFront(fromView);
    SysViewAnimationOptions options;
    options.duration = transitionDuration;
    // Each transition has its own flag, owned by its ending. If another call has already finished
    // this slide, the flag is gone or true, and the late completion cannot end a newer slide by
    // mistake.
    auto weak = std::weak_ptr<bool>(done);
    SysView::animateWithOptions(
        options,
        [&] {
            toView->setFrame(home);
            if (fromView)
                fromView->setFrame(home.offsetBy(forward ? -width / 3 : width, 0));
        },
        [keep, weak](bool) {
            if (auto alive = weak.lock(); alive && !*alive)
                keep->finishRunningTransition();
        });
}

} // namespace ludora
