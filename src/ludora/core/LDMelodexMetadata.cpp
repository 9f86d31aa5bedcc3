/*
 * Reads the store's metadata file that lies beside an application bundle and picks typed values
 * out of it. _ldMetadataForBundlePath yields the dictionary that the other functions take; each of
 * them looks up its entry again and keeps no state. An entry that is missing or of the wrong kind
 * gives none, or false for the two flags.
 */
#include "ludora/core/LDMelodexMetadata.h"

#include "ludora/host/base/SysDateFormatter.h"
#include "ludora/host/base/SysDictionaryFile.h"

namespace ludora {

namespace {

const SysValue* member(const SysDictionary& dictionary, std::string_view key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

std::optional<std::int64_t> number(const SysDictionary& metadata, std::string_view key) {
    const SysValue* value = member(metadata, key);
    if (!value || !value->isNumber())
        return std::nullopt;
    return value->int64Value();
}

bool flag(const SysDictionary& metadata, std::string_view key) {
    const SysValue* value = member(metadata, key);
    return value && value->boolValue();
}

SysDateFormatter& storeDateFormatter() {
    // The fixed locale keeps the user's own settings out of the parsing. The Z is quoted in the
    // pattern and so is plain text that carries no zone, which is why the zone has to be set to
    // GMT separately.
    static auto* formatter = [] {
        auto made = new Ref<SysDateFormatter>(make<SysDateFormatter>(make<SysLocale>("en_US_POSIX")));
        (*made)->setDateFormat("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'");
        (*made)->setTimeZoneSecondsFromGMT(0);
        return made;
    }();
    return **formatter;
}

} // namespace

std::optional<SysDictionary> _ldMetadataForBundlePath(const std::filesystem::path& bundlePath) {
    // "Game/" names the same folder as "Game", whose parent holds the file; the parent of "Game/" is "Game".
    std::filesystem::path bundle = bundlePath.has_filename() ? bundlePath : bundlePath.parent_path();
    // "/apps/Game" and "/apps/Game/" both lead to "/apps/MelodexMetadata.json".
    return SysReadDictionaryFile(bundle.parent_path() / LDMelodexMetadataFileName);
}

std::optional<std::string> _ldItemName(const SysDictionary& metadata) {
    const SysValue* value = member(metadata, "itemName");
    return value && value->string() ? std::optional(*value->string()) : std::nullopt;
}

bool _ldIsArenetEnabled(const SysDictionary& metadata) {
    return flag(metadata, "arenetEnabled");
}
bool _ldIsArenetEverEnabled(const SysDictionary& metadata) {
    return flag(metadata, "arenetEverEnabled");
}
std::optional<std::int64_t> _ldTolvID(const SysDictionary& metadata) {
    return number(metadata, "itemId");
}
std::optional<std::int64_t> _ldExternalVersion(const SysDictionary& metadata) {
    return number(metadata, "externalVersion");
}

std::optional<SysDate> _ldPurchaseDate(const SysDictionary& metadata) {
    const SysValue* value = member(metadata, "purchaseDate");
    // The nested entry is consulted only when the outer one is absent. An outer entry that is
    // neither a date nor a text ends in none, even if the nested one would be usable.
    if (!value)
        if (const SysValue* info = member(metadata, LDMelodexDownloadInfoKey); info && info->dictionary())
            value = member(*info->dictionary(), "purchaseDate");
    if (!value)
        return std::nullopt;
    if (auto date = value->date())
        return date;
    if (const std::string* text = value->string())
        return storeDateFormatter().dateFromString(*text);
    return std::nullopt;
}

} // namespace ludora
