/*
 * Spreads content updates, resets and service URLs through a tree of host controllers, and finds a
 * controller's status area and popover. A call tries the controller's own interface first, then
 * goes by container kind to chosen children, re-entering the same public function so that nested
 * containers work alike. Update requests run on the main queue and join one queued update per
 * controller; a shared table remembers that update and the second after its start. Counted
 * finishers gather the parts' answers before the requester's handler is posted. Forcing erases the
 * table entry, so the next request is not skipped.
 */
#include "ludora/tables/LDViewControllerAdditions.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysPopoverController.h"
#include "ludora/host/ui/SysSplitViewController.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDURLHandling.h"

#include <algorithm>
#include <map>
#include <memory>

namespace ludora {

namespace {

using Finisher = std::function<void()>;
using Finishers = std::vector<Finisher>;

/// What a controller's content updates remember between requests. Main queue only.
struct UpdateState {
    // Weak, so that the table keeps no closed screen alive; it also tells a new controller from an
    // old one at the same address.
    WeakRef<SysViewController> owner;
    /// The finishers of the requests waiting for the queued update; none while no update is queued.
    std::shared_ptr<Finishers> queued;
    /// From the start of an update until a second later.
    bool recentlyUpdated = false;
};

/// Kept beside the controllers, so that every host controller takes part. An entry whose controller
/// has gone belongs to no one, even when a new controller comes to the same address.
std::map<const SysViewController*, UpdateState>& states() {
    // Never destroyed, so work that still runs while the process exits finds the table.
    static auto* table = new std::map<const SysViewController*, UpdateState>();
    return *table;
}

// Finds or makes the entry. A new entry and one left by a gone controller both fail the owner test
// and start fresh. The reference holds only until the entry is erased.
UpdateState& stateOf(const Ref<SysViewController>& controller) {
    UpdateState& state = states()[controller.get()];
    if (state.owner.lock() != controller)
        state = UpdateState{controller, nullptr, false};
    return state;
}

void forget(const SysViewController* controller) {
    states().erase(controller);
}

// An entry with a queued update must stay: after a forced request inside the window, the closing
// timer finds `queued` set and leaves it.
void dropIfIdle(const Ref<SysViewController>& controller) {
    auto it = states().find(controller.get());
    if (it != states().end() && !it->second.queued && !it->second.recentlyUpdated)
        states().erase(it);
}

/// Runs `work` on the main queue: here when already there, else waiting for it.
void onMain(const std::function<void()>& work) {
    // A synchronous wait on the main queue from the main thread would never end. Because the call
    // returns after the work is done, callers may capture their locals by reference.
    if (SysQueue::isMainThread())
        work();
    else
        SysQueue::main()->sync(work);
}

/// The requester's handler runs once the count of unfinished parts reaches zero.
struct Pending {
    // Starts at 1 for the requester's own share, so a part that finishes at once cannot reach zero
    // while others are still being added. With two children it goes 1, 2, 3, then back to 0 as the
    // own share and both children finish.
    int count = 1;
    std::function<void()> handler;
};

LDContentRefresh* refreshOf(const Ref<SysViewController>& controller) {
    return dynamic_cast<LDContentRefresh*>(controller.get());
}

/// Whether the controller takes URL paths: it handles them itself, or it is a container that passes them on.
bool answersURL(const Ref<SysViewController>& controller) {
    // A container counts as answering even when nothing inside it does; the path then simply ends
    // further down.
    return controller && (dynamic_cast<LDURLHandling*>(controller.get()) ||
                          std::dynamic_pointer_cast<SysTabBarController>(controller) ||
                          std::dynamic_pointer_cast<SysNavigationController>(controller) ||
                          std::dynamic_pointer_cast<SysSplitViewController>(controller));
}

void beginUpdate(const Ref<SysViewController>& controller, const std::shared_ptr<Finishers>& finishers) {
    // Set before the work starts, so that a request made from inside the update is answered at
    // once. Otherwise it would join `finishers`, which may already have run or be in the middle of
    // the loop below.
    stateOf(controller).recentlyUpdated = true;
    LD_LOG(LDLogBitPerf, "Updating contents for %@", controller);
    _ldUpdateContentsWithCompletionHandlerAndError(controller, [finishers](const Ref<SysError>&) {
        // The screens show their errors themselves; the requesters only learn that the work is done.
        for (const Finisher& finisher : *finishers)
            finisher();
    });
    // Looked up again because the work may have forced the next update and so erased the entry; a
    // reference taken before it would dangle.
    UpdateState& state = stateOf(controller);
    state.queued = nullptr;
    // The controller is held until the window closes, so that a closed screen's state goes with it.
    SysQueue::main()->after(1.0, [controller] {
        auto it = states().find(controller.get());
        if (it == states().end() || it->second.owner.lock() != controller)
            return;
        it->second.recentlyUpdated = false;
        dropIfIdle(controller);
    });
}

void defaultRequestOnMain(const Ref<SysViewController>& controller, const Finisher& finisher) {
    // Several requests before the queued block runs give one update with several finishers.
    // Counted from the start of that update, a request at 0.4 seconds is finished without work,
    // and one at 1.2 seconds queues a new update. The finisher must not be empty, as it is called
    // unchecked.
    UpdateState& state = stateOf(controller);
    if (state.recentlyUpdated) {
        LD_LOG(LDLogBitPerf, "Skipped content update due to recent load %@", controller);
        finisher();
        return;
    }
    if (state.queued) {
        state.queued->push_back(finisher);
        LD_LOG(LDLogBitPerf, "Coalesced content update %@", controller);
        return;
    }
    auto finishers = std::make_shared<Finishers>(Finishers{finisher});
    // The block holds the finishers too, so forcing, which erases the entry, does not lose
    // requests already waiting.
    state.queued = finishers;
    // The queued update holds its controller, so it runs even once the screen has been closed.
    SysQueue::main()->async([controller, finishers] { beginUpdate(controller, finishers); });
}

/// A finisher whose count can be raised for each part that takes it.
struct CountedFinisher {
    std::shared_ptr<Pending> pending = std::make_shared<Pending>();
    Finisher finish;

