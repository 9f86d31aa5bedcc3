#pragma once

#include "ludora/host/base/SysValue.h"

#include <filesystem>
#include <optional>

namespace ludora {

/// Reads a JSON file that holds one dictionary (preferences, device facts,
/// information dictionaries, strings tables). Nothing when the file is absent,
/// unreadable, over the JSON reader's limits or holds anything but a dictionary.
std::optional<SysDictionary> SysReadDictionaryFile(const std::filesystem::path& path);

} // namespace ludora
