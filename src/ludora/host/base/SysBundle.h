#pragma once

#include "ludora/host/base/SysValue.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

// Keys of an information dictionary ("Info.json" in the bundle's folder).
inline constexpr const char* SysBundleIdentifierKey = "identifier";
inline constexpr const char* SysBundleVersionKey = "version";
inline constexpr const char* SysBundleNameKey = "name";
inline constexpr const char* SysBundleDisplayNameKey = "displayName";
/// The localisation used when none of the user's languages is offered.
inline constexpr const char* SysBundleDevelopmentRegionKey = "developmentRegion";

/// A folder of resources with an information dictionary. Localised resources
/// lie in "<language>.lproj" folders; a strings table "<Table>.strings.json" is
/// a JSON object of texts by key. A bundle need not have a folder at all: a game
/// can give its facts in code.
class SysBundle : public SysObject {
public:
    /// The bundle at `path`, read lazily; it may not exist.
    explicit SysBundle(std::filesystem::path path);

    /// The bundle of a folder; none when `path` is no folder.
    static Ref<SysBundle> bundleWithPath(const std::filesystem::path& path);
    /// The game's bundle: the folder named by LUDORA_MAIN_BUNDLE, else the executable's folder.
    static Ref<SysBundle> mainBundle();

    /// The name of the default strings table.
    static constexpr const char* kDefaultTable = "Localizable";
    /// The table of localised information-dictionary texts.
    static constexpr const char* kInfoDictionaryTable = "InfoPlist";

    const std::filesystem::path& bundlePath() const { return _path; }
    SysDictionary infoDictionary() const;
    /// A member of the information dictionary; none when it is missing.
    std::optional<SysValue> objectForInfoDictionaryKey(std::string_view key) const;
    /// Sets a member of the information dictionary in memory (a game without an Info.json names itself this way).
    void setInfoDictionaryValue(std::string key, SysValue value);
    std::string bundleIdentifier() const;

    /// The localisations ("en", "de"…) that the folder offers, sorted; read once.
    std::vector<std::string> localizations() const;
    /// The offered localisations in the order of the user's preferred languages, then the development one.
    std::vector<std::string> preferredLocalizations() const;

    /// The path of "name.type": in `localization`'s folder when one is named, else at the top of the bundle
    /// and then in the preferred localisations. None when no such file exists.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type,
                                                         std::string_view localization = {}) const;

    /// The text of `key` in `table` (empty: the default table) of the preferred localisations; `value` when
    /// no table has it, or the key itself when `value` is empty too. Tables are read once and kept.
    std::string localizedStringForKey(std::string_view key, std::string_view value, std::string_view table = {}) const;

    /// Reads a strings table file; none when it is missing or is no JSON object of texts.
    static std::optional<SysDictionary> readStringsTable(const std::filesystem::path& path);

    /// A value attached to this bundle object under `key`, made by `make` on first use and kept for the
    /// object's life. `make` runs once per key even when threads race.
    SysValue cachedValue(std::string_view key, const std::function<SysValue()>& make) const;

    std::string description() const override;

private:
    const SysDictionary& loadedInfo() const;
    const SysDictionary* table(const std::string& localization, const std::string& table) const;

    std::filesystem::path _path;
    mutable std::recursive_mutex _lock;
    mutable std::optional<SysDictionary> _info;
    mutable std::optional<std::vector<std::string>> _localizations;
    mutable std::map<std::string, std::optional<SysDictionary>, std::less<>> _tables;
    mutable SysDictionary _cached;
};

} // namespace ludora
