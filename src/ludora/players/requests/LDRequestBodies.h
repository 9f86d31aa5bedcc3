#pragma once

#include "ludora/host/base/SysValue.h"
#include "ludora/players/LDGame.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace ludora {

class LDGameRecommendation;
class LDPlayer;

/// The descriptor of `game`; a request without game names the current game, which it then keeps in `game`.
SysDictionary LDDescriptorOfGameOrCurrent(Ref<LDGame>& game);

/// A body of the pairs before the first absent value.
SysDictionary LDBodyUntilAbsent(std::initializer_list<std::pair<const char*, SysValue>> entries);

/// Adds `key` = the player's identifier when the player has one.
void LDAddPlayerIdentifier(SysDictionary& body, const char* key, const Ref<LDPlayer>& player);

/// The descriptors of `games`, in their order.
SysArray LDDescriptorsOfGames(const std::vector<Ref<LDGame>>& games);

/// One entry of "game" (the descriptor) and "engine-id" (when it has one) per recommendation whose game
/// can be named, in their order.
SysArray LDRecommendedGameEntries(const std::vector<Ref<LDGameRecommendation>>& recommendations);

} // namespace ludora
