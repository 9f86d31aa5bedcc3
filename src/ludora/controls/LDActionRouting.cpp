/*
 * Finds an action's target by asking the starting responder, or gives null without one.
 */
#include "ludora/controls/LDActionRouting.h"

namespace ludora {

Ref<SysResponder> _ldTargetForActionViaResponder(const SysActionKey& action, const Ref<SysResponder>& responder) {
    return responder ? responder->targetForActionWithSender(action, responder) : nullptr;
}

} // namespace ludora