    explicit CountedFinisher(std::function<void()> handler) {
        pending->handler = std::move(handler);
        // Shares the count rather than pointing at this object, which is gone by the time a later
        // part finishes. The handler is posted, not called here, so it never runs inside the
        // request.
        finish = [p = pending] {
            if (--p->count == 0 && p->handler)
                SysQueue::main()->async(std::move(p->handler));
        };
    }
    void pass(const Ref<SysViewController>& controller) {
        // Raised before the request goes out, since the controller may finish during the call.
        pending->count++;
        _ldSetContentsNeedUpdateWithHandler(controller, finish);
    }
};

void requestOnMain(const Ref<SysViewController>& controller, std::function<void()> handler) {
    // The handler is passed as a copy: when the controller declines, the forms below still need
    // it.
    if (LDContentRefresh* refresh = refreshOf(controller))
        if (refresh->_ldSetContentsNeedUpdateWithHandler(handler))
            return;

    if (auto tab = std::dynamic_pointer_cast<SysTabBarController>(controller)) {
        // Only the selected tab is brought up to date. With no tab selected there is nothing to
        // wait for, and the handler is posted straight away.
        if (Ref<SysViewController> selected = tab->selectedViewController())
            _ldSetContentsNeedUpdateWithHandler(selected, std::move(handler));
        else if (handler)
            SysQueue::main()->async(std::move(handler));
        return;
    }
    if (auto navigation = std::dynamic_pointer_cast<SysNavigationController>(controller)) {
        CountedFinisher counted(std::move(handler));
        std::vector<Ref<SysViewController>> stack = navigation->viewControllers();
        if (!stack.empty()) {
            // Only the root and the top screen are asked, not those between them. In a stack of
            // one they are the same screen, which must be passed once.
            if (stack.front() != stack.back())
                counted.pass(stack.front());
            counted.pass(stack.back());
        }
        // Gives back the own share of the count; without it the handler would never run. With an
        // empty stack it is the only share, so the handler is posted now.
        counted.finish();
        return;
    }
    if (auto split = std::dynamic_pointer_cast<SysSplitViewController>(controller)) {
        CountedFinisher counted(std::move(handler));
        std::vector<Ref<SysViewController>> children = split->viewControllers();
        for (const Ref<SysViewController>& child : children)
            counted.pass(child);
        counted.finish();
        return;
    }
    _ldDefaultSetContentsNeedUpdateWithHandler(controller, std::move(handler));
}

} // namespace

// A screen that overrides the request must call this form, because the general one would lead
// straight back to its override. With no controller the handler is dropped without running.
void _ldDefaultSetContentsNeedUpdateWithHandler(const Ref<SysViewController>& controller,
                                                std::function<void()> handler) {
    if (!controller)
        return;
    onMain([&] {
        CountedFinisher counted(std::move(handler));
        if (Ref<SysViewController> presented = controller->presentedViewController())
            counted.pass(presented);
        // Uses up the own share of the count, so the handler waits for this controller as well as
        // for the presented one.
        defaultRequestOnMain(controller, counted.finish);
    });
}

void _ldSetContentsNeedUpdateWithHandler(const Ref<SysViewController>& controller, std::function<void()> handler) {
    if (!controller)
        return;
    // Everything runs on the main queue, where the presented and child controllers may be read and the
    // counts are changed.
    onMain([&] { requestOnMain(controller, std::move(handler)); });
}

void _ldDefaultForceNextContentUpdate(const Ref<SysViewController>& controller) {
    if (!controller)
        return;
    // An update already queued still runs; the next request queues another beside it.
    onMain([&] { forget(controller.get()); });
}

void _ldForceNextContentUpdate(const Ref<SysViewController>& controller) {
    if (!controller)
        return;
    if (LDContentRefresh* refresh = refreshOf(controller))
        if (refresh->_ldForceNextContentUpdate())
            return;
    _ldDefaultForceNextContentUpdate(controller);
    // The children are gathered on the main queue, then each is forced by a call that makes its
    // own hop there. All tabs are forced, not just the selected one, so a tab chosen later loads
    // anew as well.
    std::vector<Ref<SysViewController>> children;
    onMain([&] {
        if (auto tab = std::dynamic_pointer_cast<SysTabBarController>(controller)) {
            children = tab->viewControllers();
        } else if (auto navigation = std::dynamic_pointer_cast<SysNavigationController>(controller)) {
            const auto& stack = navigation->viewControllers();
            if (!stack.empty()) {
                if (stack.front() != stack.back())
                    children.push_back(stack.front());
                children.push_back(stack.back());
            }
        } else if (auto split = std::dynamic_pointer_cast<SysSplitViewController>(controller)) {
            children = split->viewControllers();
        }
    });
    for (const Ref<SysViewController>& child : children)
        _ldForceNextContentUpdate(child);
}

// Works on the calling thread, without the move to the main queue that requests and forcing make.
// The presented controller gets a full reset, which goes on to whatever that one presents.
void _ldDefaultResetContents(const Ref<SysViewController>& controller) {
    if (!controller)
        return;
    _ldForceNextContentUpdate(controller);
    _ldResetContents(controller->presentedViewController());
}

void _ldResetContents(const Ref<SysViewController>& controller) {
    if (!controller)
        return;
    if (LDContentRefresh* refresh = refreshOf(controller)) {
        refresh->_ldResetContents();
        return;
    }
    if (auto tab = std::dynamic_pointer_cast<SysTabBarController>(controller)) {
        _ldDefaultResetContents(tab);
        // A copy, so that a child's reset may change the container's list during the loop.
        std::vector<Ref<SysViewController>> children = tab->viewControllers();
        for (const Ref<SysViewController>& child : children)
            _ldResetContents(child);
        return;
    }
    if (auto navigation = std::dynamic_pointer_cast<SysNavigationController>(controller)) {
        _ldDefaultResetContents(navigation);
        if (!navigation->viewControllers().empty()) {
            navigation->popToRootViewControllerAnimated(false);
            // Read again after the pop, as the stack has changed. Only the root is reset; the
            // screens above it have been popped.
            if (!navigation->viewControllers().empty())
                _ldResetContents(navigation->viewControllers().front());
        }
        return;
    }
    if (auto split = std::dynamic_pointer_cast<SysSplitViewController>(controller)) {
        // The split container itself and what it presents stay as they are.
        std::vector<Ref<SysViewController>> children = split->viewControllers();
        for (const Ref<SysViewController>& child : children)
            _ldResetContents(child);
        return;
    }
    _ldDefaultResetContents(controller);
}

// With no controller the handler is not called, while a controller without work of its own reports
// no error before this returns.
void _ldUpdateContentsWithCompletionHandlerAndError(const Ref<SysViewController>& controller,
                                                    LDContentRefresh::ErrorHandler handler) {
    if (!controller)
        return;
    if (LDContentRefresh* refresh = refreshOf(controller)) {
        // The caller's reference may be dropped during the work, for example when the screen is
        // closed; this one keeps the object alive until the call returns.
        Ref<SysViewController> keep = controller;
        refresh->_ldUpdateContentsWithCompletionHandlerAndError(std::move(handler));
        return;
    }
    if (handler)
        handler(nullptr);
}

void _ldDefaultHandleURLPathComponentsQuery(const Ref<SysViewController>& controller,
                                            const std::vector<std::string>& components, const std::string& query) {
    if (!controller)
        return;
    const auto& children = controller->childViewControllers();
    // The presented controller counts only when there are no children. A first child that takes no
    // URLs ends the path even if something is presented.
    Ref<SysViewController> next = children.empty() ? controller->presentedViewController() : children.front();
    if (answersURL(next))
        _ldHandleURLPathComponentsQuery(next, components, query);
}

void _ldHandleURLPathComponentsQuery(const Ref<SysViewController>& controller,
                                     const std::vector<std::string>& components, const std::string& query) {
    if (!controller)
        return;
    if (auto* handling = dynamic_cast<LDURLHandling*>(controller.get())) {
        Ref<SysViewController> keep = controller;
        handling->_ldHandleURLPathComponentsQuery(components, query);
        return;
    }
    Ref<SysViewController> next;
    if (auto tab = std::dynamic_pointer_cast<SysTabBarController>(controller)) {
        next = tab->selectedViewController();
    } else if (auto navigation = std::dynamic_pointer_cast<SysNavigationController>(controller)) {
        Ref<SysViewController> root =
            navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front();
        // Checked before the pop, so a path that the root cannot take leaves the user's stack as
        // it is.
        if (!answersURL(root))
            return;
        navigation->popToRootViewControllerAnimated(false);
        next = root;
    } else if (auto split = std::dynamic_pointer_cast<SysSplitViewController>(controller)) {
        next = split->viewControllers().empty() ? nullptr : split->viewControllers().front();
    } else {
        _ldDefaultHandleURLPathComponentsQuery(controller, components, query);
        return;
    }
    // Containers use up no components: the next controller receives the same path and query.
    if (answersURL(next))
        _ldHandleURLPathComponentsQuery(next, components, query);
}

Ref<LDBackgroundView> _ldBackgroundView(const Ref<SysViewController>& controller) {
    // An owner's answer is final: if it has no view, the table is not tried. With no controller
    // both casts give null and the result is none.
    if (const auto* own = dynamic_cast<const LDBackgroundViewOwner*>(controller.get()))
        return own->ldBackgroundView();
    auto* owner = dynamic_cast<LDTableViewOwner*>(controller.get());
    Ref<SysTableView> table = owner ? owner->tableView() : nullptr;
    return table ? std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()) : nullptr;
}

