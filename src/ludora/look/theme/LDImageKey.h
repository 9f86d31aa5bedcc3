#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

#include <cstdint>

namespace ludora {

/// Names an image by the section location of its row and its size; a key of a memory cache.
class LDImageKey : public SysObject {
public:
    LDImageKey(std::int32_t sectionLocation, DwSize size);

    static Ref<LDImageKey> imageKeyWithSectionLocationSize(std::int32_t sectionLocation, DwSize size);
    /// Of size 0 by 0.
    static Ref<LDImageKey> imageKeyWithSectionLocation(std::int32_t sectionLocation);

    DwSize size() const { return {_width, _height}; }
    std::int32_t sectionLocation() const { return _sectionLocation; }

    /// Keys are equal when their sizes and section locations are.
    bool isEqual(const SysObject& other) const override;
    /// The whole part of width × height + section location, in single precision.
    std::size_t hash() const override;
    std::string description() const override;

private:
    float _width, _height;
    std::int32_t _sectionLocation;
};

} // namespace ludora
