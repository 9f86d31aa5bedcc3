/*
 * Lets a push or pop through to the base class only when no transition is running. Otherwise the
 * request is stored in _deferredTransitions, the call stack is logged, and a pop returns an empty
 * result. When the host reports that a controller is shown, didShowViewControllerAnimated replays
 * one stored request by calling the base class directly, and the end of that transition leads to
 * the next replay. The Back button takes the same path, because this object is the bar's delegate
 * and answers by calling its own pop.
 */
#include "ludora/tables/LDNavigationController.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDViewController.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace ludora {

namespace {

/// The calling thread's stack, one frame a line, for the log.
std::string callStack() {
    // Keeps at most 32 frames. The loop starts at 1 because frame 0 is this function itself, and
    // the text stays empty when the symbols cannot be allocated.
    void* frames[32];
    int count = backtrace(frames, 32);
    // backtrace_symbols returns one malloc block that holds the pointers and the strings, so a
    // single free releases it and no string may be freed on its own.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string text;
    for (int i = 1; symbols && i < count; i++)
        text += std::string(symbols.get()[i]) + "\n";
    return text;
}

} // namespace

void LDNavigationController::didConstruct() {
    SysNavigationController::didConstruct();
    const Ref<SysNavigationBar>& bar = navigationBar();
    Ref<SysNavigationBarDelegate> me = self<LDNavigationController>();
    if (bar && bar->delegate() != me)
        bar->setDelegate(me);
}

void LDNavigationController::_deferTransitionOfTypeWithViewControllerAnimated(LDDeferredTransitionType type,
                                                                              Ref<SysViewController> controller,
                                                                              bool animated) {
    _deferredTransitions.push_back({std::move(controller), type, animated});
}

void LDNavigationController::pushViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) {
    // Shadows are set before the deferral check because the replay calls the base push directly
    // and would skip them. A null controller, a library screen and a nested LDNavigationController
    // are left alone.
    if (controller && !std::dynamic_pointer_cast<LDViewController>(controller) &&
        !std::dynamic_pointer_cast<LDNavigationController>(controller)) {
        // Host screens place no shadows of their own (library screens do as they appear); theirs lie above
        // the content.
        _ldAdjustShadows(controller);
        if (Ref<SysView> top = _ldTopShadowView(controller))
            top->layer().setZPosition(1000.0);
        if (Ref<SysView> bottom = _ldBottomShadowView(controller))
            bottom->layer().setZPosition(1000.0);
    }
    if (_isTransitioning()) {
        _deferTransitionOfTypeWithViewControllerAnimated(LDDeferredTransitionType::push, controller, animated);
        LD_LOG(LDLogBitError, "Deferring pushViewController:animated:\n%@", callStack());
        return;
    }
    SysNavigationController::pushViewControllerAnimated(controller, animated);
}

Ref<SysViewController> LDNavigationController::popViewControllerAnimated(bool animated) {
    // The null result here means only that nothing has been popped yet; the replay discards the
    // popped controller, so the caller never learns which one went.
    if (_isTransitioning()) {
        _deferTransitionOfTypeWithViewControllerAnimated(LDDeferredTransitionType::pop, nullptr, animated);
        LD_LOG(LDLogBitError, "Deferring popViewController:animated:\n%@", callStack());
        return nullptr;
    }
    return SysNavigationController::popViewControllerAnimated(animated);
}

std::vector<Ref<SysViewController>>
LDNavigationController::popToViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) {
    if (_isTransitioning()) {
        _deferTransitionOfTypeWithViewControllerAnimated(LDDeferredTransitionType::popToViewController, controller,
                                                         animated);
        LD_LOG(LDLogBitError, "Deferring popToViewController:animated:\n%@", callStack());
        return {};
    }
    return SysNavigationController::popToViewControllerAnimated(controller, animated);
}

std::vector<Ref<SysViewController>> LDNavigationController::popToRootViewControllerAnimated(bool animated) {
    if (_isTransitioning()) {
        _deferTransitionOfTypeWithViewControllerAnimated(LDDeferredTransitionType::popToRoot, nullptr, animated);
        LD_LOG(LDLogBitError, "Deferring popToRootViewControllerAnimated:\n%@", callStack());
        return {};
    }
    return SysNavigationController::popToRootViewControllerAnimated(animated);
}

void LDNavigationController::didShowViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) {
    SysNavigationController::didShowViewControllerAnimated(controller, animated);
    // Runs after the base class has handled the end of the transition, since the replay does
    // nothing while _isTransitioning() still holds.
    _performDeferredTransition();
}

bool LDNavigationController::navigationBarShouldPopItem(SysNavigationBar&, const Ref<SysNavigationItem>&) {
    Ref<LDNavigationController> keep = self<LDNavigationController>();
    popViewControllerAnimated(true);
    return false; // the pop, now or once the running transition ends, sets the bar's items
}

void LDNavigationController::_performDeferredTransition() {
    if (_deferredTransitions.empty() || _isTransitioning())
        return;
    // The newest request goes first; each later one waits for the transition this one starts.
    LDNavigationControllerDeferredTransitionInfo info = _deferredTransitions.back();
    // The entry is copied and removed before it runs, because the base call can re-enter this
    // object and change the vector. With a pop stored first and a push second, the push runs now
    // and the pop stays for a later didShowViewControllerAnimated.
    _deferredTransitions.pop_back();
    Ref<LDNavigationController> keep = self<LDNavigationController>();
    switch (info.type) {
    case LDDeferredTransitionType::pop:
        SysNavigationController::popViewControllerAnimated(info.animated);
        break;
    case LDDeferredTransitionType::popToViewController:
        SysNavigationController::popToViewControllerAnimated(info.viewController, info.animated);
        break;
    case LDDeferredTransitionType::popToRoot:
        SysNavigationController::popToRootViewControllerAnimated(info.animated);
        break;
    case LDDeferredTransitionType::push:
        SysNavigationController::pushViewControllerAnimated(info.viewController, info.animated);
        break;
    }
}

Ref<SysView> LDNavigationController::topShadowView() const {
    return _ldTopShadowView(topViewController());
}

} // namespace ludora
