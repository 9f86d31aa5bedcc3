/*
 * Picks out of an event the touches of one view, compared by identity and kept in order.
 */
#include "ludora/host/ui/SysEvent.h"

#include "ludora/host/ui/SysTouch.h"

namespace ludora {

SysTouchSet SysEvent::touchesForView(const SysView* view) const {
    SysTouchSet result;
    for (const Ref<SysTouch>& touch : _touches)
        if (touch->view().get() == view)
            result.push_back(touch);
    return result;
}

} // namespace ludora
