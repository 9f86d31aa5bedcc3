#pragma once

#include "ludora/tables/LDContentRefresh.h"

#include <functional>
#include <string>
#include <vector>

namespace ludora {

class LDBackgroundView;
class SysPopoverController;
class SysTableView;
class SysViewController;

/// A controller that shows a table answers it, so that its status area can be found.
class LDTableViewOwner {
public:
    virtual ~LDTableViewOwner() = default;
    virtual Ref<SysTableView> tableView() const = 0;
};

// Content updates of any host controller. Each call goes to the controller's own `LDContentRefresh`
// when it adopts it (and, for the request and the forcing, answers that it took the call), else to
// the tab, navigation or split container's forwarding form, else to the plain form. A call on none does
// nothing.

/// Asks for the controller's contents to be brought up to date. Requests made before the update begins
/// share it, and one made within a second of its start is answered without new work. The handler (may
/// be none) runs once, on the main queue, when the controller and the one it presents have both
/// finished. Callable from any thread; away from the main thread it waits for the main queue.
void _ldSetContentsNeedUpdateWithHandler(const Ref<SysViewController>& controller, std::function<void()> handler);
/// The next request starts new work, even within the second after the last one began. Any thread.
void _ldForceNextContentUpdate(const Ref<SysViewController>& controller);
/// Drops loaded contents so that the next appearance loads afresh, down through what is presented.
void _ldResetContents(const Ref<SysViewController>& controller);
/// The work of an update; a controller without work of its own is done at once.
void _ldUpdateContentsWithCompletionHandlerAndError(const Ref<SysViewController>& controller,
                                                    LDContentRefresh::ErrorHandler handler);
/// Leads a service URL's path into the screens below the controller.
void _ldHandleURLPathComponentsQuery(const Ref<SysViewController>& controller,
                                     const std::vector<std::string>& components, const std::string& query);

// The plain forms, for screens that override an operation and still want what every controller does.

void _ldDefaultSetContentsNeedUpdateWithHandler(const Ref<SysViewController>& controller,
                                                std::function<void()> handler);
void _ldDefaultForceNextContentUpdate(const Ref<SysViewController>& controller);
void _ldDefaultResetContents(const Ref<SysViewController>& controller);
void _ldDefaultHandleURLPathComponentsQuery(const Ref<SysViewController>& controller,
                                            const std::vector<std::string>& components, const std::string& query);

/// A controller whose status area is a view of its own rather than its table's background.
class LDBackgroundViewOwner {
public:
    virtual ~LDBackgroundViewOwner() = default;
    virtual Ref<LDBackgroundView> ldBackgroundView() const = 0;
};

/// The status area of the controller: its own when it has one (`LDBackgroundViewOwner`), else the one
/// behind its table, when it shows one.
Ref<LDBackgroundView> _ldBackgroundView(const Ref<SysViewController>& controller);
/// Keeps the status area of a controller right of a split container's first column clear of it.
void ldAdjustBackgroundForSplitPosition(const Ref<SysViewController>& controller);
/// The nearest popover above the controller's parent; none when there is none.
Ref<SysPopoverController> ldPopoverController(const Ref<SysViewController>& controller);

} // namespace ludora
