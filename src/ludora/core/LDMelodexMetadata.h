#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ludora {

// The store's metadata of an installed application: the file "MelodexMetadata.json" in the folder that
// holds the application's bundle. These read a metadata dictionary.

/// The file's name beside an application bundle.
inline constexpr const char* LDMelodexMetadataFileName = "MelodexMetadata.json";
/// The store's download-info entry, where an older store put the purchase date.
inline constexpr const char* LDMelodexDownloadInfoKey = "downloadInfo";

/// The metadata of the application bundle at `bundlePath`; none when the file is missing or unreadable.
std::optional<SysDictionary> _ldMetadataForBundlePath(const std::filesystem::path& bundlePath);

std::optional<std::string> _ldItemName(const SysDictionary& metadata);
bool _ldIsArenetEnabled(const SysDictionary& metadata);
bool _ldIsArenetEverEnabled(const SysDictionary& metadata);
/// The store item identifier.
std::optional<std::int64_t> _ldTolvID(const SysDictionary& metadata);
std::optional<std::int64_t> _ldExternalVersion(const SysDictionary& metadata);
/// "purchaseDate", or the one inside the download-info entry: a date, or a text "2011-03-04T05:06:07Z" in GMT.
std::optional<SysDate> _ldPurchaseDate(const SysDictionary& metadata);

} // namespace ludora
