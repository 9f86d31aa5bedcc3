/*
 * Finds resource files, localised texts and information values in one folder, reading each source
 * on first use and keeping the result in memory. The localisation order from
 * preferredLocalizations drives both the file lookup and the text lookup, and it rests on the
 * folder's .lproj names, the user's languages and the development region. The caches are mutable
 * members filled from const methods, so they are touched only under _lock. That lock is recursive,
 * which lets a method holding it call another that takes it again.
 */
#include "ludora/host/base/SysBundle.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysDictionaryFile.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysLocale.h"

#include <algorithm>
#include <cstdlib>

namespace ludora {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& path) {
    // The error_code overload makes a missing or unreachable path answer false instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string baseLanguage(std::string_view tag) {
    // "pt-BR" and "pt_BR" both give "pt". Without a separator, find_first_of answers npos and
    // substr keeps the whole tag.
    return std::string(tag.substr(0, tag.find_first_of("-_")));
}

} // namespace

SysBundle::SysBundle(fs::path path)
    : _path(std::move(path)) {}

Ref<SysBundle> SysBundle::bundleWithPath(const fs::path& path) {
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error))
        return nullptr;
    return ludora::make<SysBundle>(path);
}

Ref<SysBundle> SysBundle::mainBundle() {
    // Runs on the first call only, so later changes of the environment variable have no effect. A
    // variable set to empty text counts as unset.
    static auto* bundle = [] {
        const char* named = std::getenv("LUDORA_MAIN_BUNDLE");
        fs::path path = named && *named ? fs::path(named) : SysApplication::executablePath().parent_path();
        return new Ref<SysBundle>(ludora::make<SysBundle>(path));
    }();
    return *bundle;
}

std::optional<SysDictionary> SysBundle::readStringsTable(const fs::path& path) {
    auto table = SysReadDictionaryFile(path);
    if (!table)
        return std::nullopt;
    SysDictionary texts;
    // Entries that are not texts are dropped without failing the table. localizedStringForKey
    // relies on this when it dereferences string() unchecked.
    for (const auto& [key, text] : *table)
        if (text.string())
            texts.emplace(key, text);
    return texts;
}

// Call with _lock held, since it may fill _info. A file that cannot be read counts as an empty
// dictionary, which is kept, so the file is not tried again.
const SysDictionary& SysBundle::loadedInfo() const {
    if (!_info) {
        _info = SysReadDictionaryFile(_path / "Info.json").value_or(SysDictionary());
    }
    return *_info;
}

SysDictionary SysBundle::infoDictionary() const {
    std::lock_guard lock(_lock);
    return loadedInfo();
}

std::optional<SysValue> SysBundle::objectForInfoDictionaryKey(std::string_view key) const {
    std::lock_guard lock(_lock);
    const auto& info = loadedInfo();
    auto found = info.find(key);
    if (found == info.end())
        return std::nullopt;
    return found->second;
}

void SysBundle::setInfoDictionaryValue(std::string key, SysValue value) {
    std::lock_guard lock(_lock);
    // Loading first gives _info a value to write into and keeps the file's other members beside
    // the new one.
    loadedInfo();
    (*_info)[std::move(key)] = std::move(value);
}

std::string SysBundle::bundleIdentifier() const {
    auto value = objectForInfoDictionaryKey(SysBundleIdentifierKey);
    return value && value->string() ? *value->string() : std::string();
}

std::vector<std::string> SysBundle::localizations() const {
    std::lock_guard lock(_lock);
    if (_localizations)
        return *_localizations;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(_path, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".lproj" && it->is_directory(error))
            names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    // The list is kept even when it is empty, so folders added later are not seen by this object.
    _localizations = names;
    return names;
}

std::vector<std::string> SysBundle::preferredLocalizations() const {
    auto offered = localizations();
    std::vector<std::string> chosen;
    auto add = [&](const std::string& name) {
        if (std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            chosen.push_back(name);
    };
    auto canonical = [](const std::string& name) {
        return SysLocale::canonicalLanguageIdentifier(name);
    };
    // For each language, exact matches come before those that share only the base language, and
    // add skips names already chosen. With "de", "en" and "fr" offered, user languages "fr-CA" and
    // "de", and development region "en", the result is "fr", "de", "en".
    for (const auto& language : SysLocale::preferredLanguages()) {
        for (const auto& name : offered)
            if (canonical(name) == language)
                add(name);
        for (const auto& name : offered)
            if (baseLanguage(canonical(name)) == baseLanguage(language))
                add(name);
    }
    auto development = objectForInfoDictionaryKey(SysBundleDevelopmentRegionKey);
    std::string fallback = development && development->string() ? *development->string() : "en";
    for (const auto& name : offered)
        if (name == fallback || baseLanguage(canonical(name)) == baseLanguage(canonical(fallback)))
            add(name);
    // When nothing matched, the first name in sorted order is used, so the result is empty only if
    // nothing is offered.
    if (chosen.empty() && !offered.empty())
        add(offered.front());
    return chosen;
}

std::optional<fs::path> SysBundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view localization) const {
    std::string file(name);
    if (!type.empty())
        file += "." + std::string(type);
    // Separators and dot names are refused, so the lookup concerns only direct entries of a
    // folder.
    if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..")
        return std::nullopt;
    if (localization.find('/') != std::string_view::npos || localization == "..")
        return std::nullopt;
    // A named localisation is final: a miss there does not fall back to the top folder or to other
    // languages.
    if (!localization.empty()) {
        auto path = _path / (std::string(localization) + ".lproj") / file;
        return isFile(path) ? std::optional(path) : std::nullopt;
    }
    if (isFile(_path / file))
        return _path / file;
    for (const auto& language : preferredLocalizations())
        if (auto path = _path / (language + ".lproj") / file; isFile(path))
            return path;
    return std::nullopt;
}

// Call with _lock held. A table that cannot be read is stored as nullopt, so its file is tried
// only once. Map nodes stay in place when others are inserted, so the returned pointer outlasts
// later additions.
const SysDictionary* SysBundle::table(const std::string& localization, const std::string& name) const {
    std::string key = localization + "/" + name;
    auto found = _tables.find(key);
    if (found == _tables.end())
        found =
            _tables.emplace(key, readStringsTable(_path / (localization + ".lproj") / (name + ".strings.json"))).first;
    return found->second ? &*found->second : nullptr;
}

std::string SysBundle::localizedStringForKey(std::string_view key, std::string_view value,
                                             std::string_view tableName) const {
    std::string name = tableName.empty() ? kDefaultTable : std::string(tableName);
    auto languages = preferredLocalizations();
    std::lock_guard lock(_lock);
    // The search goes key by key: a text missing from the first language's table is taken from the
    // next language that has it.
    for (const auto& language : languages)
        if (const SysDictionary* texts = table(language, name))
            if (auto found = texts->find(key); found != texts->end())
                return *found->second.string();
    return std::string(value.empty() ? key : value);
}

SysValue SysBundle::cachedValue(std::string_view key, const std::function<SysValue()>& make) const {
    std::lock_guard lock(_lock);
    if (auto found = _cached.find(key); found != _cached.end())
        return found->second;
    // Runs under the recursive lock, so make may call this bundle's methods on the same thread,
    // while other threads that need the lock wait until it returns.
    SysValue value = make();
    _cached.emplace(std::string(key), value);
    return value;
}

std::string SysBundle::description() const {
    return SysFormat("<SysBundle %@>", _path.string());
}

} // namespace ludora
