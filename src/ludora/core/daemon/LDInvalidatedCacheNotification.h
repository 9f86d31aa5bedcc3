#pragma once

namespace ludora {

/// arenad's notice that cached data are stale, posted on the default centre on the main thread.
inline constexpr const char* LDInvalidatedCacheNotificationName = "LDInvalidatedCacheNotificationName";
/// Its user-information key for the pictures that changed: an array of their address strings.
inline constexpr const char* LDPhotosChangedKey = "LDPhotosChangedKey";

} // namespace ludora
