#pragma once

// The state of one search of the matchmaker, shared by its source files.

#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/requests/LDMatchPlayersDataRequest.h"

namespace ludora {

struct LDMatchmaker::Search {
    /// A copy of the game's request, taken at the call.
    Ref<LDMatchRequest> matchRequest;
    Ref<LDMatch> currentMatch;
    PlayerIDs currentPlayerIDs;
    bool combo = false;
    bool hosted = false;
    SearchHandler handler;
    Ref<LDMatchPlayersDataRequest> dataRequest;
    /// The match made or taken for a peer-to-peer search, until it is handed over or let go.
    Ref<LDMatch> match;
    /// Noted at once; the search's own request reports the cancel later.
    bool cancelled = false;
    bool ended = false;

    bool isLive() const { return !cancelled && !ended; }
};

/// What the matched entries of a peer-to-peer search give the match.
struct LDMatchedPeers {
    /// Players matched: each entry's "num-players", or 1.
    std::int64_t total = 0;
    /// The version every matched side can speak; an entry that names none speaks 0.
    std::uint8_t version = 1;
    /// One peer dictionary per entry, in answer order.
    std::vector<SysDictionary> peers;
};
LDMatchedPeers LDMatchedPeersFromEntries(const SysArray& entries, const std::optional<SysData>& sessionToken);

/// Why this device's connection data cannot start a search: the library's error, or error 1 when it gave
/// neither data nor error; none with data and no error.
Ref<SysError> LDConnectionDataFailure(const std::optional<SysData>& data, const Ref<SysError>& error);

} // namespace ludora
