#pragma once

#include "ludora/host/ui/SysResponder.h"

#include <type_traits>

namespace ludora {

// Sections and buttons send their actions up the responder chain, from the table or the control, to
// whichever controller takes them, without knowing that controller. An action is a typed key
// (`SysAction<...>`), so the sender and the taker agree on its arguments: nothing, an integer, an
// object, or several values.

/// The first responder from `responder` up its chain that can perform `action`, asked with `responder`
/// as the sender; none when the chain ends.
Ref<SysResponder> _ldTargetForActionViaResponder(const SysActionKey& action, const Ref<SysResponder>& responder);

/// Performs `action` with `args` on its target from `responder`. False when there is none (nothing is
/// called then) or the target does not take it after all.
template <class... Args>
bool _ldSendActionViaResponder(const SysAction<Args...>& action, const Ref<SysResponder>& responder,
                               std::type_identity_t<Args>... args) {
    Ref<SysResponder> target = _ldTargetForActionViaResponder(action, responder);
    return target && target->performAction(action, std::move(args)...);
}

/// The same for an action that takes one object: without an object, the starting responder goes in
/// its place (when it is of the action's type).
template <class T>
bool _ldSendActionViaResponderWithObject(const SysAction<Ref<T>>& action, const Ref<SysResponder>& responder,
                                         Ref<T> object) {
    if (!object)
        object = std::dynamic_pointer_cast<T>(responder);
    return _ldSendActionViaResponder(action, responder, std::move(object));
}

} // namespace ludora
