/*
 * Picks the folder that holds the library's texts once per process, wraps it in a bundle, and
 * looks texts up in that bundle or in one the caller passes. A look-up without a language is left
 * to the bundle's own choice. With a language, the identifier is matched against the bundle's
 * localisations and the strings table of the match is read directly. If there is no match, no such
 * table or no readable one, the bundle's own choice answers after all.
 */
#include "ludora/core/LDLocalization.h"

#include "ludora/core/LDInstallation.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysLocale.h"

#include <cstdlib>

namespace ludora {

namespace fs = std::filesystem;

namespace {

fs::path findLibraryResources() {
    std::error_code error;
    // An empty variable counts as unset. A non-empty one wins over every place below and is taken
    // without checking that the folder exists.
    if (const char* named = std::getenv("LUDORA_RESOURCES"); named && *named)
        return named;
    if (auto prefix = LDInstalledPrefix())
        return *prefix / "share" / "ludora";
#ifdef LUDORA_BUILD_RESOURCE_DIR
    if (fs::path built = LUDORA_BUILD_RESOURCE_DIR; fs::is_directory(built, error))
        return built;
#endif
    return SysApplication::systemRootDirectory() / "share" / "ludora";
}

/// Canonical language identifier to the name of one of the bundle's localisations.
SysDictionary languageMap(const SysBundle& bundle) {
    SysDictionary map;
    // emplace keeps the first entry, so of two names with the same canonical identifier the one
    // listed first is used.
    for (const auto& name : bundle.localizations())
        if (auto canonical = SysLocale::canonicalLanguageIdentifier(name); !canonical.empty())
            map.emplace(canonical, name);
    return map;
}

} // namespace

Ref<SysBundle> LDLudoraBundle() {
    // Never freed, so code that runs during static destruction still gets the bundle. The folder
    // is chosen on the first call; later changes of the environment have no effect.
    static auto* bundle = new Ref<SysBundle>(make<SysBundle>(findLibraryResources()));
    return *bundle;
}

std::string LDGetLocalizedStringFromTableInBundle(std::string_view key, std::string_view table,
                                                  const Ref<SysBundle>& bundle) {
    if (SysApplication::isDrawingLaunchSnapshot())
        return " ";
    return _ldLocalizedStringForKeyValueTableLanguage(bundle, key, key, table, std::nullopt);
}

std::string _ldLocalizedStringForKeyValueTableLanguage(const Ref<SysBundle>& bundle, std::string_view key,
                                                       std::string_view value, std::string_view table,
                                                       const std::optional<std::string>& language) {
    if (!bundle)
        return std::string(value);
    if (!language)
        return bundle->localizedStringForKey(key, value, table);
    std::string tableName = table.empty() ? SysBundle::kDefaultTable : std::string(table);
    // One map per bundle: each bundle offers its own localisations.
    SysValue map = bundle->cachedValue("LDLanguageMap", [&] { return SysValue(languageMap(*bundle)); });
    const SysValue* localization = map[SysLocale::canonicalLanguageIdentifier(*language)];
    if (localization && localization->string()) {
        auto path = bundle->pathForResource(tableName, "strings.json", *localization->string());
        if (path) {
            if (auto texts = SysBundle::readStringsTable(*path)) {
                // Once this table has been read its answer is final: a missing key gives `value`,
                // not the text of another language.
                auto found = texts->find(key);
                return found == texts->end() ? std::string(value) : *found->second.string();
            }
        }
    }
    return bundle->localizedStringForKey(key, value, tableName);
}

} // namespace ludora