void ldAdjustBackgroundForSplitPosition(const Ref<SysViewController>& controller) {
    Ref<LDBackgroundView> background = _ldBackgroundView(controller);
    if (!background)
        return;
    DwEdgeInsets insets;
    if (Ref<SysSplitViewController> split = controller->splitViewController()) {
        // The split container lists its direct members, so a screen inside a navigation container
        // is looked up by that container.
        Ref<SysViewController> member = controller->navigationController();
        if (!member)
            member = controller;
        const auto& children = split->viewControllers();
        auto at = std::find(children.begin(), children.end(), member);
        if (at != children.end() && at != children.begin()) {
            const Ref<SysViewController>& first = children.front();
            // A first column 320 wide gives a second inset of -321; while its view is not loaded
            // the width counts as 0 and the inset is -1.
            double width = first->isViewLoaded() ? first->view()->bounds().size.width : 0;
            insets = {0, -(width + 1), 0, 0};
        }
    }
    // Also set when no split or later column was found, so that an inset from an earlier position
    // does not remain.
    background->setContentInsets(insets);
}

Ref<SysPopoverController> ldPopoverController(const Ref<SysViewController>& controller) {
    if (!controller)
        return nullptr;
    // Starts at the parent, so a controller that is itself a popover is not its own answer.
    for (Ref<SysViewController> parent = controller->parentViewController(); parent;
         parent = parent->parentViewController())
        if (auto popover = std::dynamic_pointer_cast<SysPopoverController>(parent))
            return popover;
    return nullptr;
}

} // namespace ludora
