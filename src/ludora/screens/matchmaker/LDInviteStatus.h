#pragma once

#include <cstdint>

namespace ludora {

/// Where a player of a matchmaker screen stands with its invitation, as the player rows show it and as
/// players carry it (`LDPlayer::inviteStatus`). Rows show any other number as `none`.
enum class LDInviteStatus : std::int32_t {
    none = 0,
    selected = 1,
    invited = 2,
    failed = 3,
    cancelled = 4,
    declined = 5,
    incompatible = 6,
    connecting = 7,
    ready = 8,
    disconnected = 9,
    cannotConnect = 10,
    noAnswer = 11,
    waitingForSignIn = 12,
    turnBasedReady = 13,
};

} // namespace ludora
