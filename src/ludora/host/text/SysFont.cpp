/*
 * Wraps text-layout fonts as host font objects. The factories ask `TyFont` for a face and pass the
 * answer through one helper, which turns a missing face into null, so callers must check the
 * result.
 */
#include "ludora/host/text/SysFont.h"

#include <functional>

namespace ludora {

namespace {

Ref<SysFont> wrap(Ref<TyFont> font) {
    return font ? make<SysFont>(std::move(font)) : nullptr;
}

} // namespace

// `font` must not be null: the accessors, `isEqual` and `hash` use it without a check.
SysFont::SysFont(Ref<TyFont> font)
    : _font(std::move(font)) {}

Ref<SysFont> SysFont::fontWithNameSize(const std::string& name, double pointSize) {
    return wrap(TyFont::fontWithName(name, pointSize));
}

Ref<SysFont> SysFont::systemFontOfSize(double pointSize) {
    return wrap(TyFont::systemFont(pointSize));
}

Ref<SysFont> SysFont::boldSystemFontOfSize(double pointSize) {
    return wrap(TyFont::boldSystemFont(pointSize));
}

Ref<SysFont> SysFont::fontWithSize(double pointSize) const {
    return wrap(_font->fontWithSize(pointSize));
}

bool SysFont::isEqual(const SysObject& other) const {
    auto* font = dynamic_cast<const SysFont*>(&other);
    return font && font->_font->isEqual(*_font);
}

std::size_t SysFont::hash() const {
    return std::hash<std::string>()(fontName()) ^ std::hash<double>()(pointSize());
}

} // namespace ludora
