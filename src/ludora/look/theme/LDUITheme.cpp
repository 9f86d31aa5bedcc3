#include "ludora/look/theme/LDUITheme.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/look/images/LDImageSource.h"

namespace ludora {

namespace {

std::string libraryIdentifier() {
    std::string identifier = LDLudoraBundle() ? LDLudoraBundle()->bundleIdentifier() : std::string();
    return identifier.empty() ? "net.ludora.Ludora" : identifier;
}

} // namespace

LDUITheme::LDUITheme()
    : LDUITheme(LDImageAtlas::imageAtlasWithNameInBundle("Ludora", LDLudoraBundle())) {}

LDUITheme::LDUITheme(Ref<LDImageAtlas> atlas)
    : _resourceCache(make<SysCache>(libraryIdentifier() + ".theme.cache"))
    , _imageAtlas(std::move(atlas)) {}

Ref<LDUITheme> LDUITheme::sharedTheme() {
    static auto* theme = new Ref<LDUITheme>(make<LDUITheme>());
    return *theme;
}

void LDUITheme::clearResourceCache() {
    _resourceCache->removeAllObjects();
    _imageAtlas->clearCache();
    LDImageSource::clearCache();
}

Ref<SysImage> LDUITheme::imageNamed(const std::string& name) const {
    return _imageAtlas->imageNamed(name);
}

Ref<SysColor> LDUITheme::color(LDThemeColor which) const {
    const LDThemeColorEntry& entry = LDThemeColorEntryFor(which);
    switch (entry.kind) {
    case LDThemeColorEntry::alias:
        return color(entry.aliasOf);
    case LDThemeColorEntry::pattern: {
        if (auto kept = _resourceCache->objectForKey<SysColor>(entry.operation))
            return kept;
        auto made = SysColor::colorWithPatternImage(_imageAtlas->imageNamed(entry.atlasName));
        if (made)
            _resourceCache->setObjectForKey(made, entry.operation);
        return made;
    }
    case LDThemeColorEntry::rgb255:
        return SysColor::colorWithRGBA(entry.red / 255.0f, entry.green / 255.0f, entry.blue / 255.0f, entry.alpha);
    case LDThemeColorEntry::rgb:
        return SysColor::colorWithRGBA(entry.red, entry.green, entry.blue, entry.alpha);
    case LDThemeColorEntry::white:
        return SysColor::colorWithWhiteAlpha(entry.red, entry.alpha);
    }
    return nullptr;
}

Ref<SysFont> LDUITheme::font(LDThemeFont which, double size) const {
    const LDThemeFontEntry& entry = LDThemeFontEntryFor(which);
    double points = entry.size > 0 ? entry.size : size;
    std::string_view face = entry.face;
    if (face == ".System")
        return SysFont::systemFontOfSize(points);
    if (face == ".System-Bold")
        return SysFont::boldSystemFontOfSize(points);
    return SysFont::fontWithNameSize(entry.face, points);
}

} // namespace ludora
