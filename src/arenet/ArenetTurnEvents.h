#pragma once

// Each player's queue of turn-based events, by game. An event is {"match-id",
// "command"}; fetching one takes it off the queue. While a queue holds events,
// the player's devices are told so with "LDAcceptedTurnBasedGameEvent" for that
// game: after each change, each fetch that leaves more, each sign-in and each
// new push connection. Call everything with the database's lock held.

#include "ArenetDatabase.h"

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora::arenet {

class ArenetService;

/// The kinds of event that a device handles.
enum class ArenetTurnEvent : std::int64_t {
    Accepted = 80, // the player accepted the invitation outside the game: the game accepts without asking
    Turn = 81,     // it is now this player's turn (or the player is invited and it is the invitation's turn)
    Ended = 82,    // the match ended
    Changed = 85,  // something else of the match changed
};

class ArenetTurnEvents {
public:
    /// Queues an event for the player and tells the player's devices.
    static void queue(ArenetService& service, std::int64_t account, const std::string& game,
                      const std::string& sessionID, ArenetTurnEvent event);
    /// Takes the oldest event of the player for the game; nothing when none waits.
    static std::optional<SysDictionary> take(ArenetService& service, std::int64_t account, const std::string& game);
    /// Tells the player's devices when events of the game wait.
    static void announce(ArenetService& service, std::int64_t account, const std::string& game);
    /// The same for every game that has events waiting for the player.
    static void announceAll(ArenetService& service, std::int64_t account);
};

} // namespace ludora::arenet
