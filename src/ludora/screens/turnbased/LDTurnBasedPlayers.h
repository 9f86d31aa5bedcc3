#pragma once

#include "ludora/host/base/SysObject.h"

#include <map>
#include <memory>
#include <string>

namespace ludora {

class LDPlayer;

/// The players of a match list by identifier: one table that the list, its sections and every row share,
/// so that a player loaded once is seen by all of them.
using LDTurnBasedPlayers = std::map<std::string, Ref<LDPlayer>>;

} // namespace ludora
