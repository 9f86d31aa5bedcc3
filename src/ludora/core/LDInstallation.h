#pragma once

// Where an installed library finds its bundle and arenad: in the prefix it was
// installed into, laid out as PREFIX/share/ludora and PREFIX/libexec/ludora/arenad.

#include <filesystem>
#include <optional>

namespace ludora {

/// The installed prefix: the one that holds the running program (PREFIX/bin/game, or arenad in
/// PREFIX/libexec/ludora), else the one whose bin/arenactl comes first on PATH, so that a game built
/// elsewhere finds the library it was built against. A prefix counts when it holds the library's
/// bundle. None when neither does, and none but the program's own for a library built with its build
/// tree's look-ups, while that tree is there.
std::optional<std::filesystem::path> LDInstalledPrefix();

} // namespace ludora
