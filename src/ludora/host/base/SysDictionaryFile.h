#pragma once

#include "ludora/host/base/SysValue.h"

#include <filesystem>
#include <optional>

namespace ludora {

/// Reads a JSON file that holds one dictionary (preferences, device facts).
/// Nothing when the file is absent, too large, too deep or no such dictionary.
std::optional<SysDictionary> SysReadDictionaryFile(const std::filesystem::path& path);

/// Writes `dictionary` as JSON, atomically: a reader sees the old file or the
/// new one, never a part. False when a value cannot be written as JSON (data,
/// dates, errors, objects) or the file cannot be written.
bool SysWriteDictionaryFile(const std::filesystem::path& path, const SysDictionary& dictionary);

} // namespace ludora
