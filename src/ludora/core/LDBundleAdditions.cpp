#include "ludora/core/LDBundleAdditions.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDMelodexMetadata.h"

namespace ludora {

namespace {
std::optional<std::string> infoText(const SysBundle& bundle, const char* key) {
    auto value = bundle.objectForInfoDictionaryKey(key);
    return value && value->string() ? std::optional(*value->string()) : std::nullopt;
}
} // namespace

std::optional<std::filesystem::path> _ldPathForInviteSound(const Ref<SysBundle>& bundle) {
    if (!bundle)
        return std::nullopt;
    for (const char* type : {"ogg", "aif", "wav"})
        if (auto path = bundle->pathForResource("LDInvite", type))
            return path;
    return std::nullopt;
}

SysDictionary _ldMelodexMetadata(const Ref<SysBundle>& bundle) {
    if (!bundle)
        return {};
    SysValue metadata = bundle->cachedValue("LDMelodexMetadata", [&] {
        return SysValue(_ldMetadataForBundlePath(bundle->bundlePath()).value_or(SysDictionary()));
    });
    return *metadata.dictionary();
}

std::optional<std::string> _ldBundleVersion(const Ref<SysBundle>& bundle) {
    return bundle ? infoText(*bundle, SysBundleVersionKey) : std::nullopt;
}

std::optional<std::string> _ldLocalizedName(const Ref<SysBundle>& bundle) {
    if (!bundle)
        return std::nullopt;
    auto name = infoText(*bundle, SysBundleDisplayNameKey);
    if (!name)
        name = infoText(*bundle, SysBundleNameKey);
    if (!name)
        return std::nullopt;
    return LDGetLocalizedStringFromTableInBundle(*name, SysBundle::kInfoDictionaryTable, bundle);
}

std::optional<std::string> _ldItemName(const Ref<SysBundle>& bundle) {
    return _ldItemName(_ldMelodexMetadata(bundle));
}
bool _ldIsArenetEnabled(const Ref<SysBundle>& bundle) {
    return _ldIsArenetEnabled(_ldMelodexMetadata(bundle));
}
bool _ldIsArenetEverEnabled(const Ref<SysBundle>& bundle) {
    return _ldIsArenetEverEnabled(_ldMelodexMetadata(bundle));
}
bool _ldArenetEnabled(const Ref<SysBundle>& bundle) {
    return _ldIsArenetEverEnabled(bundle);
}
std::optional<std::int64_t> _ldTolvID(const Ref<SysBundle>& bundle) {
    return _ldTolvID(_ldMelodexMetadata(bundle));
}
std::optional<std::int64_t> _ldExternalVersion(const Ref<SysBundle>& bundle) {
    return _ldExternalVersion(_ldMelodexMetadata(bundle));
}
std::optional<SysDate> _ldPurchaseDate(const Ref<SysBundle>& bundle) {
    return _ldPurchaseDate(_ldMelodexMetadata(bundle));
}

} // namespace ludora
