#pragma once

// The calls from the local player up into the multiplayer module: looking for
// an accepted invite or a turn-based event, and reading the accepted invite.
// The multiplayer module registers them; until it does, each does nothing.

#include "ludora/host/base/SysObject.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

class LDInvite;

struct LDMultiplayerLink {
    /// The shared matchmaker fetches an accepted invite or players to invite.
    std::function<void()> lookForInvite;
    /// The shared turn-based event handler fetches the waiting event.
    std::function<void()> lookForEvent;
    std::function<std::optional<std::string>(const Ref<LDInvite>& invite)> inviteIDOf;
    std::function<std::optional<std::string>(const Ref<LDInvite>& invite)> inviterOf;
    std::function<void(const Ref<LDInvite>& invite)> markCancelled;

    /// The registered calls (a copy; any thread).
    static LDMultiplayerLink current();
    static void setCurrent(LDMultiplayerLink link);
};

} // namespace ludora
