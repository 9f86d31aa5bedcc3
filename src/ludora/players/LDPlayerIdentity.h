#pragma once

#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>

namespace ludora {

class LDPlayer;

// What games, scores, leaderboards and achievements need to know of players.

/// The player's identifier; none for no player or a player without one.
std::optional<std::string> LDPlayerIdentifierOf(const Ref<LDPlayer>& player);
/// The local player, as a player.
Ref<LDPlayer> LDLocalPlayerAsPlayer();
/// The local player's identifier; none while nobody is signed in.
std::optional<std::string> LDLocalPlayerIdentifier();
/// Equality and hash of players, for the objects that pair a player with something.
bool LDPlayersEqual(const Ref<LDPlayer>& a, const Ref<LDPlayer>& b);
std::size_t LDPlayerHash(const Ref<LDPlayer>& player);
std::string LDPlayerDescription(const Ref<LDPlayer>& player);

} // namespace ludora
