#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

class SysFileManager;
class SysHTTPURLResponse;
class SysURL;

/// The extended attribute that holds a cached file's expiry: 8 bytes, a double in
/// host byte order, the absolute time (seconds since 2001-01-01 UTC) after which
/// the file is stale. arenad reads the same attribute.
inline constexpr const char* LDCacheExpirationAttribute = "ludora-cache-expiration";

// Folders shared with arenad. The two roots are made, with their parents, on
// first use and answer the same path for the rest of the process; a folder that
// cannot be made is logged and answered all the same.

/// The caches folder, "Ludora".
std::string LDCacheRoot();
/// The library folder, "Ludora".
std::string LDSupportDataRoot();
/// LDCacheRoot, "Images", and the key's folder name when a key is given. Makes nothing.
std::string LDImageCacheRoot(std::optional<std::string_view> key = std::nullopt);
/// LDCacheRoot, "TurnBasedSessions", and the key's folder name when a key is given. Makes nothing.
std::string LDTurnBasedGameDataCacheRoot(std::optional<std::string_view> key = std::nullopt);
/// The same, keyed by the cache-key form of a web address.
std::string LDImageCacheRoot(const SysURL& key);
std::string LDTurnBasedGameDataCacheRoot(const SysURL& key);

/// The key as a cache key: every "/" and ":" becomes "_".
std::string cacheKeyRepresenation(std::string_view key);
/// The cache-key form of the address's absolute string.
std::string cacheKeyRepresenation(const SysURL& url);
/// The folder name the two sub-folder roots give a key: its cache-key form, with
/// "." and ".." (which would name the folder itself or its parent) as "_" and
/// "__" and a zero byte as "_", shortened to fit a file name when longer (SysFileManager::fileNameWithinLimit).
std::string LDCacheFolderNameForKey(std::string_view key);
/// "ld-get-profile-info-detailed-<id>" or "ld-get-profile-info-<id>".
std::string profileCacheKeyForPlayerIDDetailed(std::string_view playerID, bool detailed);

/// How long a web answer may be cached: its "Cache-Control" max-age, at most a
/// day, at least the preference minimumCacheTTL; 10 seconds without a max-age.
double _maxAge(const SysHTTPURLResponse& response);

// Extended attributes of cached files, through the host's file manager.

/// Reads at most `count` bytes of the attribute into `buffer`; the number read, or -1.
std::int32_t readXattrBytesCountWithNamePath(SysFileManager& manager, void* buffer, std::uint32_t count,
                                             std::string_view name, const std::string& path);
/// Failures are not reported.
void writeXattrBytesCountWithNamePath(SysFileManager& manager, const void* bytes, std::uint32_t count,
                                      std::string_view name, const std::string& path);
void removeXattrNamedPath(SysFileManager& manager, std::string_view name, const std::string& path);
/// The stored expiry, or 1.0 (long past) when the file has none.
double expirationIntervalOfFileAtPath(SysFileManager& manager, const std::string& path);
/// Stores now plus `seconds` as the file's expiry.
void setExpirationIntervalOfFileAtPath(SysFileManager& manager, double seconds, const std::string& path);

} // namespace ludora
