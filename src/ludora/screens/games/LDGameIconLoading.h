#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDGame;
class LDImageCellContents;

/// Shows `game`'s list icon in `contents`: the default icon at once unless the contents already show
/// this game, then the loaded icon, unless the contents have meanwhile been given another game.
void loadIconForGame(const Ref<LDImageCellContents>& contents, const Ref<LDGame>& game);

} // namespace ludora
