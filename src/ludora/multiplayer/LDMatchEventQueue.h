#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <vector>

namespace ludora {

/// A match's record of one player: the data that waits for a delegate, the player's connection information,
/// its state and the steps of its relay. Read and written only under the match lock.
struct LDMatchEventQueue {
    /// Set once the waiting data has been handed over; from then on data goes straight to the delegate.
    bool okToSend = false;
    /// Received data waiting to be handed over, oldest first.
    std::vector<SysData> events;
    SysDictionary connectionInfo;
    bool relayInitiated = false;
    bool hasInitRelayInfo = false;
    bool hasUpdateRelayInfo = false;
    std::int32_t playerState = 0;
    /// Counted off the match's expected player count.
    bool counted = false;
    /// The last state that had no delegate to go to; 0 when none.
    std::int32_t deferedPlayerState = 0;
};

} // namespace ludora
