#pragma once

// Small pieces that the real-time matchmaker's screen tests share: waiting for the requests, match
// requests, players, the slots as text and seating a player in a slot.

#include "core/daemon/LDRequestTestSupport.h"
#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/host/base/SysValue.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ludora::test {

/// Runs the main queue until no request is on its way, without moving the clock.
inline void idle() {
    for (int i = 0; i < 3; ++i) {
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
        LDRunMainFor(std::chrono::milliseconds(20));
    }
}

/// The value under `key`; none when it is missing.
inline const SysValue* in(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

inline Ref<LDMatchRequest> request(std::uint32_t min, std::uint32_t max) {
    auto made = make<LDMatchRequest>();
    made->setMinPlayers(min);
    made->setMaxPlayers(max);
    return made;
}

/// A player "G:alias" with that alias.
inline Ref<LDPlayer> somebody(const std::string& alias) {
    return make<LDPlayer>(playerRecord("G:" + alias, alias));
}

/// "me" for the local player, "-" for an empty slot, else the alias and status.
inline std::vector<std::string> slots(const Ref<LDMatchmakerViewControllerPrivate>& screen) {
    std::vector<std::string> names;
    for (const auto& slot : screen->invitedFriends()) {
        if (slot->isLocalPlayer())
            names.push_back("me");
        else if (slot == screen->emptyPlayer())
            names.push_back("-");
        else
            names.push_back(slot->alias().value_or("?") + ":" + std::to_string(slot->inviteStatus()));
    }
    return names;
}

/// Puts `player` into the screen's first empty slot, or at the end, in `status`, as the invitations do, and
/// has the screen show it.
inline void seat(const Ref<LDMatchmakerViewControllerPrivate>& screen, const Ref<LDPlayer>& player,
                 LDInviteStatus status) {
    player->setInviteStatus(static_cast<std::int32_t>(status));
    auto& list = const_cast<std::vector<Ref<LDPlayer>>&>(screen->invitedFriends());
    auto empty = std::find(list.begin(), list.end(), screen->emptyPlayer());
    if (empty != list.end())
        *empty = player;
    else
        list.push_back(player);
    screen->reloadTableData();
}

} // namespace ludora::test
