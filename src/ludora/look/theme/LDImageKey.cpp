/*
 * Implements a cache key compared by value: isEqual and hash read the same three fields, so equal
 * keys have equal hashes.
 */
#include "ludora/look/theme/LDImageKey.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

// Sizes are narrowed to single precision here, so sizes that differ only beyond it make equal
// keys.
LDImageKey::LDImageKey(std::int32_t sectionLocation, DwSize size)
    : _width(static_cast<float>(size.width))
    , _height(static_cast<float>(size.height))
    , _sectionLocation(sectionLocation) {}

Ref<LDImageKey> LDImageKey::imageKeyWithSectionLocationSize(std::int32_t sectionLocation, DwSize size) {
    return make<LDImageKey>(sectionLocation, size);
}

Ref<LDImageKey> LDImageKey::imageKeyWithSectionLocation(std::int32_t sectionLocation) {
    return make<LDImageKey>(sectionLocation, DwSize{});
}

bool LDImageKey::isEqual(const SysObject& other) const {
    auto* key = dynamic_cast<const LDImageKey*>(&other);
    return key && key->_height == _height && key->_width == _width && key->_sectionLocation == _sectionLocation;
}

std::size_t LDImageKey::hash() const {
    float value = _width * _height + static_cast<float>(_sectionLocation);
    // 320 by 44 at section 2 gives 14082. Different keys may collide, as 10 by 20 and 20 by 10 do,
    // and isEqual then tells them apart. The signed step keeps a negative sum defined.
    return static_cast<std::size_t>(static_cast<std::int64_t>(value));
}

std::string LDImageKey::description() const {
    return SysFormat("%@ size:(%f,%f) sectionLocation:%d", SysObject::description(), static_cast<double>(_width),
                     static_cast<double>(_height), _sectionLocation);
}

} // namespace ludora
