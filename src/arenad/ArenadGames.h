#pragma once

// Games that describe themselves: a bundle whose resource folder holds
// "ludora-game.json" is made known to the user's loopback service when the
// game first connects.

#include "ludora/host/ports/SysPort.h"

namespace ludora::arenad {

inline constexpr const char* ArenadGameFileName = "ludora-game.json";

/// Loads the game file of the client's bundle into the loopback service (`arenet games load`), once per file and
/// change while arenad runs. Does nothing for a service that arenad does not start itself.
void ArenadLoadGameOf(const SysPortClientIdentity& identity);

} // namespace ludora::arenad
