#pragma once

#include "ludora/host/base/SysCoding.h"

namespace ludora {

/// The classes that a game's own archives of scores, achievements and
/// achievement descriptions hold: give it to `SysKeyedUnarchiver::unarchive`.
const SysClassRegistry& LDPlayersArchiveClasses();

} // namespace ludora
