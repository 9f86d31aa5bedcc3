#pragma once

// The service's data folder and the few files it writes itself.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludora::arenet {

/// $XDG_DATA_HOME/ludora/arenet, else ~/.local/share/ludora/arenet.
std::filesystem::path defaultDataFolder();
/// Makes the folder (readable by its owner only) when it does not exist.
void prepareDataFolder(const std::filesystem::path& folder);
/// Opens a new file that only its owner may read or write (mode as fopen's).
FILE* openPrivateFile(const std::filesystem::path& path, const char* mode);
/// Writes a file through a temporary one beside it, so a reader never sees a part.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents);
/// The whole file, or nothing when it cannot be read or is larger than `limit`.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t limit);

} // namespace ludora::arenet
