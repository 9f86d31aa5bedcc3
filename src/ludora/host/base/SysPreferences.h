#pragma once

#include "ludora/host/base/SysValue.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// The device's preference store: values by domain and key, shared by every
/// process and thread of the device. Each domain is one JSON file in the
/// device folder's "Preferences" folder.
///
/// Reads answer from memory. `synchronize` picks up what other processes wrote
/// and costs one `stat` when nothing changed, so it may be called often. A write
/// goes to the file at once: under a lock on the domain, the file is read again
/// and only the keys written are changed, so two processes writing different
/// keys lose none of each other's.
class SysPreferences {
public:
    /// Keys and their new values; an empty optional removes the key.
    using Changes = std::map<std::string, std::optional<SysValue>, std::less<>>;

    /// The key's value, or nothing when the domain has no such key.
    static std::optional<SysValue> copyValue(std::string_view key, std::string_view domain);
    /// Sets (or, with nothing, removes) one key and writes the domain. False when the
    /// value cannot be stored as JSON (data, dates, errors, objects, texts that are no
    /// UTF-8, infinite reals) or the file cannot be written; nothing changes then.
    static bool setValue(std::string_view key, std::optional<SysValue> value, std::string_view domain);
    /// Several keys in one write.
    static bool setValues(const Changes& changes, std::string_view domain);
    /// Reads the domain again when its file changed since it was last read.
    static void synchronize(std::string_view domain);

    /// Posts SysPreferencesDidChangeNotification for `key` of `domain` on the default centre.
    static void postChange(std::string_view domain, std::string_view key);

    /// The file that holds `domain`.
    static std::filesystem::path fileForDomain(std::string_view domain);
};

/// Posted by SysPreferences::postChange, with the domain and the key in its user information.
inline constexpr const char* SysPreferencesDidChangeNotification = "SysPreferencesDidChange";
inline constexpr const char* SysPreferencesDomainKey = "domain";
inline constexpr const char* SysPreferencesKeyKey = "key";

} // namespace ludora
