#pragma once

#include "ludora/host/base/SysValue.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace ludora {

/// The folder of the device that holds the store client's files: "Store" in the device folder.
std::filesystem::path SysStoreFolder();

/// The JSON value of `name` in the store folder; nothing when the file is absent or unreadable.
std::optional<SysValue> SysStoreReadFile(std::string_view name);

/// The domain of the store client's errors.
inline constexpr const char* SysStoreErrorDomain = "SysStoreErrorDomain";
/// The store cannot be reached: its catalogue is missing.
inline constexpr std::int64_t SysStoreErrorUnavailable = 1;
/// A store file is not in its form.
inline constexpr std::int64_t SysStoreErrorCorrupt = 2;

} // namespace ludora
